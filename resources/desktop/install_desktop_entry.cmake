# Runs at install time (included from an install(CODE) rule) so that the entry names
# the executable under the prefix actually installed to, also with
# `cmake --install --prefix`. Expects MKSUMW_DESKTOP_TEMPLATE, MKSUMW_DESKTOP_WORK_DIR,
# MKSUMW_INSTALL_BINDIR and MKSUMW_INSTALL_DATADIR.

if(IS_ABSOLUTE "${MKSUMW_INSTALL_BINDIR}")
    set(executable "${MKSUMW_INSTALL_BINDIR}/MKSUMW")
else()
    set(executable "${CMAKE_INSTALL_PREFIX}/${MKSUMW_INSTALL_BINDIR}/MKSUMW")
endif()
if(executable MATCHES "[\n\r]")
    message(FATAL_ERROR "The install prefix holds a line break; a desktop entry cannot name it.")
endif()

# A desktop entry's value escapes a backslash as "\\". TryExec is a plain value.
string(REPLACE "\\" "\\\\" MKSUMW_DESKTOP_TRY_EXEC "${executable}")

# Exec takes the path as a quoted argument: inside the quotes ", `, $ and \ get a
# backslash, then the value's own escaping doubles every backslash, and a literal
# percent sign is written twice.
set(quoted "${executable}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
foreach(special "\"" "`" "$")
    string(REPLACE "${special}" "\\${special}" quoted "${quoted}")
endforeach()
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
set(MKSUMW_DESKTOP_EXEC "\"${quoted}\"")

get_filename_component(entry_name "${MKSUMW_DESKTOP_TEMPLATE}" NAME_WLE)
set(entry "${MKSUMW_DESKTOP_WORK_DIR}/${entry_name}")
configure_file("${MKSUMW_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
if(IS_ABSOLUTE "${MKSUMW_INSTALL_DATADIR}")
    set(datadir "${MKSUMW_INSTALL_DATADIR}")
else()
    set(datadir "${CMAKE_INSTALL_PREFIX}/${MKSUMW_INSTALL_DATADIR}")
endif()
file(INSTALL DESTINATION "${datadir}/applications" TYPE FILE FILES "${entry}")
