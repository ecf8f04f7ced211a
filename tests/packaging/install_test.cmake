# Installs the program into a temporary prefix (with a blank in its path) and checks
# what the desktop needs: the executable, the menu entry that passes desktop-file-validate
# and opens every kind of checksum list with the program, the icon sizes, the file types,
# the AppStream data that passes appstreamcli validate under the entry's id, the manual
# page and the shell completion. A second, staged install (DESTDIR) must name the final
# prefix and leave the caches alone.
# Run with: cmake -D BUILD_DIR=... -D WORK_DIR=... -P install_test.cmake

# Each failed check is reported and the test goes on, so one run shows them all.
set(failures 0)
macro(fail message)
    message(SEND_ERROR "${message}")
    math(EXPR failures "${failures} + 1")
endmacro()

function(install_into prefix)
    execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "cmake --install failed:\n${output}")
    endif()
endfunction()

# Whether a text file holds exactly this line.
function(has_line file line out)
    file(READ "${file}" text)
    string(FIND "\n${text}" "\n${line}\n" at)
    if(at EQUAL -1)
        set(${out} FALSE PARENT_SCOPE)
    else()
        set(${out} TRUE PARENT_SCOPE)
    endif()
endfunction()

# Width and height of a PNG picture, from its header.
function(png_size file out)
    file(READ "${file}" header OFFSET 16 LIMIT 8 HEX)
    string(SUBSTRING "${header}" 0 8 width)
    string(SUBSTRING "${header}" 8 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    set(${out} "${width}x${height}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/install prefix")
install_into("${prefix}")

set(executable "${prefix}/bin/MKSUMW")
if(NOT (EXISTS "${executable}" AND NOT IS_DIRECTORY "${executable}"))
    fail("no executable ${executable}")
endif()
execute_process(COMMAND test -x "${executable}" RESULT_VARIABLE not_executable)
if(NOT (not_executable EQUAL 0))
    fail("${executable} is not executable")
endif()

# The installed program finds its window where it was installed, and its terminal mode
# needs no window at all.
execute_process(COMMAND "${executable}" --version RESULT_VARIABLE result OUTPUT_VARIABLE text)
if(NOT (result EQUAL 0 AND text MATCHES "^Marbleck Sumwick v"))
    fail("MKSUMW --version gave ${result}: ${text}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                        --unset=QT_QPA_PLATFORM "${executable}" list.md5
                RESULT_VARIABLE result ERROR_VARIABLE text)
if(NOT (result EQUAL 1 AND text MATCHES "found no display"))
    fail("the installed program did not reach its window: ${result}: ${text}")
endif()

set(app_id com.example.marbleck.Sumwick)
set(entry "${prefix}/share/applications/${app_id}.desktop")
if(NOT (EXISTS "${entry}"))
    fail("no desktop entry ${entry}")
endif()
find_program(validator desktop-file-validate REQUIRED)
execute_process(COMMAND "${validator}" "${entry}" RESULT_VARIABLE result
                OUTPUT_VARIABLE complaints ERROR_VARIABLE complaints)
if(NOT (result EQUAL 0 AND complaints STREQUAL ""))
    fail("desktop-file-validate: ${complaints}")
endif()

has_line("${entry}" "Exec=\"${executable}\" %f" found)
if(NOT found)
    fail("the entry does not start the installed executable with the file as first argument")
endif()
has_line("${entry}" "TryExec=${executable}" found)
if(NOT found)
    fail("TryExec does not name the installed executable")
endif()
file(READ "${entry}" entry_text)
string(REGEX MATCH "\nMimeType=([^\n]*)" _ "${entry_text}")
set(entry_types "${CMAKE_MATCH_1}")
if(NOT entry_types MATCHES "(^|;)text/x-md5;")
    fail("the entry does not offer itself for .md5 files: ${entry_types}")
endif()
has_line("${entry}" "Icon=marbleck-sumwick" found)
if(NOT found)
    fail("the entry does not name the program's icon")
endif()
has_line("${entry}" "Name=Marbleck Sumwick" found)
if(NOT found)
    fail("the entry does not carry the program's name")
endif()

set(icons "${prefix}/share/icons/hicolor")
foreach(size 32x32 48x48 128x128)
    set(icon "${icons}/${size}/apps/marbleck-sumwick.png")
    if(EXISTS "${icon}")
        png_size("${icon}" actual)
        if(NOT actual STREQUAL size)
            fail("${icon} is ${actual}")
        endif()
    else()
        fail("no icon ${icon}")
    endif()
endforeach()
if(NOT (EXISTS "${icons}/scalable/apps/marbleck-sumwick.svg"))
    fail("no scalable icon")
endif()

# The file types are known once their package is in place and the caches are rebuilt:
# every usual name of a checksum list has a type, the entry names each such type, and
# the rebuilt application cache names the program for it. Exact names match in any case,
# which update-mime-database records in lower case.
if(NOT (EXISTS "${prefix}/share/mime/packages/marbleck-sumwick.xml"))
    fail("no MIME package")
endif()
file(STRINGS "${prefix}/share/mime/globs2" globs)
file(STRINGS "${prefix}/share/applications/mimeinfo.cache" handlers)
foreach(glob *.md5 *.md5sum *.md5sums md5sums md5sums.txt md5sum.txt *.sha1 *.sha224 *.sha256
             *.sha384 *.sha512 *.b2 *.sfv sha1sums sha256sums sha512sums b2sums checksum
             checksums)
    string(REPLACE "." "\\." pattern "${glob}")
    string(REPLACE "*" "\\*" pattern "${pattern}")
    if(NOT globs MATCHES "(^|;)[0-9]+:(text/[a-z0-9-]+):${pattern}(;|$)")
        fail("the MIME database has no type for ${glob}")
        continue()
    endif()
    set(type "${CMAKE_MATCH_2}")
    if(NOT "${entry_types}" MATCHES "(^|;)${type};")
        fail("the entry does not open ${type} (${glob})")
    endif()
    if(NOT handlers MATCHES "(^|;)${type}=[^;]*${app_id}\\.desktop")
        fail("the application cache does not offer the program for ${type}")
    endif()
endforeach()

# Software centres find the AppStream data by the entry's id.
set(metainfo "${prefix}/share/metainfo/${app_id}.metainfo.xml")
if(EXISTS "${metainfo}")
    find_program(appstreamcli appstreamcli REQUIRED)
    execute_process(COMMAND "${appstreamcli}" validate --no-net "${metainfo}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE complaints ERROR_VARIABLE complaints)
    if(NOT result EQUAL 0)
        fail("appstreamcli validate: ${complaints}")
    endif()
    file(READ "${metainfo}" metadata)
    if(NOT (metadata MATCHES "<id>${app_id}</id>"
            AND metadata MATCHES "<launchable type=\"desktop-id\">${app_id}\\.desktop<"))
        fail("the AppStream data does not name the entry's id")
    endif()
    foreach(type IN LISTS entry_types)
        if(type AND NOT metadata MATCHES "<mediatype>${type}</mediatype>")
            fail("the AppStream data does not name ${type}")
        endif()
    endforeach()
else()
    fail("no AppStream data ${metainfo}")
endif()

foreach(file share/man/man1/MKSUMW.1.gz share/bash-completion/completions/MKSUMW
             share/doc/marbleck-sumwick/copyright)
    if(NOT EXISTS "${prefix}/${file}")
        fail("no ${file}")
    endif()
endforeach()

# A staged install for a package: the entry names where the package will put the
# program, and the caches are left to the package manager.
set(stage "${WORK_DIR}/stage")
set(ENV{DESTDIR} "${stage}")
install_into("/usr")
unset(ENV{DESTDIR})
set(staged_entry "${stage}/usr/share/applications/${app_id}.desktop")
has_line("${staged_entry}" "Exec=\"/usr/bin/MKSUMW\" %f" found)
if(NOT found)
    fail("a staged install does not name the final place of the executable")
endif()
if(NOT (EXISTS "${stage}/usr/bin/MKSUMW"))
    fail("a staged install misses the executable")
endif()
if(NOT (NOT EXISTS "${stage}/usr/share/mime/mime.cache"))
    fail("a staged install rebuilt the MIME cache")
endif()

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} install check(s) failed")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
