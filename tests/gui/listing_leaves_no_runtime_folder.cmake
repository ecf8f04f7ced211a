# The build lists the window tests to discover them, without the tests' environment: no
# XDG_RUNTIME_DIR. Started there, Qt would make a runtime folder in the temporary folder
# that nothing removes; the listing must start no Qt and leave the folder empty.
# Usage: cmake -D PROGRAM=... -D SCRATCH=... -P listing_leaves_no_runtime_folder.cmake
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_RUNTIME_DIR "TMPDIR=${SCRATCH}"
            QT_QPA_PLATFORM=offscreen "${PROGRAM}" --gtest_list_tests
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE said)
file(GLOB left "${SCRATCH}/*")
file(REMOVE_RECURSE "${SCRATCH}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "Listing the tests failed (${status}): ${said}")
endif()
if(left)
    message(FATAL_ERROR "Listing the tests left ${left} behind")
endif()
