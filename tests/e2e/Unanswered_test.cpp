// Servers that never answer, and signals at any moment. The termination signals end the program
// with status 0 from its first instruction on, even while it waits for a server that took the
// connection and never answers; a compositor that never answers is given up for the X server
// beside it, and a silent X display is given up; a stopped X server does not keep a signalled saver
// alive.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "support/SilentSockets.h"
#include "support/TempDir.h"
#include "support/TestSupport.h"
#include "support/XServers.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Process;
using testsupport::SilentSocket;
using testsupport::WaitUntil;

// Whether the process catches `signal` (its handler is in place), from /proc/PID/status.
bool Catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

const char* Name(int signal) { return signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "SIGHUP"; }

// The signal comes while the program waits for a server's first answer, which never comes: as soon
// as its handler is in place (on a program that never puts it in place, once the limit passed).
TEST(SignalsAtAnyMoment, EachEndsTheProgramWithZeroWhileAServerNeverAnswers) {
    testsupport::TempDir folder;
    const SilentSocket display = SilentSocket::XDisplay();
    const SilentSocket compositor = SilentSocket::At(folder / "silent-compositor");
    ASSERT_TRUE(display.Listening());
    ASSERT_TRUE(compositor.Listening());
    struct Server {
        const char* what;
        std::vector<std::string> environment;
    };
    const Server servers[] = {
        {"an X display", {"-u", "WAYLAND_DISPLAY", "-u", "WAYLAND_SOCKET", "DISPLAY=" + display.Name()}},
        {"a Wayland compositor", {"-u", "DISPLAY", "-u", "WAYLAND_SOCKET", "WAYLAND_DISPLAY=" + compositor.Name(),
                                  "LUMIKO_BACKEND=wayland"}},
    };
    for (const Server& server : servers)
        for (const char* mode : {"/s", "/c"})
            for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
                SCOPED_TRACE(std::string(server.what) + " " + mode + " " + Name(signal));
                std::vector<std::string> argv{"/usr/bin/env"};
                argv.insert(argv.end(), server.environment.begin(), server.environment.end());
                argv.insert(argv.end(), {LUMIKO_BINARY, mode});
                Process lumiko(argv);
                EXPECT_TRUE(WaitUntil([&] { return Catches(lumiko.Pid(), signal); }, 5s)) << "no handler";
                ASSERT_EQ(kill(lumiko.Pid(), signal), 0);
                ASSERT_TRUE(lumiko.WaitFor(30000)) << "still running after the signal";
                EXPECT_EQ(lumiko.termSignal, 0);
                EXPECT_EQ(lumiko.exitStatus, 0) << lumiko.Stderr();
            }
}

// A compositor that takes the connection and never answers, beside a working X server: the saver
// gives up on it and shows on the X server.
TEST(ServersThatNeverAnswer, ASilentCompositorIsGivenUpForTheXServer) {
    testsupport::TempDir folder;
    const SilentSocket compositor = SilentSocket::At(folder / "silent-compositor");
    ASSERT_TRUE(compositor.Listening());
    Process lumiko({"/usr/bin/env", "-u", "WAYLAND_SOCKET", "-u", "LUMIKO_BACKEND", "WAYLAND_DISPLAY=" + compositor.Name(),
                    LUMIKO_BINARY, "/s"});
    const Window saver = testsupport::WaitForWindowByClass(testsupport::kProgramInstance, 30000);
    ASSERT_NE(saver, 0u) << "the saver never showed on the X server; " << lumiko.Stderr();
    testsupport::CloseWindow(saver);
    ASSERT_TRUE(lumiko.WaitFor(30000));
    EXPECT_EQ(lumiko.exitStatus, 0);
    EXPECT_EQ(lumiko.Stderr(), "");
}

// An X display that takes the connection and never answers, and no signal: the program does not
// wait for ever; it says so in one line and ends with status 1.
TEST(ServersThatNeverAnswer, ASilentXDisplayIsGivenUp) {
    const SilentSocket display = SilentSocket::XDisplay();
    ASSERT_TRUE(display.Listening());
    Process lumiko({"/usr/bin/env", "-u", "WAYLAND_DISPLAY", "-u", "WAYLAND_SOCKET", "DISPLAY=" + display.Name(),
                    LUMIKO_BINARY, "/s"});
    ASSERT_TRUE(lumiko.WaitFor(60000)) << "still waiting for the display";
    EXPECT_EQ(lumiko.termSignal, 0);
    EXPECT_EQ(lumiko.exitStatus, 1);
    const std::string err = lumiko.Stderr();
    EXPECT_NE(err.find("has not moved for"), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

// The X server stops (SIGSTOP) under a running saver, which then blocks in the first call that
// needs the server: a signal still ends it, with status 0.
TEST(ServersThatNeverAnswer, ASignalEndsTheSaverOnAStoppedXServer) {
    testsupport::XServer server(testsupport::XServer::Xvfb("800x600x24"));
    ASSERT_TRUE(server.Started()) << server.Log();
    Window saver = 0;
    Process lumiko({"/usr/bin/env", "-u", "WAYLAND_DISPLAY", "-u", "WAYLAND_SOCKET", "DISPLAY=" + server.Display(),
                    LUMIKO_BINARY, "/s"});
    {
        testsupport::OnServer on(server.Display());
        ASSERT_TRUE(on.Open());
        saver = testsupport::WaitForWindowByClass(testsupport::kProgramInstance, 30000);
    }
    ASSERT_NE(saver, 0u) << lumiko.Stderr();
    ASSERT_EQ(kill(server.Pid(), SIGSTOP), 0);
    ASSERT_EQ(kill(lumiko.Pid(), SIGTERM), 0);
    const bool ended = lumiko.WaitFor(30000);
    kill(server.Pid(), SIGCONT);
    ASSERT_TRUE(ended) << "still running after the signal, while the server is stopped";
    EXPECT_EQ(lumiko.termSignal, 0);
    EXPECT_EQ(lumiko.exitStatus, 0) << lumiko.Stderr();
}

}  // namespace
