/*
 * Polls a condition until it holds or a steady-clock deadline passes, with the installed step or a
 * short sleep between tries.
 */
#include "WaitFor.h"

#include <thread>

namespace {

std::function<void()>& Step() {
    static std::function<void()> step;
    return step;
}

} // namespace

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        if (condition())
            return true;
        // One last try, for a condition that came true since the check above.
        if (std::chrono::steady_clock::now() >= end)
            return condition();
        if (Step())
            Step()();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void SetWaitForStep(std::function<void()> step) {
    Step() = std::move(step);
}
