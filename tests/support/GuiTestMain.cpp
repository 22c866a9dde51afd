// Entry point of the interface test programs: starts the toolkit on the offscreen platform, then
// runs the tests on the interface thread, where WaitFor delivers the toolkit's events while it
// waits. Settings and the toolkit's runtime files go to a fresh folder of this run, so that tests
// never read or write the user's own settings.
#include "ScratchFolder.h"
#include "WaitFor.h"

#include "platform/testing/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

// Under the leak checker of address-sanitized builds: the font configuration library keeps a
// few blocks of its cache until the process ends; they are not the program's leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const ScratchFolder home("test");
    std::filesystem::create_directories(home / "config");
    std::filesystem::create_directories(home / "runtime");
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    AfxInitToolkitForTests(argc, argv);
    SetWaitForStep([] {
        AfxPumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    return RUN_ALL_TESTS();
}
