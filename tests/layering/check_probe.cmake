# Compiles one include probe with the command the build itself would run for it (from
# compile_commands.json), checking its syntax only: nothing in the build tree is written,
# so the probes run wherever the build's tests run, also by a user who may not change
# the build tree. With MISSING_HEADER: passes when the compile fails because that header
# cannot be found. Without it: passes when the compile succeeds.
# Usage: cmake -D BUILD_DIR=... -D TARGET=... [-D MISSING_HEADER=...] -P check_probe.cmake
file(READ ${BUILD_DIR}/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
    string(JSON source GET "${commands}" ${index} file)
    if(source MATCHES "/${TARGET}\\.cpp$")
        string(JSON command GET "${commands}" ${index} command)
        string(JSON directory GET "${commands}" ${index} directory)
        break()
    endif()
endforeach()
if(NOT DEFINED command)
    message(FATAL_ERROR "No compile command for ${TARGET} in ${BUILD_DIR}/compile_commands.json")
endif()
execute_process(COMMAND sh -c "${command} -fsyntax-only"
                WORKING_DIRECTORY ${directory}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT DEFINED MISSING_HEADER)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${TARGET} should build and did not:\n${output}")
    endif()
    return()
endif()
if(result EQUAL 0)
    message(FATAL_ERROR "${TARGET} built, but ${MISSING_HEADER} lies outside the layers it may see")
endif()
string(FIND "${output}" "${MISSING_HEADER}: No such file or directory" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${TARGET} failed for another reason than ${MISSING_HEADER}:\n${output}")
endif()
message(STATUS "${TARGET}: ${MISSING_HEADER} is out of reach, as it should be")
