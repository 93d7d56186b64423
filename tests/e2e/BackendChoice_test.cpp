// The windowing system the program picks when it starts: LUMIKO_BACKEND names one of those built
// in; a name it does not know, or one not built in, ends the program with one line and status 1.
// Unnamed, a Wayland compositor with a layer shell is taken where there is one, X11 otherwise and
// whenever an X window is named.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/contract/Backend.h"
#include "support/Sway.h"
#include "support/TestSupport.h"

namespace {

using testsupport::Process;

// `setting` as /usr/bin/env takes it ("NAME=value" or "-u NAME"), then the program with `args`.
Process Start(const std::vector<std::string>& setting, const std::vector<std::string>& args) {
    std::vector<std::string> argv{"/usr/bin/env"};
    argv.insert(argv.end(), setting.begin(), setting.end());
    argv.push_back(LUMIKO_BINARY);
    argv.insert(argv.end(), args.begin(), args.end());
    return Process(argv);
}

bool Built(const std::string& name) {
    for (const plat::BackendEntry& entry : plat::BuiltBackends())
        if (name == entry.name) return true;
    return false;
}

struct Case {
    const char* name;
    std::vector<std::string> setting;
    std::vector<std::string> args;
    int status;
    const char* inStderr;  // nullptr: stderr stays empty
    const char* needs = nullptr;  // the backend the case is about, when it needs one built in
};

// "/a" is no run mode: once the windowing system is open the program ends at once with 0.
const Case kCases[] = {
    {"unknown name", {"LUMIKO_BACKEND=nosuch"}, {"/a"}, 1, "LUMIKO_BACKEND=\"nosuch\": no such backend"},
    {"unknown name, host mode", {"LUMIKO_BACKEND=nosuch"}, {"-root"}, 1, "\"nosuch\""},
    {"name in another case", {"LUMIKO_BACKEND=X11"}, {"/s"}, 1, "\"X11\""},
    {"x11 named", {"LUMIKO_BACKEND=x11"}, {"/a"}, 0, nullptr},
    {"set empty counts as not set", {"LUMIKO_BACKEND="}, {"/a"}, 0, nullptr},
    {"x11 named without a display", {"-u", "DISPLAY", "LUMIKO_BACKEND=x11"}, {"/s"}, 1, "cannot open the X display"},
    {"wayland named without a compositor", {"-u", "WAYLAND_DISPLAY", "-u", "WAYLAND_SOCKET", "LUMIKO_BACKEND=wayland"},
     {"/s"}, 1, "no Wayland compositor to connect to: WAYLAND_DISPLAY is not set", "wayland"},
};

TEST(BackendChoice, EnvironmentNamesTheBackendOrTheProgramSaysWhy) {
    for (const Case& c : kCases) {
        if (c.needs && !Built(c.needs)) continue;  // ABackendNotBuiltInIsRefused has that name
        SCOPED_TRACE(c.name);
        Process lumiko = Start(c.setting, c.args);
        ASSERT_TRUE(lumiko.WaitFor(30000));
        EXPECT_EQ(lumiko.exitStatus, c.status);
        const std::string err = lumiko.Stderr();
        if (!c.inStderr) {
            EXPECT_EQ(err, "");
            continue;
        }
        // One line in the program's error form.
        EXPECT_EQ(err.rfind("lumiko: ", 0), 0u) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
        EXPECT_NE(err.find(c.inStderr), std::string::npos) << err;
    }
}

// Each backend the program knows of but this build lacks is refused by name, saying what is built.
TEST(BackendChoice, ABackendNotBuiltInIsRefused) {
    int refused = 0;
    for (const char* name : {"wayland", "win32", "x11"}) {
        if (Built(name)) continue;
        SCOPED_TRACE(name);
        ++refused;
        Process lumiko = Start({std::string("LUMIKO_BACKEND=") + name}, {"/s"});
        ASSERT_TRUE(lumiko.WaitFor(30000));
        EXPECT_EQ(lumiko.exitStatus, 1);
        const std::string err = lumiko.Stderr();
        EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
        EXPECT_NE(err.find(std::string("\"") + name + "\": this program is built without that backend"),
                  std::string::npos)
            << err;
    }
    if (!refused) GTEST_SKIP() << "every backend is built in";
}

// Forced, X11 draws the saver as it does when chosen by itself.
TEST(BackendChoice, X11NamedShowsTheSaver) {
    Process lumiko = Start({"LUMIKO_BACKEND=x11"}, {"/s"});
    Window saver = testsupport::WaitForWindowByClass(testsupport::kProgramInstance, 30000);
    ASSERT_NE(saver, 0u) << lumiko.Stderr();
    testsupport::CloseWindow(saver);
    ASSERT_TRUE(lumiko.WaitFor(30000));
    EXPECT_EQ(lumiko.exitStatus, 0);
}

// With both a compositor (a headless sway) and an X server in the environment.
struct BothCase {
    const char* name;
    const char* forced;  // LUMIKO_BACKEND, or nullptr
    std::vector<std::string> args;
    bool onTheCompositor;  // the saver shows there (and is then ended with SIGTERM)
    int status;
    const char* stderrText;
};

const BothCase kBothCases[] = {
    {"the saver, nothing named: Wayland", nullptr, {"/s"}, true, 0, ""},
    {"a host's window named: X11 looks it up", nullptr, {"-window-id", "0x1"}, false, 1,
     "lumiko: window 0x1: no such window\n"},
    {"x11 named", "x11", {"/s"}, false, 0, ""},
};

TEST(BackendChoice, ACompositorWithALayerShellIsTakenUnlessAnXWindowIsNamed) {
    if (!Built("wayland")) GTEST_SKIP() << "built without the Wayland backend";
    if (auto why = testsupport::SwaySession::Missing(); !why.empty()) GTEST_SKIP() << why;
    testsupport::SwaySession sway({{640, 480}});
    ASSERT_TRUE(sway.Ready()) << sway.Log();
    for (const BothCase& c : kBothCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> env = sway.Environment();
        env.push_back(std::string("DISPLAY=") + std::getenv("DISPLAY"));
        if (c.forced) env.push_back(std::string("LUMIKO_BACKEND=") + c.forced);
        std::vector<std::string> argv{LUMIKO_BINARY};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Process lumiko(argv, env);
        if (c.onTheCompositor) {
            EXPECT_TRUE(testsupport::WaitUntil([&] {
                const testsupport::Picture p = sway.Screenshot("HEADLESS-1");
                const testsupport::Rgb middle = p.Empty() ? testsupport::Rgb{255, 0, 255} : p.At(320, 240);
                return !lumiko.Running() || !(middle.r == 255 && middle.g == 0 && middle.b == 255);
            }, std::chrono::seconds(60)));
            EXPECT_TRUE(lumiko.Running());
            kill(lumiko.Pid(), SIGTERM);
        } else if (c.status == 0) {
            // On the X server instead.
            Window saver = testsupport::WaitForWindowByClass(testsupport::kProgramInstance, 30000);
            ASSERT_NE(saver, 0u) << lumiko.Stderr();
            testsupport::CloseWindow(saver);
        }
        ASSERT_TRUE(lumiko.WaitFor(30000));
        EXPECT_EQ(lumiko.exitStatus, c.status);
        EXPECT_EQ(lumiko.Stderr(), c.stderrText);
    }
}

// A compositor stopped (SIGSTOP) beside the X server: the saver gives up on it and shows on X.
TEST(BackendChoice, AStoppedCompositorIsGivenUpForTheXServer) {
    if (!Built("wayland")) GTEST_SKIP() << "built without the Wayland backend";
    if (auto why = testsupport::SwaySession::Missing(); !why.empty()) GTEST_SKIP() << why;
    testsupport::SwaySession sway({{640, 480}});
    ASSERT_TRUE(sway.Ready()) << sway.Log();
    std::vector<std::string> env = sway.Environment();
    env.push_back(std::string("DISPLAY=") + std::getenv("DISPLAY"));
    ASSERT_EQ(kill(sway.Pid(), SIGSTOP), 0);
    Process lumiko({LUMIKO_BINARY, "/s"}, env);
    const Window saver = testsupport::WaitForWindowByClass(testsupport::kProgramInstance, 30000);
    kill(sway.Pid(), SIGCONT);
    ASSERT_NE(saver, 0u) << "the saver never showed on the X server; " << lumiko.Stderr();
    testsupport::CloseWindow(saver);
    ASSERT_TRUE(lumiko.WaitFor(30000));
    EXPECT_EQ(lumiko.exitStatus, 0);
    EXPECT_EQ(lumiko.Stderr(), "");
}

}  // namespace
