#include "support/Kwin.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "support/Commands.h"
#include "support/WaitUntil.h"

extern char** environ;

namespace testsupport {

namespace {

// A loaded 2-core machine may be slow to start a compositor; nothing waits this long when well.
constexpr std::chrono::seconds kStartLimit(60);
const char kSocket[] = "wayland-kwin";
#ifdef LUMIKO_FAKE_INPUT
const char kFakeInput[] = LUMIKO_FAKE_INPUT;
const char kScreenshot[] = LUMIKO_KWIN_SCREENSHOT;
#else
const char kFakeInput[] = "lumiko_fake_input";
const char kScreenshot[] = "lumiko_kwin_screenshot";
#endif

// A copy of `from` in `folder` that any user may run; its path, or empty.
std::string ExecutableCopy(const std::string& from, const std::string& folder) {
    const std::string to = folder + "/" + std::filesystem::path(from).filename().string();
    std::error_code error;
    if (!std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error)) return "";
    return chmod(to.c_str(), 0755) == 0 ? to : "";
}

std::string FormatScale(double scale) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", scale);
    return text;
}

bool IsBackground(const Rgb& p) {
    return p.r == static_cast<int>((kKwinBackground >> 16) & 0xFF) &&
           p.g == static_cast<int>((kKwinBackground >> 8) & 0xFF) && p.b == static_cast<int>(kKwinBackground & 0xFF);
}

}  // namespace

std::string KwinSession::Missing() {
    for (const char* tool : {"kwin_wayland", "dbus-daemon", "swaybg"})
        if (Which(tool).empty()) return std::string(tool) + " is not installed (scripts/setup.sh installs it)";
    for (const char* tool : {kFakeInput, kScreenshot})
        if (access(tool, X_OK) != 0) return std::string(tool) + " is not built (the Wayland backend's build)";
    if (geteuid() == 0 && Which("setpriv").empty()) return "setpriv is not installed";
    return "";
}

KwinSession::KwinSession(int count, int width, int height, double scale)
    : count_(count), width_(width), height_(height), scale_(scale) {
    if (!Missing().empty() || runtime_.path().empty()) return;
    // Under root, everything of KWin's runs as the desktop's user, who must own the runtime folder.
    if (geteuid() == 0) {
        uid_t uid = 0;
        gid_t gid = 0;
        if (!EnsureDesktopUser(uid, gid) || chown(runtime_.path().c_str(), uid, gid) != 0) return;
        // setpriv execs the program itself, so signals reach it directly.
        asUser_ = {Which("setpriv"), "--reuid=" + std::to_string(uid), "--regid=" + std::to_string(gid),
                   "--init-groups", "--"};
    }
    chmod(runtime_.path().c_str(), 0700);
    // Copies in the runtime folder: KWin's user may not reach the build folder (under /root, say),
    // and the installed kwin_wayland carries a file capability that a container may refuse to exec.
    const std::string kwin = ExecutableCopy(Which("kwin_wayland"), runtime_.path());
    if (kwin.empty() || ExecutableCopy(kFakeInput, runtime_.path()).empty() ||
        ExecutableCopy(kScreenshot, runtime_.path()).empty())
        return;

    const std::vector<std::string> env = KwinUserEnvironment();
    std::vector<std::string> argv = asUser_;
    argv.insert(argv.end(), {Which("dbus-daemon"), "--session", "--nofork", "--nopidfile",
                             "--address=unix:path=" + (runtime_ / "bus")});
    bus_ = std::make_unique<Process>(argv, env);
    if (!WaitUntil([&] { return access((runtime_ / "bus").c_str(), F_OK) == 0 || bus_->Ended(); }, kStartLimit) ||
        bus_->Ended())
        return;

    std::vector<std::string> kwinEnv = env;
    // Lets any of the session's clients take the screenshot service and the fake input protocol
    // without a desktop file that asks for them.
    kwinEnv.insert(kwinEnv.end(), {"KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1", "KWIN_WAYLAND_NO_PERMISSION_CHECKS=1"});
    argv = asUser_;
    argv.insert(argv.end(), {kwin, "--virtual", "--width", std::to_string(width_), "--height", std::to_string(height_),
                             "--scale", FormatScale(scale_), "--output-count", std::to_string(count_), "--no-lockscreen",
                             "--socket", kSocket});
    kwin_ = std::make_unique<Process>(argv, kwinEnv);
    if (!WaitUntil([&] { return access((runtime_ / kSocket).c_str(), F_OK) == 0 || kwin_->Ended(); }, kStartLimit) ||
        kwin_->Ended())
        return;

    // The seat's devices first: they are KWin's before the background is, long before any client
    // under test asks for its keyboard and pointer.
    argv = asUser_;
    argv.push_back(runtime_ / "lumiko_fake_input");
    devices_ = std::make_unique<Process>(argv, env);
    background_ = Start({Which("swaybg"), "-c", "#FF00FF"});
    ready_ = WaitUntil([&] { return ShowsBackground() || kwin_->Ended() || devices_->Ended(); }, kStartLimit) &&
             !kwin_->Ended() && !devices_->Ended();
}

KwinSession::~KwinSession() {
    devices_.reset();
    background_.reset();
    // KWin before its bus: it says goodbye on it.
    for (Process* process : {kwin_.get(), bus_.get()})
        if (process && process->Running()) {
            kill(process->Pid(), SIGTERM);
            process->WaitFor(30000);  // else the Process kills it
        }
}

std::vector<std::string> KwinSession::KwinUserEnvironment() const {
    std::vector<std::string> env = {
        "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"),
        "HOME=" + runtime_.path(),
        "XDG_RUNTIME_DIR=" + runtime_.path(),
        "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (runtime_ / "bus"),
        std::string("WAYLAND_DISPLAY=") + kSocket,
    };
    if (const char* lang = std::getenv("LANG")) env.push_back(std::string("LANG=") + lang);
    return env;
}

// Every output has its pixels and shows the background in its middle.
bool KwinSession::ShowsBackground() const {
    for (const std::string& output : Outputs()) {
        const Picture picture = Screenshot(output);
        if (picture.Empty() || picture.width != std::lround(width_ * scale_) ||
            picture.height != std::lround(height_ * scale_) ||
            !IsBackground(picture.At(picture.width / 2, picture.height / 2)))
            return false;
    }
    return true;
}

std::string KwinSession::Log() const {
    if (!Missing().empty()) return Missing();
    if (!bus_) return "could not prepare KWin's user or runtime folder " + runtime_.path();
    std::string log = "the session bus:\n" + bus_->Stderr();
    if (kwin_) log += "\nKWin:\n" + kwin_->Stderr();
    if (devices_) log += "\nthe seat's devices:\n" + devices_->Stderr();
    if (background_) log += "\nthe background:\n" + background_->Stderr();
    return log;
}

std::vector<std::string> KwinSession::Outputs() const {
    std::vector<std::string> names;
    for (int i = 0; i < count_; ++i) names.push_back("Virtual-" + std::to_string(i));
    return names;
}

std::vector<std::string> KwinSession::Environment() const {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name != "DISPLAY" && name != "WAYLAND_SOCKET" && name != "WAYLAND_DISPLAY" && name != "XDG_RUNTIME_DIR")
            env.push_back(entry);
    }
    env.push_back(std::string("WAYLAND_DISPLAY=") + kSocket);
    env.push_back("XDG_RUNTIME_DIR=" + runtime_.path());
    return env;
}

std::unique_ptr<Process> KwinSession::Start(const std::vector<std::string>& argv) const {
    return std::make_unique<Process>(argv, Environment());
}

bool KwinSession::AsKwinUser(const std::vector<std::string>& argv, std::string* out) const {
    std::vector<std::string> command = asUser_;
    command.push_back(runtime_ / argv[0]);
    command.insert(command.end(), argv.begin() + 1, argv.end());
    return RunCommand(command, KwinUserEnvironment(), out);
}

Picture KwinSession::Screenshot(const std::string& output, bool withCursor) const {
    std::string data;
    std::vector<std::string> argv{"lumiko_kwin_screenshot", output};
    if (withCursor) argv.push_back("cursor");
    if (!AsKwinUser(argv, &data)) return {};
    return ParsePpm(data);
}

bool KwinSession::Input(const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv{"lumiko_fake_input"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return AsKwinUser(argv, nullptr);
}

bool KwinSession::TypeKey(int code) const { return Input({"key", std::to_string(code)}); }

bool KwinSession::PointerMoveTo(int x, int y) const {
    return Input({"absolute", std::to_string(x), std::to_string(y)});
}

bool KwinSession::PointerMoveBy(int dx, int dy) const {
    return Input({"motion", std::to_string(dx), std::to_string(dy)});
}

bool KwinSession::PointerPress(int button) const { return Input({"button", ButtonCode(button), "press"}); }

bool KwinSession::PointerRelease(int button) const { return Input({"button", ButtonCode(button), "release"}); }

}  // namespace testsupport
