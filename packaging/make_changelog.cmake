# Writes Debian's changelog.gz of the package from the releases in the AppStream data,
# newest first, and fails when the newest is not the version the built program reports:
# the package, the software centre and the About window then show the same version.
# Run with: cmake -D PROGRAM=... -D METAINFO=... -D MAINTAINER=... -D GZIP=... -D OUTPUT=...
#           -P make_changelog.cmake

execute_process(COMMAND "${PROGRAM}" --version OUTPUT_VARIABLE version_text
                RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT version_text MATCHES "^Marbleck Sumwick v([0-9][0-9.]*)\n")
    message(FATAL_ERROR "${PROGRAM} --version gave ${result}: ${version_text}")
endif()
set(program_version "${CMAKE_MATCH_1}")

file(READ "${METAINFO}" metadata)
string(REGEX MATCHALL "<release version=\"[^\"]+\" date=\"[0-9-]+\"" releases "${metadata}")
set(changelog "")
foreach(release IN LISTS releases)
    string(REGEX MATCH "version=\"([^\"]+)\" date=\"([0-9-]+)\"" _ "${release}")
    set(version "${CMAKE_MATCH_1}")
    set(date "${CMAKE_MATCH_2}")
    if(changelog STREQUAL "" AND NOT version STREQUAL program_version)
        message(FATAL_ERROR "The newest release in ${METAINFO} is ${version}, "
                            "the program says ${program_version}: add the release there.")
    endif()
    execute_process(COMMAND date -u -R -d "${date} 12:00" OUTPUT_VARIABLE stamp
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(APPEND changelog "marbleck-sumwick (${version}) unstable; urgency=medium\n\n"
           "  * Marbleck Sumwick ${version}.\n\n -- ${MAINTAINER}  ${stamp}\n\n")
endforeach()
if(changelog STREQUAL "")
    message(FATAL_ERROR "${METAINFO} names no release")
endif()

string(REGEX REPLACE "\\.gz$" "" plain "${OUTPUT}")
string(REGEX REPLACE "\n\n$" "\n" changelog "${changelog}")
file(WRITE "${plain}" "${changelog}")
execute_process(COMMAND "${GZIP}" -9 -n -f "${plain}" COMMAND_ERROR_IS_FATAL ANY)
