// Entry of the window tests: the real application object on the offscreen platform.
#include "app/application.h"
#include "app/program.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // The build lists the tests without the tests' environment; an application object
    // there would make Qt a runtime folder in /tmp that nothing removes.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    TApplication application(argc, argv);
    InitApplication(application);
    return RUN_ALL_TESTS();
}
