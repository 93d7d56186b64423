#include "support/Sway.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/Commands.h"
#include "support/WaitUntil.h"

extern char** environ;

namespace testsupport {

namespace {

// A loaded 2-core machine may be slow to start a compositor; nothing waits this long when well.
constexpr std::chrono::seconds kStartLimit(60);
#ifdef LUMIKO_POINTER_DEVICE
const char kPointerDevice[] = LUMIKO_POINTER_DEVICE;
#else
const char kPointerDevice[] = "lumiko_pointer_device";
#endif
// wl_seat's capability bits, as swaymsg's get_seats reports them.
constexpr int kPointerCapability = 1, kKeyboardCapability = 2;

std::string FormatScale(double scale) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", scale);
    return text;
}

bool IsColour(const Rgb& pixel, unsigned long colour) {
    return pixel.r == static_cast<int>((colour >> 16) & 0xFF) && pixel.g == static_cast<int>((colour >> 8) & 0xFF) &&
           pixel.b == static_cast<int>(colour & 0xFF);
}

Geometry RectOf(const nlohmann::json& rect) {
    return {rect.value("x", 0), rect.value("y", 0), rect.value("width", 0), rect.value("height", 0)};
}

std::string StringOr(const nlohmann::json& node, const char* key) {
    auto found = node.find(key);
    return found != node.end() && found->is_string() ? found->get<std::string>() : "";
}

void CollectWindows(const nlohmann::json& node, std::vector<SwayWindow>& windows) {
    auto pid = node.find("pid");
    if (pid != node.end() && pid->is_number_integer()) {
        SwayWindow window;
        window.appId = StringOr(node, "app_id");
        window.title = StringOr(node, "name");
        window.pid = pid->get<int>();
        window.rect = RectOf(node.value("rect", nlohmann::json::object()));
        window.fullscreen = node.value("fullscreen_mode", 0) != 0;
        window.focused = node.value("focused", false);
        window.visible = node.value("visible", false);
        windows.push_back(window);
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        auto list = node.find(children);
        if (list == node.end() || !list->is_array()) continue;
        for (const auto& child : *list) CollectWindows(child, windows);
    }
}

}  // namespace

std::string SwaySession::Missing() {
    for (const char* tool : {"sway", "swaymsg", "grim", "wtype"})
        if (Which(tool).empty()) return std::string(tool) + " is not installed (scripts/setup.sh installs it)";
    if (access(kPointerDevice, X_OK) != 0) return std::string(kPointerDevice) + " is not built (the Wayland backend's build)";
    if (geteuid() == 0 && Which("setpriv").empty()) return "setpriv is not installed";
    return "";
}

namespace {
// Sockets a sway made in `folder`: its Wayland socket's name and its IPC socket's path.
void FindSockets(const std::string& folder, std::string& wayland, std::string& ipc) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename();
        if (name.rfind("wayland-", 0) == 0 && name.find(".lock") == std::string::npos) wayland = name;
        if (name.rfind("sway-ipc.", 0) == 0) ipc = entry.path();
    }
}

// The title wlroots' Wayland backend gives the window that is output `name`.
std::string HostWindowOf(const std::string& name) { return "[title=\"^wlroots - " + name + "$\"]"; }
}  // namespace

SwaySession::SwaySession(const std::vector<SwayOutput>& outputs, Options options)
    : asked_(outputs.empty() ? std::vector<SwayOutput>{{1920, 1080}} : outputs), options_(options) {
    if (!Missing().empty() || runtime_.path().empty()) return;

    // sway refuses root: there it runs as a user of its own, who must own the runtime folder.
    std::vector<std::string> asUser;
    if (geteuid() == 0) {
        uid_t uid = 0;
        gid_t gid = 0;
        if (!EnsureDesktopUser(uid, gid) || chown(runtime_.path().c_str(), uid, gid) != 0) return;
        if (options_.unpluggable) {
            const std::string host = runtime_ / "host";
            if (mkdir(host.c_str(), 0700) != 0 || chown(host.c_str(), uid, gid) != 0) return;
        }
        // setpriv execs sway itself, so signals reach it directly.
        asUser = {Which("setpriv"), "--reuid=" + std::to_string(uid), "--regid=" + std::to_string(gid), "--init-groups",
                  "--"};
    } else if (options_.unpluggable && mkdir((runtime_ / "host").c_str(), 0700) != 0) {
        return;
    }
    chmod(runtime_.path().c_str(), 0700);

    std::vector<std::string> env = {
        "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"),
        "HOME=" + runtime_.path(),
        "XDG_RUNTIME_DIR=" + runtime_.path(),
        "WLR_LIBINPUT_NO_DEVICES=1",
        "WLR_RENDERER=pixman",
    };
    if (const char* lang = std::getenv("LANG")) env.push_back(std::string("LANG=") + lang);
    const std::string outputCount = std::to_string(asked_.size());
    std::string prefix = "HEADLESS-";
    if (options_.unpluggable) {
        if (!StartHost(asUser, env)) return;
        env.insert(env.end(), {"WLR_BACKENDS=wayland", "WLR_WL_OUTPUTS=" + outputCount,
                               "WAYLAND_DISPLAY=" + (runtime_ / "host/") + hostWayland_});
        prefix = "WL-";
    } else {
        env.insert(env.end(), {"WLR_BACKENDS=headless", "WLR_HEADLESS_OUTPUTS=" + outputCount});
    }

    // The backend starts with outputs 1..N; each is laid out right of the one before.
    std::ofstream config(runtime_ / "config");
    config << "xwayland disable\n"
           << "font pango:DejaVu Sans 8\n"
           << "output * bg #" << std::hex << kSwayBackground << std::dec << " solid_color\n";
    double x = 0;
    for (std::size_t i = 0; i < asked_.size(); ++i) {
        const SwayOutput& o = asked_[i];
        config << "output " << prefix << i + 1 << " mode " << o.width << "x" << o.height << " position "
               << static_cast<int>(x) << " 0 scale " << FormatScale(o.scale) << " transform " << o.transform << "\n";
        const bool quarterTurn = o.transform.find("90") != std::string::npos || o.transform.find("270") != std::string::npos;
        x += (quarterTurn ? o.height : o.width) / o.scale;
    }
    for (const std::string& appId : options_.floating)
        config << "for_window [app_id=\"^" << appId << "$\"] floating enable, border none\n";
    if (options_.bar) config << "bar {\n  position top\n}\n";
    config.close();
    chmod((runtime_ / "config").c_str(), 0644);

    std::vector<std::string> argv = asUser;
    argv.insert(argv.end(), {Which("sway"), "-c", runtime_ / "config"});
    sway_ = std::make_unique<Process>(argv, env);

    ready_ = WaitUntil([&] { return Started() || sway_->Ended(); }, kStartLimit) && !sway_->Ended();
    if (ready_ && options_.unpluggable)
        for (std::size_t i = 0; i < asked_.size() && ready_; ++i)
            ready_ = PlaceOnHost(prefix + std::to_string(i + 1), asked_[i].width);
    ready_ = ready_ && WaitUntil([&] { return ShowsBackground() || sway_->Ended(); }, kStartLimit) && !sway_->Ended();
    if (!ready_) return;
    // The seat's keyboard: a wtype with its keymap uploaded, waiting a day before its one key (it is
    // ended long before). The seat's pointer: lumiko_pointer_device.
    keyboard_ = Start({Which("wtype"), "-s", "86400000", "-k", "F24"});
    if (options_.pointer) pointer_ = Start({kPointerDevice});
    ready_ = WaitUntil([&] { return HoldsInputDevices() || sway_->Ended(); }, kStartLimit) && !sway_->Ended();
}

// The host of an unpluggable session: a headless sway with one output wide enough for every
// output's window side by side (and for some added later), each window floating at its
// buffer's size, without a border.
bool SwaySession::StartHost(const std::vector<std::string>& asUser, const std::vector<std::string>& env) {
    int width = 0, height = 0;
    for (const SwayOutput& o : asked_) {
        width += o.width;
        height = std::max(height, o.height);
    }
    const std::string folder = runtime_ / "host";
    std::ofstream config(folder + "/config");
    config << "xwayland disable\n"
           << "default_floating_border none\n"
           << "for_window [app_id=\"wlroots\"] floating enable\n"
           << "output HEADLESS-1 mode " << width + 2048 << "x" << std::max(height, 1200) << " position 0 0\n";
    config.close();
    chmod((folder + "/config").c_str(), 0644);
    std::vector<std::string> argv = asUser;
    argv.insert(argv.end(), {Which("sway"), "-c", folder + "/config"});
    std::vector<std::string> hostEnv = env;
    for (auto& e : hostEnv)
        if (e.rfind("XDG_RUNTIME_DIR=", 0) == 0) e = "XDG_RUNTIME_DIR=" + folder;
    hostEnv.insert(hostEnv.end(), {"WLR_BACKENDS=headless", "WLR_HEADLESS_OUTPUTS=1"});
    host_ = std::make_unique<Process>(argv, hostEnv);
    return WaitUntil(
               [&] {
                   FindSockets(folder, hostWayland_, hostSock_);
                   return (!hostWayland_.empty() && !hostSock_.empty() && HostMsg("nop").ok) || host_->Ended();
               },
               kStartLimit) &&
           !host_->Ended();
}

SwayReply SwaySession::HostMsg(const std::string& command) const {
    SwayReply reply;
    reply.ok = RunCommand({"swaymsg", "-s", hostSock_, "-r", "--", command}, {}, &reply.reply);
    return reply;
}

// Puts output `name`'s window right of the others on the host, all of it on the host's output:
// the host paces each output's frames by its own, and a window off its output gets none.
bool SwaySession::PlaceOnHost(const std::string& output, int width) {
    const std::string move = HostWindowOf(output) + " move absolute position " + std::to_string(hostRight_) + " 0";
    if (!WaitUntil([&] { return HostMsg(move).ok; }, kStartLimit)) return false;
    hostRight_ += width;
    return true;
}

// The seat has a keyboard, and a pointer when asked for.
bool SwaySession::HoldsInputDevices() {
    const SwayReply reply = Query("get_seats");
    const auto seats = nlohmann::json::parse(reply.reply, nullptr, false);
    if (!reply.ok || !seats.is_array()) return false;
    const int wanted = kKeyboardCapability | (options_.pointer ? kPointerCapability : 0);
    for (const auto& seat : seats)
        if ((seat.value("capabilities", 0) & wanted) == wanted) return true;
    return false;
}

SwaySession::~SwaySession() {
    keyboard_.reset();  // killed before its key
    pointer_.reset();
    // The nested sway before its host.
    for (Process* sway : {sway_.get(), host_.get()})
        if (sway && sway->Running()) {
            kill(sway->Pid(), SIGTERM);
            sway->WaitFor(30000);  // else the Process kills it
        }
}

// sway's sockets are there and it answers on its own.
bool SwaySession::Started() {
    FindSockets(runtime_.path(), wayland_, swaysock_);
    return !wayland_.empty() && !swaysock_.empty() && Query("get_outputs").ok;
}

// Every output asked for is there at its size, the background is drawn on each, and the bar
// covers the top of each when one was asked for.
bool SwaySession::ShowsBackground() {
    const std::vector<SwayOutputState> outputs = Outputs();
    if (outputs.size() != asked_.size()) return false;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const SwayOutputState& o = outputs[i];
        if (o.modeWidth != asked_[i].width || o.modeHeight != asked_[i].height || o.scale != asked_[i].scale)
            return false;
        const Picture picture = Screenshot(o.name);
        if (picture.Empty() || !IsColour(picture.At(picture.width / 2, picture.height / 2), kSwayBackground))
            return false;
        if (options_.bar && IsColour(picture.At(picture.width / 2, 2), kSwayBackground)) return false;
    }
    return true;
}

std::string SwaySession::Log() const {
    if (!Missing().empty()) return Missing();
    std::string log = host_ ? "the host sway:\n" + host_->Stderr() + "\nthe session's sway:\n" : "";
    if (!sway_) return log + "could not prepare sway's user or runtime folder, or start the host, in " + runtime_.path();
    return log + sway_->Stderr();
}

std::map<std::string, std::string> SwaySession::Env() const {
    return {{"WAYLAND_DISPLAY", wayland_}, {"XDG_RUNTIME_DIR", runtime_.path()}, {"SWAYSOCK", swaysock_}};
}

std::vector<std::string> SwaySession::Environment() const {
    const auto ours = Env();
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name != "DISPLAY" && name != "WAYLAND_SOCKET" && !ours.count(name)) env.push_back(entry);
    }
    for (const auto& [name, value] : ours) env.push_back(name + "=" + value);
    return env;
}

pid_t SwaySession::Pid() const { return sway_ ? sway_->Pid() : -1; }

std::unique_ptr<Process> SwaySession::Start(const std::vector<std::string>& argv) const {
    return std::make_unique<Process>(argv, Environment());
}

bool SwaySession::Run(const std::vector<std::string>& argv, std::string* out) const {
    return RunCommand(argv, Environment(), out);
}

SwayReply SwaySession::Msg(const std::string& command) const {
    SwayReply reply;
    // "--": a command may hold negative numbers (cursor move -1 0).
    reply.ok = Run({"swaymsg", "-r", "--", command}, &reply.reply);
    return reply;
}

SwayReply SwaySession::Query(const std::string& type) const {
    SwayReply reply;
    reply.ok = Run({"swaymsg", "-r", "-t", type}, &reply.reply);
    return reply;
}

std::vector<SwayOutputState> SwaySession::Outputs() const {
    std::vector<SwayOutputState> outputs;
    const SwayReply reply = Query("get_outputs");
    const auto list = nlohmann::json::parse(reply.reply, nullptr, false);
    if (!reply.ok || !list.is_array()) return outputs;
    for (const auto& o : list) {
        if (!o.value("active", false)) continue;
        SwayOutputState state;
        state.name = StringOr(o, "name");
        state.rect = RectOf(o.value("rect", nlohmann::json::object()));
        state.scale = o.value("scale", 1.0);
        const auto mode = o.value("current_mode", nlohmann::json::object());
        state.modeWidth = mode.value("width", 0);
        state.modeHeight = mode.value("height", 0);
        state.refreshMilliHz = mode.value("refresh", 0);
        outputs.push_back(state);
    }
    return outputs;
}

std::string SwaySession::AddOutput(int width, int height, double scale) {
    std::vector<std::string> before;
    int right = 0;
    for (const auto& o : Outputs()) {
        before.push_back(o.name);
        right = std::max(right, o.rect.x + o.rect.width);
    }
    if (!Msg("create_output").ok) return "";
    std::string name;
    WaitUntil(
        [&] {
            for (const auto& o : Outputs())
                if (std::find(before.begin(), before.end(), o.name) == before.end()) name = o.name;
            return !name.empty();
        },
        kStartLimit);
    if (name.empty()) return "";
    const std::string mode = "output " + name + " mode " + std::to_string(width) + "x" + std::to_string(height) +
                             " position " + std::to_string(right) + " 0 scale " + FormatScale(scale);
    if (!Msg(mode).ok || (host_ && !PlaceOnHost(name, width))) return "";
    // Nested, the host's first configure of the new output's window can come after the mode and
    // size the output back to the window's first size: asked again until it holds.
    const bool sized = WaitUntil(
        [&] {
            for (const auto& o : Outputs())
                if (o.name == name && o.modeWidth == width && o.modeHeight == height && o.scale == scale) return true;
            Msg(mode);
            return false;
        },
        kStartLimit);
    return sized ? name : "";
}

bool SwaySession::RemoveOutput(const std::string& name, std::string* why) {
    // Closing an output's window on the host is what unplugging is to wlroots' Wayland backend:
    // the output is destroyed. A headless output has nothing of the kind.
    const SwayReply reply = host_ ? HostMsg(HostWindowOf(name) + " kill") : Msg("output " + name + " unplug");
    const bool gone = reply.ok && WaitUntil(
                                      [&] {
                                          for (const auto& o : Outputs())
                                              if (o.name == name) return false;
                                          return true;
                                      },
                                      kStartLimit);
    if (!gone && why) *why = "sway could not unplug " + name + ": " + reply.reply;
    return gone;
}

Picture SwaySession::Screenshot() const {
    std::string data;
    if (!Run({"grim", "-s", "1", "-t", "ppm", "-"}, &data)) return {};
    return ParsePpm(data);
}

Picture SwaySession::Screenshot(const std::string& output, bool withCursor) const {
    std::string data;
    std::vector<std::string> argv{"grim", "-o", output, "-t", "ppm"};
    if (withCursor) argv.push_back("-c");
    argv.push_back("-");
    if (!Run(argv, &data)) return {};
    return ParsePpm(data);
}

bool SwaySession::TypeKey(const std::string& keysym) const { return Run({"wtype", "-k", keysym}, nullptr); }

bool SwaySession::TypeKeyWith(const std::string& modifier, const std::string& keysym) const {
    return Run({"wtype", "-M", modifier, "-k", keysym, "-m", modifier}, nullptr);
}

bool SwaySession::Pointer(const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv{kPointerDevice};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return Run(argv, nullptr);
}

bool SwaySession::PointerMoveTo(int x, int y) const {
    // Absolute positions are fractions of the whole layout.
    int right = 1, bottom = 1;
    for (const auto& o : Outputs()) {
        right = std::max(right, o.rect.x + o.rect.width);
        bottom = std::max(bottom, o.rect.y + o.rect.height);
    }
    return Pointer({"absolute", std::to_string(x), std::to_string(y), std::to_string(right), std::to_string(bottom)});
}

bool SwaySession::PointerMoveBy(int dx, int dy) const {
    return Pointer({"motion", std::to_string(dx), std::to_string(dy)});
}

bool SwaySession::PointerMovesInOneFrame(int count, int dx, int dy) const {
    return Pointer({"motions", std::to_string(count), std::to_string(dx), std::to_string(dy)});
}

bool SwaySession::PointerPress(int button) const { return Pointer({"button", ButtonCode(button), "press"}); }

bool SwaySession::PointerRelease(int button) const { return Pointer({"button", ButtonCode(button), "release"}); }

bool SwaySession::PointerWheel(int steps) const {
    return Pointer({"axis", std::to_string(steps)});
}

std::vector<SwayWindow> SwaySession::Windows() const {
    std::vector<SwayWindow> windows;
    const SwayReply reply = Query("get_tree");
    const auto tree = nlohmann::json::parse(reply.reply, nullptr, false);
    if (reply.ok && tree.is_object()) CollectWindows(tree, windows);
    return windows;
}

}  // namespace testsupport
