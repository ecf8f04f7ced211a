# Writes the manual page with help2man: the page's title and version come from the
# program's --version ("Marbleck Sumwick vX" becomes "MKSUMW (Marbleck Sumwick) X", the
# form help2man reads the command's name from), the rest of --version gives the author
# and copyright, --help the synopsis and options, SECTIONS the sections of our own.
# Run with: cmake -D PROGRAM=... -D HELP2MAN=... -D GZIP=... -D SECTIONS=... -D OUTPUT=...
#           -P make_manual_page.cmake

execute_process(COMMAND "${PROGRAM}" --version OUTPUT_VARIABLE version_text
                RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT version_text MATCHES "^Marbleck Sumwick v([^\n]+)\n")
    message(FATAL_ERROR "${PROGRAM} --version gave ${result}: ${version_text}")
endif()
string(REGEX REPLACE "^Marbleck Sumwick v([^\n]+)" "MKSUMW (Marbleck Sumwick) \\1"
       version_text "${version_text}")

string(REGEX REPLACE "\\.gz$" "" page "${OUTPUT}")
execute_process(COMMAND "${HELP2MAN}" --no-info "--include=${SECTIONS}"
                        "--version-string=${version_text}" "--output=${page}" "${PROGRAM}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "help2man failed (${result})")
endif()
# -n leaves the name and time out of the compressed file, so that a rebuild gives the
# same bytes.
execute_process(COMMAND "${GZIP}" -9 -n -f "${page}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip failed (${result})")
endif()
