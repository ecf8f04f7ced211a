# Runs at install time, after the desktop files are in place: rebuilds the desktop's
# caches under the prefix so that the menu entry, the icon and the .md5 association
# work at once. A staged install (DESTDIR set) leaves this to the package manager.
# Expects MKSUMW_INSTALL_DATADIR.

if(NOT "$ENV{DESTDIR}" STREQUAL "")
    return()
endif()
if(IS_ABSOLUTE "${MKSUMW_INSTALL_DATADIR}")
    set(datadir "${MKSUMW_INSTALL_DATADIR}")
else()
    set(datadir "${CMAKE_INSTALL_PREFIX}/${MKSUMW_INSTALL_DATADIR}")
endif()

function(run_cache_tool tool)
    find_program(tool_path ${tool} NO_CACHE)
    if(NOT tool_path)
        message(STATUS "${tool} not found: run it yourself to make the desktop notice the program")
        return()
    endif()
    execute_process(COMMAND "${tool_path}" ${ARGN} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(WARNING "${tool} ${ARGN} failed (${result})")
    endif()
endfunction()

run_cache_tool(update-mime-database "${datadir}/mime")
run_cache_tool(update-desktop-database "${datadir}/applications")
# An icon cache is only refreshed where one exists: the desktop reads the icons without
# one, and a new cache would hide icons that other programs add without refreshing it.
if(EXISTS "${datadir}/icons/hicolor/icon-theme.cache")
    run_cache_tool(gtk-update-icon-cache --force --ignore-theme-index "${datadir}/icons/hicolor")
endif()
