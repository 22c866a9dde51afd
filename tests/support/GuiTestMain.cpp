// Entry point of the interface test programs: starts the toolkit on the offscreen platform, then
// runs the tests on the interface thread.
#include "platform/ui/TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    AfxInitToolkitForTests(argc, argv);
    return RUN_ALL_TESTS();
}
