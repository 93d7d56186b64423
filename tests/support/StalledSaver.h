// The first half of every stalled-saver test: the saver's main thread is stopped (as in a driver
// call that never returns, while the rest of the process runs), and the saver must end by itself
// with status 1 and say why. Called as ASSERT_NO_FATAL_FAILURE(StallAndSeeItEnd(saver)).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/TestSupport.h"
#include "support/WaitUntil.h"

namespace testsupport {

inline void StallAndSeeItEnd(Process& saver) {
    using namespace std::chrono_literals;
    Process stall({LUMIKO_STALL_MAIN_THREAD, std::to_string(saver.Pid())});
    ASSERT_TRUE(WaitUntil([&] { return stall.Stderr().find("stalled") != std::string::npos || !stall.Running(); }, 30s));
    ASSERT_NE(stall.Stderr().find("stalled"), std::string::npos) << stall.Stderr();
    ASSERT_TRUE(saver.WaitFor(60000)) << "the stalled saver is still there";
    EXPECT_EQ(saver.termSignal, 0);
    EXPECT_EQ(saver.exitStatus, 1);
    EXPECT_NE(saver.Stderr().find("has not moved for"), std::string::npos) << saver.Stderr();
}

}  // namespace testsupport
