// Waiting for a condition instead of for the clock, on every system the tests run on.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/forms/Application.h"

namespace testsupport {

// The thread that runs the program's loop in in-process tests: the one the test program started on.
inline const std::thread::id kLoopThread = std::this_thread::get_id();

// Looks at `done` until it holds or `limit` has passed; true when it held. On the loop's thread,
// with an application object, the program's loop handles what is waiting between looks (timers,
// paints, input), so the program moves on while the test waits; elsewhere (a helper thread, or a
// test driving another process) it simply looks again a moment later.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    const bool pump = std::this_thread::get_id() == kLoopThread;
    const auto pause = std::chrono::milliseconds(pump ? 1 : 10);
    while (true) {
        if (pump && plat::Application) plat::Application->ProcessMessages();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(pause);
    }
}

}  // namespace testsupport
