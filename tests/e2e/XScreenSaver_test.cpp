// lumiko inside XScreenSaver itself (the daemon of Debian's xscreensaver package), configured with
// `lumiko -root` as its one program. XScreenSaver launches no programs as root, so when the tests
// run as root (as CI does) the daemon runs under an unprivileged account made for it, with its
// own home, a grant to reach the X server and its own copy of the program. On two monitors the
// daemon runs one lumiko per monitor.
//   LUMIKO_XSCREENSAVER_PROGRAM  the program as the daemon's list names it (default: that copy,
//                                by its full path); "lumiko" once the package is installed
//   LUMIKO_XSCREENSAVER_PNG      where to save the screenshot (default: a scratch file)
#include <gtest/gtest.h>
// after gtest: Xlib's macros (None, Bool) would break its templates
#include <X11/Xutil.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/Backdrop.h"
#include "support/HostSupport.h"
#include "support/Processes.h"
#include "support/ScreenPictures.h"
#include "support/TestSupport.h"
#include "support/XServers.h"

namespace {

namespace fs = std::filesystem;
using hostsupport::Clock;
using hostsupport::ElapsedMs;
using testsupport::Alive;
using testsupport::ProcList;
using testsupport::TestDisplay;
using testsupport::WaitUntil;
using namespace std::chrono_literals;

const char kAccount[] = "lumiko-saver";

// The running (not zombie) processes named lumiko under `uid`.
std::vector<pid_t> FindAllLumiko(uid_t uid) {
    std::vector<pid_t> found;
    for (const testsupport::ProcessEntry& p : testsupport::ListProcesses())
        if (p.uid == uid && p.name == "lumiko" && p.state != 'Z') found.push_back(p.pid);
    return found;
}

// A running process named lumiko under `uid`, or 0.
pid_t FindLumiko(uid_t uid) {
    const std::vector<pid_t> found = FindAllLumiko(uid);
    return found.empty() ? 0 : found.front();
}

std::string Quote(const std::string& text) { return "'" + text + "'"; }

// The account XScreenSaver runs under, its home and the command prefix that runs as it.
class SaverAccount {
public:
    bool Prepare(std::string& problem) {
        char home[] = "/tmp/lumiko-xscreensaver-XXXXXX";
        if (!mkdtemp(home)) return (problem = "mkdtemp failed", false);
        home_ = home;
        if (geteuid() != 0) {
            uid_ = geteuid();
            gid_ = getegid();
            return true;
        }
        if (!getpwnam(kAccount) &&
            std::system(("useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin " +
                         std::string(kAccount))
                            .c_str()) != 0)
            return (problem = "useradd failed", false);
        const passwd* account = getpwnam(kAccount);
        if (!account) return (problem = "no account " + std::string(kAccount), false);
        uid_ = account->pw_uid;
        gid_ = account->pw_gid;
        // The daemon's own home; and the X server lets the account in even where access is controlled.
        chmod(home, 0755);
        if (chown(home, uid_, gid_) != 0) return (problem = "chown failed", false);
        granted_ = std::system(("xhost +SI:localuser:" + std::string(kAccount) + " >/dev/null").c_str()) == 0;
        prefix_ = {"/usr/bin/setpriv", "--reuid=" + std::to_string(uid_), "--regid=" + std::to_string(gid_),
                   "--init-groups", "--"};
        return true;
    }

    ~SaverAccount() {
        if (granted_) std::system(("xhost -SI:localuser:" + std::string(kAccount) + " >/dev/null").c_str());
        if (!home_.empty()) fs::remove_all(home_);
    }

    // argv that runs `command` as the account, in its home, on our display.
    std::vector<std::string> As(const std::vector<std::string>& command) const {
        std::vector<std::string> argv = prefix_;
        const char* display = std::getenv("DISPLAY");
        for (const std::string& s : std::vector<std::string>{"/usr/bin/env", "-i", "HOME=" + home_, "USER=" + Name(), "LOGNAME=" + Name(),
                              "DISPLAY=" + std::string(display ? display : ""), "PATH=/usr/local/bin:/usr/bin:/bin"})
            argv.push_back(s);
        argv.insert(argv.end(), command.begin(), command.end());
        return argv;
    }
    int Run(const std::vector<std::string>& command) const {
        std::string line;
        for (const std::string& a : As(command)) line += Quote(a) + " ";
        return std::system((line + ">/dev/null 2>&1").c_str());
    }

    std::string Name() const { return geteuid() == 0 ? kAccount : (getpwuid(uid_) ? getpwuid(uid_)->pw_name : ""); }
    uid_t Uid() const { return uid_; }
    gid_t Gid() const { return gid_; }
    const std::string& Home() const { return home_; }

private:
    std::string home_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    bool granted_ = false;
    std::vector<std::string> prefix_;
};

// The program as the daemon's list names it: the installed one by name, or a copy of the build's
// in the account's home (which the account can reach wherever the build tree is).
std::string Program(const SaverAccount& account) {
    const char* named = std::getenv("LUMIKO_XSCREENSAVER_PROGRAM");
    if (named && *named) return named;
    const std::string copy = account.Home() + "/lumiko";
    fs::copy_file(LUMIKO_BINARY, copy, fs::copy_options::overwrite_existing);
    chmod(copy.c_str(), 0755);
    return copy;
}

void WriteSettings(const SaverAccount& account, const std::string& program) {
    const std::string path = account.Home() + "/.xscreensaver";
    std::ofstream out(path);
    out << "timeout:\t1:00:00\n"
           "mode:\t\tone\n"
           "selected:\t0\n"
           "lock:\t\tFalse\n"
           "splash:\t\tFalse\n"
           "fade:\t\tFalse\n"
           "unfade:\t\tFalse\n"
           "dpmsEnabled:\tFalse\n"
           // The line the README gives: "\n" ends the entry, as xsecurelock's reader needs too.
           "programs:\t"
        << program << " -root \\n\n";
    out.close();
    if (chown(path.c_str(), account.Uid(), account.Gid()) != 0) ADD_FAILURE() << "chown " << path;
}

// The viewable window of class `lumiko` and its parent.
Window LumikoWindow() { return testsupport::WaitForWindowByClass("lumiko", 0); }

std::vector<Window> TopLevelOfClass(const char* instance) {
    hostsupport::IgnoreXErrors ignore;
    Display* d = TestDisplay();
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    std::vector<Window> found;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count; ++i) {
        XClassHint hint{};
        if (XGetClassHint(d, children[i], &hint)) {
            if (hint.res_name && std::string(hint.res_name) == instance) found.push_back(children[i]);
            if (hint.res_name) XFree(hint.res_name);
            if (hint.res_class) XFree(hint.res_class);
        }
    }
    if (children) XFree(children);
    return found;
}

TEST(XScreenSaver, ShowsLumikoInItsWindowAndEndsItOnDeactivation) {
    ASSERT_TRUE(TestDisplay()) << "needs an X display: run under Xvfb (scripts/test.sh)";
    ASSERT_EQ(access("/usr/bin/xscreensaver", X_OK), 0) << "XScreenSaver is not installed (scripts/setup.sh)";
    SaverAccount account;
    std::string problem;
    ASSERT_TRUE(account.Prepare(problem)) << problem;
    const std::string program = Program(account);
    WriteSettings(account, program);

    testsupport::Process daemon(account.As({"/usr/bin/xscreensaver", "-no-splash"}));
    ASSERT_TRUE(WaitUntil([&] { return !daemon.Running() || account.Run({"xscreensaver-command", "-version"}) == 0; },
                          30s))
        << "the daemon did not come up";
    ASSERT_TRUE(daemon.Running()) << daemon.Stderr();

    const auto activated = Clock::now();
    ASSERT_EQ(account.Run({"xscreensaver-command", "-activate"}), 0);
    pid_t lumiko = 0;
    Window ours = 0;
    ASSERT_TRUE(WaitUntil([&] { return (lumiko = FindLumiko(account.Uid())) && (ours = LumikoWindow()); }, 30s))
        << "no lumiko window appeared; the daemon said: " << daemon.Stderr();

    // Inside the daemon's window, which fills the screen, and no top-level window of its own.
    Display* d = TestDisplay();
    const Window host = testsupport::ParentOf(ours);
    EXPECT_NE(host, DefaultRootWindow(d));
    const testsupport::Geometry screen = testsupport::RootGeometry(host);
    EXPECT_EQ(screen.width, DisplayWidth(d, DefaultScreen(d)));
    EXPECT_EQ(screen.height, DisplayHeight(d, DefaultScreen(d)));
    EXPECT_EQ(testsupport::RootGeometry(ours).width, screen.width);
    EXPECT_EQ(testsupport::RootGeometry(ours).height, screen.height);
    EXPECT_TRUE(TopLevelOfClass("lumiko").empty());
    std::string named;
    for (const std::string& v : ProcList(lumiko, "environ"))
        if (v.rfind("XSCREENSAVER_WINDOW=", 0) == 0) named = v.substr(20);
    EXPECT_EQ(named, hostsupport::HexId(host));
    const std::vector<std::string> argv = ProcList(lumiko, "cmdline");
    std::cout << "[ xscreensaver ] started as:";
    for (const std::string& a : argv) std::cout << " " << a;
    std::cout << "\n";

    // The cube appears lit in the middle of the screen; the picture is taken once the lights are
    // well up.
    hostsupport::SceneCheck scene;
    EXPECT_TRUE(WaitUntil(
        [&] { return (scene = hostsupport::LookAtScene(screen.x, screen.y, screen.width, screen.height, 0x123456)).Whole(); },
        30s))
        << scene.Describe();
    std::cout << "[ xscreensaver ] cube lit " << ElapsedMs(activated) << " ms after -activate\n";
    WaitUntil([&] { return hostsupport::MiddleBrightness(screen.x, screen.y, screen.width, screen.height) > 150; },
              20s);
    const char* wanted = std::getenv("LUMIKO_XSCREENSAVER_PNG");
    const std::string path = wanted && *wanted ? wanted : "/tmp/lumiko-xscreensaver-test.png";
    EXPECT_TRUE(testsupport::SaveScreenshot(path)) << "xwd or convert missing";
    EXPECT_EQ(std::system(("convert " + Quote(path) + " -resize 960x960 -strip " + Quote(path)).c_str()), 0);
    if (!(wanted && *wanted)) std::remove(path.c_str());

    ASSERT_EQ(account.Run({"xscreensaver-command", "-deactivate"}), 0);
    const auto deactivated = Clock::now();
    EXPECT_TRUE(WaitUntil([&] { return !Alive(lumiko); }, 30s)) << "lumiko outlived the deactivation";
    std::cout << "[ xscreensaver ] lumiko gone " << ElapsedMs(deactivated) << " ms after -deactivate\n";

    account.Run({"xscreensaver-command", "-exit"});
    EXPECT_TRUE(daemon.WaitFor(10000));
    if (Alive(lumiko)) kill(lumiko, SIGKILL);
}

// On a desktop of two monitors of different sizes (800x600 beside 1024x768) the daemon runs
// lumiko once per monitor, each in a window the size of its monitor: every monitor shows one cube
// in its middle and nothing else, and nothing of the backdrop under the daemon's windows shows.
TEST(XScreenSaver, OnTwoMonitorsEachShowsOneCubeInItsMiddle) {
    ASSERT_EQ(access("/usr/bin/xscreensaver", X_OK), 0) << "XScreenSaver is not installed (scripts/setup.sh)";
    testsupport::XServer outer(testsupport::XServer::Xvfb("1900x800x24"));
    testsupport::XServer nested(testsupport::XServer::XephyrMonitors({"800x600", "1024x768"}), outer.Display());
    ASSERT_TRUE(nested.Started()) << outer.Log() << nested.Log();
    testsupport::OnServer on(nested.Display());
    ASSERT_TRUE(on.Open());
    const std::vector<testsupport::Geometry> monitors{{0, 0, 800, 600}, {800, 0, 1024, 768}};
    const int width = 1824, height = 768;
    testsupport::Backdrop backdrop;

    SaverAccount account;  // its grant is to the nested server, where DISPLAY now points
    std::string problem;
    ASSERT_TRUE(account.Prepare(problem)) << problem;
    WriteSettings(account, Program(account));
    testsupport::Process daemon(account.As({"/usr/bin/xscreensaver", "-no-splash"}));
    ASSERT_TRUE(WaitUntil([&] { return !daemon.Running() || account.Run({"xscreensaver-command", "-version"}) == 0; },
                          30s))
        << "the daemon did not come up";
    ASSERT_EQ(account.Run({"xscreensaver-command", "-activate"}), 0);
    std::vector<pid_t> running;
    ASSERT_TRUE(WaitUntil([&] { return (running = FindAllLumiko(account.Uid())).size() == monitors.size(); }, 30s))
        << running.size() << " lumiko running; the daemon said: " << daemon.Stderr();

    std::vector<testsupport::BrightArea> lit(monitors.size());
    testsupport::ColourSeen shown;
    const bool whole = WaitUntil(
        [&] {
            const testsupport::Image screen = testsupport::GrabScreen(0, 0, width, height);
            bool all = (shown = testsupport::FindColour(screen, width, backdrop.Colour(), monitors)).Nowhere();
            for (std::size_t i = 0; i < monitors.size(); ++i) {
                lit[i] = testsupport::MeasureArea(screen, width, monitors[i]);
                all = testsupport::OneCentredCube(lit[i], monitors[i].width, monitors[i].height) && all;
            }
            return all;
        },
        60s);
    const std::string shot = std::string(LUMIKO_BUILD_DIR) + "/xscreensaver-two-monitors.png";
    testsupport::SaveScreenshot(shot);
    EXPECT_TRUE(whole) << "800x600: " << lit[0].Describe() << "; 1024x768: " << lit[1].Describe()
                       << "; backdrop: " << shown.Describe() << "; screenshot " << shot;

    ASSERT_EQ(account.Run({"xscreensaver-command", "-deactivate"}), 0);
    EXPECT_TRUE(WaitUntil([&] { return FindAllLumiko(account.Uid()).empty(); }, 30s)) << "lumiko outlived the deactivation";
    account.Run({"xscreensaver-command", "-exit"});
    EXPECT_TRUE(daemon.WaitFor(10000));
    for (pid_t pid : running)
        if (Alive(pid)) kill(pid, SIGKILL);
}

}  // namespace
