// Bad input and lost servers: every case ends cleanly with status 0, quickly, without a crash.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "resources/Product.h"
#include "support/HostSupport.h"
#include "support/TestSupport.h"
#include "support/XServers.h"

namespace {

using testsupport::Process;
using namespace std::chrono_literals;

std::string HexId(unsigned long id) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

// Command lines that show nothing: unknown switches (only the first two characters of the first
// parameter count, so "/x:1" and "//s" are no run mode), and previews of windows that do not
// exist. Each ends at once with status 0, says nothing and makes no window.
TEST(BadCommandLines, EndAtOnceWithZeroAndNoWindow) {
    Display* d = testsupport::TestDisplay();
    ASSERT_TRUE(d) << "needs an X display: run under Xvfb (scripts/test.sh)";
    Window gone = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(d, gone);
    Pixmap pixmap = XCreatePixmap(d, DefaultRootWindow(d), 8, 8, DefaultDepth(d, DefaultScreen(d)));
    XSync(d, False);

    const std::vector<std::vector<std::string>> cases = {
        {""}, {" "}, {"\t"}, {"/"}, {"\\s"}, {"s"}, {"-s"}, {"-S"}, {"/a"}, {"/x"}, {"/x:1"}, {"//s"},
        {"\"/s\""},                               // quotes that reached us literally
        {std::string(100000, 'a')},               // huge
        {"/" + std::string(100000, 'p')},         // huge, starting like a switch we do not know
        {"\xC4\x85"}, {"\xC4\x85\xC4\x87"}, {"\xFF\xFE"},  // UTF-8 and stray bytes
        {"-r"}, {"-rootx"}, {"--rootx"}, {"-Root"}, {"-window"}, {"-window-idx", "5"}, {"---root"},  // not host switches
        {"/p"},                                   // preview without a window
        {"/p", "0"}, {"/p", "-1"}, {"/p", "-5"}, {"/p", "-2147483648"}, {"/p", "2147483648"},
        {"/p", "99999999999999"}, {"/p", "99999999999999999999"}, {"/p", "0x1FFFFFFFF"},
        {"/p", "$"}, {"/p", "0x"}, {"/p", "0xZZ"}, {"/p", "$GARBAGE"}, {"/p", "x"}, {"/p", "abc"}, {"/p", "12abc"},
        {"/p", "0x7fffffff"}, {"/p", " 0x7ffffffe"}, {"/p", ""}, {"/P", "1"},
        {"/p", std::string(50000, '9')},
        {"/p", std::to_string(gone)},             // a window that was
        {"/p", HexId(pixmap)},                    // a resource, but not a window
    };
    for (const auto& arguments : cases) {
        std::vector<std::string> argv{LUMIKO_BINARY};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        SCOPED_TRACE(argv.size() > 1 ? argv[1].substr(0, 20) + " " + (argv.size() > 2 ? argv[2].substr(0, 20) : "")
                                     : "");
        hostsupport::RootWatcher watcher;
        Process lumiko(argv);
        ASSERT_TRUE(lumiko.WaitFor(30000)) << "still running";
        EXPECT_EQ(lumiko.exitStatus, 0);
        EXPECT_EQ(lumiko.termSignal, 0);
        EXPECT_EQ(lumiko.Stderr(), "");
        EXPECT_EQ(watcher.Count(CreateNotify), 0) << "it made a window";
    }
    XFreePixmap(d, pixmap);
    XSync(d, False);
}

// Standard streams a launcher left closed: the saver runs, a line on stderr (Mesa's, asked for
// with LIBGL_DEBUG) goes nowhere instead of into the X connection or the signal pipe, and a signal
// ends it with status 0.
TEST(ClosedStandardStreams, TheSaverRunsAndASignalEndsIt) {
    const struct {
        const char* what;
        const char* redirections;
    } cases[] = {
        {"stderr closed", "2>&-"},
        {"stdin, stdout and stderr closed", "<&- >&- 2>&-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Process lumiko({"/bin/sh", "-c", std::string("LIBGL_DEBUG=verbose exec \"$0\" /s ") + c.redirections, LUMIKO_BINARY});
        const Window saver = testsupport::WaitForWindowByClass(testsupport::kProgramInstance, 30000);
        ASSERT_NE(saver, 0u) << "no saver window";
        ASSERT_TRUE(testsupport::WaitUntil([&] { return testsupport::FocusedWindow() == saver || !lumiko.Running(); }, 30s));
        ASSERT_TRUE(lumiko.Running()) << "ended by itself";
        ASSERT_EQ(kill(lumiko.Pid(), SIGTERM), 0);
        ASSERT_TRUE(lumiko.WaitFor(30000)) << "deaf to SIGTERM";
        EXPECT_EQ(lumiko.termSignal, 0);
        EXPECT_EQ(lumiko.exitStatus, 0);
    }
}

// The X server going away under a running saver ends it quietly, without a core.
TEST(LostServer, TheSaverEndsWhenTheXServerIsKilled) {
    testsupport::XServer server(testsupport::XServer::Xvfb("800x600x24"));
    ASSERT_TRUE(server.Started()) << "Xvfb did not start: " << server.Log();
    Display* watcher = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(watcher, nullptr);
    testsupport::UseDisplay(watcher);
    Process lumiko({"/usr/bin/env", "DISPLAY=" + server.Display(), LUMIKO_BINARY, "/s"});
    // Running once its window is up (and so is drawing).
    const Window saver = testsupport::WaitForWindowByClass(testsupport::kProgramInstance, 30000);
    testsupport::UseDisplay(nullptr);
    XCloseDisplay(watcher);
    ASSERT_NE(saver, 0u) << lumiko.Stderr();
    ASSERT_TRUE(lumiko.Running()) << lumiko.Stderr();
    ASSERT_TRUE(server.Stop(SIGKILL));
    ASSERT_TRUE(lumiko.WaitFor(30000));
    EXPECT_EQ(lumiko.termSignal, 0);
    EXPECT_EQ(lumiko.exitStatus, 0);
    EXPECT_NE(lumiko.Stderr().find("lost the connection to the X server"), std::string::npos) << lumiko.Stderr();
}

}  // namespace

namespace {

using namespace std::chrono_literals;

// On an X server without GLX the saver cannot get a pixel format or a context: it says so in
// Polish, goes on to an empty window, and still ends cleanly on a key.
TEST(GlStartUpFailure, IsReportedAndTheSaverStillEndsCleanly) {
    testsupport::XServer server(testsupport::XServer::Xvfb("800x600x24", testsupport::XServer::Glx::Off));
    ASSERT_TRUE(server.Started()) << "Xvfb did not start: " << server.Log();
    Display* noGlx = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(noGlx, nullptr);
    testsupport::UseDisplay(noGlx);
    Process lumiko({"/usr/bin/env", "DISPLAY=" + server.Display(), LUMIKO_BINARY, "/s"});
    // The messages come one by one while the window is made; it shows once they are all read.
    const std::string title = LUMIKO_PRODUCT_TITLE;
    std::vector<std::string> messages;
    Window saver = 0;
    while (true) {
        Window box = 0;
        testsupport::WaitUntil(
            [&] {
                box = testsupport::WaitForWindowByName(title, 0);
                saver = box ? 0 : testsupport::WaitForWindowByClass(testsupport::kProgramInstance, 0);
                return box || saver || !lumiko.Running();
            },
            60s);
        if (!box) break;
        messages.push_back(testsupport::Utf8Property(box, testsupport::kMessageTextProperty.c_str()));
        testsupport::CloseWindow(box);
        EXPECT_TRUE(testsupport::WaitUntil([&] { return testsupport::WaitForWindowByName(title, 0) != box; }, 60s))
            << "the box stayed open";
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"Nie udało się ustalić formatu pikseli",
                                                  "Nie udało się pobrać uchwytu kontekstu grafiki"}));
    EXPECT_NE(saver, 0u) << lumiko.Stderr();
    if (saver) testsupport::CloseWindow(saver);
    testsupport::UseDisplay(nullptr);
    EXPECT_TRUE(lumiko.WaitFor(30000));
    EXPECT_EQ(lumiko.exitStatus, 0);
    EXPECT_EQ(lumiko.termSignal, 0);
    XCloseDisplay(noGlx);
}

}  // namespace
