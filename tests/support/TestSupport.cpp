#include "support/TestSupport.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/forms/Application.h"
#include "support/WaitUntil.h"
#include "platform/system/ProgramName.h"
#include "resources/Product.h"

extern char** environ;

namespace testsupport {

const std::string kProgramInstance = plat::ProgramInstanceName(LUMIKO_PRODUCT_NAME);
const std::string kMessageTextProperty = plat::MessageTextProperty(LUMIKO_PRODUCT_NAME);

void EnsureApplication() {
    static plat::TApplication* application = nullptr;
    if (!application) {
        plat::SetProgramName(LUMIKO_PRODUCT_NAME);
        application = new plat::TApplication;  // lives as long as the test program
        application->Title = LUMIKO_PRODUCT_TITLE;
        application->Initialize();
    }
}

namespace {
Display* otherDisplay = nullptr;
}  // namespace

Display* TestDisplay() {
    static Display* display = XOpenDisplay(nullptr);
    return otherDisplay ? otherDisplay : display;
}

void UseDisplay(Display* display) { otherDisplay = display; }

std::vector<Rgb> GrabScreen(int x, int y, int width, int height) {
    Display* d = TestDisplay();
    XSync(d, False);
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, width, height, AllPlanes, ZPixmap);
    std::vector<Rgb> pixels;
    if (!image) return pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            unsigned long p = XGetPixel(image, col, row);
            pixels.push_back({static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                              static_cast<int>(p & 0xFF)});
        }
    XDestroyImage(image);
    return pixels;
}

Rgb PixelAt(int x, int y) {
    auto pixels = GrabScreen(x, y, 1, 1);
    return pixels.empty() ? Rgb{-1, -1, -1} : pixels[0];
}

bool SaveScreenshot(const std::string& path) {
    std::string command = "xwd -root -silent | convert xwd:- '" + path + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

Process::Process(const std::vector<std::string>& argv) : Process(argv, {}) {}

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
    char tmpl[] = "/tmp/lumiko-test-stderr-XXXXXX";
    int fd = mkstemp(tmpl);
    errPath_ = tmpl;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (auto& e : environment) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    char** envp = environment.empty() ? environ : env.data();
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp) != 0) {
        pid_ = -1;
        done_ = true;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(fd);
}

Process::~Process() {
    if (!done_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        WaitFor(2000);
    }
    unlink(errPath_.c_str());
}

bool Process::WaitFor(int ms) {
    return WaitUntil([this] { return Ended(); }, std::chrono::milliseconds(ms));
}

bool Process::Ended() {
    if (done_) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    done_ = true;
    if (WIFEXITED(status)) exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) termSignal = WTERMSIG(status);
    return true;
}

bool Process::Running() { return !Ended(); }

std::string Process::Stderr() { return ReadFile(errPath_); }

Window FocusedWindow() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(TestDisplay(), &focus, &revert);
    return focus;
}

bool KeyboardHeldElsewhere() {
    Display* d = TestDisplay();
    const int result = XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (result == GrabSuccess) XUngrabKeyboard(d, CurrentTime);
    XSync(d, False);
    return result == AlreadyGrabbed || result == GrabFrozen;
}

long MapsQueued(Display* d) {
    long mapped = 0;
    XSync(d, False);
    while (XPending(d)) {
        XEvent event;
        XNextEvent(d, &event);
        mapped += event.type == MapNotify;
    }
    return mapped;
}

namespace {

Window FindWindow(Window w, const std::function<bool(Window)>& match) {
    Display* d = TestDisplay();
    if (match(w)) return w;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) found = FindWindow(children[i], match);
    if (children) XFree(children);
    return found;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// Windows may vanish while the tree is walked: their errors are ignored meanwhile. (The program's
// own error handler is back before its loop runs again.)
Window Find(const std::function<bool(Window)>& match) {
    Display* d = TestDisplay();
    auto old = XSetErrorHandler(IgnoreErrors);
    XSync(d, False);
    Window found = FindWindow(DefaultRootWindow(d), match);
    XSync(d, False);
    XSetErrorHandler(old);
    return found;
}

Window WaitFor(const std::function<bool(Window)>& match, int ms) {
    Window found = 0;
    WaitUntil([&] { return (found = Find(match)) != 0; }, std::chrono::milliseconds(ms));
    return found;
}

}  // namespace

bool Viewable(Window w) {
    XWindowAttributes a{};
    return XGetWindowAttributes(TestDisplay(), w, &a) && a.map_state == IsViewable;
}

Window WaitForWindowByClass(const std::string& instance, int ms) {
    return WaitFor(
        [&](Window w) {
            if (!Viewable(w)) return false;
            XClassHint hint{};
            if (!XGetClassHint(TestDisplay(), w, &hint)) return false;
            bool match = hint.res_name && instance == hint.res_name;
            if (hint.res_name) XFree(hint.res_name);
            if (hint.res_class) XFree(hint.res_class);
            return match;
        },
        ms);
}

Window WaitForWindowByName(const std::string& utf8Name, int ms) {
    return WaitFor([&](Window w) { return Viewable(w) && WindowName(w) == utf8Name; }, ms);
}

std::string Utf8Property(Window window, const char* name) {
    Display* d = TestDisplay();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string value;
    if (XGetWindowProperty(d, window, XInternAtom(d, name, False), 0, 1 << 16, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
        value.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return value;
}

std::string WindowName(Window window) { return Utf8Property(window, "_NET_WM_NAME"); }

Geometry RootGeometry(Window window) {
    Display* d = TestDisplay();
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, window, &a)) return {0, 0, 0, 0};
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
}

Window ParentOf(Window window) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(TestDisplay(), window, &root, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    return parent;
}

bool LowestOnItsParent(Window window) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(TestDisplay(), ParentOf(window), &root, &parent, &children, &count)) return false;
    const bool lowest = count > 0 && children[0] == window;
    if (children) XFree(children);
    return lowest;
}

void CloseWindow(Window window) {
    Display* d = TestDisplay();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, window, False, NoEventMask, &event);
    XFlush(d);
}

int Xdotool(const std::string& arguments) {
    std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace testsupport
