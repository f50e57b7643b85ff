#include "testsupport/WindowTestMain.h"

#include "platform/gui/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace pxr9::testing {

int RunWindowTests(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The embedded browser's sandbox refuses to start as root (the test machines run as root). The
    // test's ENVIRONMENT property cannot carry it: gtest discovery keeps only its first variable.
    if (geteuid() == 0) {
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    }
    pxr9::gui::Application application(argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace pxr9::testing
