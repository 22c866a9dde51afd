// Waiting for a condition in tests: the condition is tried again and again, with the pending
// work of the process done in between (the interface tests deliver the toolkit's events and
// timers), until it holds or the deadline passes. Tests wait this way, never for a fixed time.
#pragma once

#include <chrono>
#include <functional>

// Long enough for a loaded machine, short enough to fail rather than hang.
inline constexpr std::chrono::milliseconds kWaitDeadline{10000};

// True as soon as condition() holds; false when the deadline passed first.
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds deadline = kWaitDeadline);

// What WaitFor does between two tries. The default lets other threads run for a moment; the
// interface tests' entry point installs one that delivers the toolkit's events.
void SetWaitForStep(std::function<void()> step);
