// A saver that stops moving gets out of the way: its main thread stalled (stopped by itself, as in
// a driver call that never returns, while the rest of the process runs), it ends within a few
// seconds, and a lock started then shows. A process stopped and continued as a whole (SIGSTOP, as
// MATE's screen saver stops its saver while it asks for the password) is no stall: it goes on.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/StalledSaver.h"
#include "support/TestSupport.h"
#include "support/XServers.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Process;
using testsupport::WaitUntil;

// The saver on a server of the test's own, its window up and focused.
class StalledSaver : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Started()) << server_.Log();
        on_ = std::make_unique<testsupport::OnServer>(server_.Display());
        ASSERT_TRUE(on_->Open());
        saver_ = std::make_unique<Process>(std::vector<std::string>{LUMIKO_BINARY, "/s"});
        const Window window = testsupport::WaitForWindowByClass(testsupport::kProgramInstance, 30000);
        ASSERT_NE(window, 0u) << saver_->Stderr();
        ASSERT_TRUE(WaitUntil([&] { return testsupport::FocusedWindow() == window; }, 30s));
    }

    testsupport::XServer server_{testsupport::XServer::Xvfb("640x480x24")};
    std::unique_ptr<testsupport::OnServer> on_;
    std::unique_ptr<Process> saver_;
};

TEST_F(StalledSaver, EndsByItselfAndALockThenShows) {
    ASSERT_NO_FATAL_FAILURE(testsupport::StallAndSeeItEnd(*saver_));
    if (std::system("command -v i3lock >/dev/null") != 0) GTEST_SKIP() << "i3lock is not installed (scripts/setup.sh)";
    Process lock({"/usr/bin/i3lock", "-n", "-c", "00ff00"});
    EXPECT_TRUE(WaitUntil([&] {
        const testsupport::Rgb middle = testsupport::PixelAt(320, 240);
        return middle.r == 0 && middle.g == 255 && middle.b == 0;
    }, 30s)) << "the lock does not show";
    kill(lock.Pid(), SIGTERM);
    lock.WaitFor(30000);
}

// The voluntary context switches of the process's watchdog thread: it sleeps between its looks, so
// they count its looks.
long WatchdogLooks(pid_t pid) {
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        if (testsupport::ReadFile(task.path() / "comm") != "watchdog\n") continue;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
    }
    return -1;
}

TEST_F(StalledSaver, AStopAndAContinueAreNoStall) {
    ASSERT_GE(WatchdogLooks(saver_->Pid()), 0) << "no watchdog thread";
    ASSERT_EQ(kill(saver_->Pid(), SIGSTOP), 0);
    // Stopped longer than any stall the watchdog allows (a few seconds).
    testsupport::SleepMs(8000);
    ASSERT_EQ(kill(saver_->Pid(), SIGCONT), 0);
    const long looks = WatchdogLooks(saver_->Pid());
    // The watchdog has looked a few times since: it would have ended the saver at its first look.
    EXPECT_TRUE(WaitUntil([&] { return WatchdogLooks(saver_->Pid()) >= looks + 5 || !saver_->Running(); }, 30s));
    EXPECT_TRUE(saver_->Running()) << saver_->Stderr();
    ASSERT_EQ(kill(saver_->Pid(), SIGTERM), 0);
    ASSERT_TRUE(saver_->WaitFor(30000));
    EXPECT_EQ(saver_->exitStatus, 0);
    EXPECT_EQ(saver_->Stderr(), "");
}

}  // namespace
