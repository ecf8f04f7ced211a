# Builds one include probe. With MISSING_HEADER: passes when the build fails because
# that header cannot be found. Without it: passes when the build succeeds.
# Usage: cmake -D BUILD_DIR=... -D TARGET=... [-D MISSING_HEADER=...] -P check_probe.cmake
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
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
