// Helpers the display and end-to-end tests share: the application object on the test's X server,
// screen grabs, child processes, window lookup and xdotool. (X servers of a test's own: XServer.)
#pragma once

#include "support/WaitUntil.h"  // before Xlib, whose macros clash with the program's names

#include <X11/Xlib.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// The names the program gives its X windows, made from the product's name as the program makes them:
// the WM_CLASS instance ("lumiko") and the property with a message box's text.
extern const std::string kProgramInstance;
extern const std::string kMessageTextProperty;

// The application object, initialised once per test program on $DISPLAY, named and titled as the
// program names and titles it.
void EnsureApplication();
Display* TestDisplay();  // a second connection of the test's own, for looking at windows
// Points the helpers below at another X server's connection (nullptr: back to $DISPLAY's).
void UseDisplay(Display* display);

struct Rgb {
    int r, g, b;
};
// Pixels of the root window (what is on the screen), row-major, top-down.
std::vector<Rgb> GrabScreen(int x, int y, int width, int height);
Rgb PixelAt(int x, int y);
// Saves the screen as a PNG (through xwd and convert); returns false when the tools are missing.
bool SaveScreenshot(const std::string& path);

// A file's whole content ("" when it cannot be read).
std::string ReadFile(const std::string& path);

// A child process with its standard error captured.
class Process {
public:
    explicit Process(const std::vector<std::string>& argv);
    // With `environment` ("NAME=value" each) as its whole environment instead of this process's.
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment);
    ~Process();  // kills it if still running
    // Waits up to `ms`; true when it ended (status in exitStatus, signal in termSignal).
    bool WaitFor(int ms);
    bool Running();
    bool Ended();  // without waiting
    pid_t Pid() const { return pid_; }
    int exitStatus = -1;
    int termSignal = 0;
    std::string Stderr();

private:
    pid_t pid_ = -1;
    std::string errPath_;
    bool done_ = false;
};

bool Viewable(Window window);
// The window that has the keyboard focus on the test's display (0 for none).
Window FocusedWindow();
// True while some other client holds an active grab of the keyboard (asked as the saver asks: a
// grab of our own is refused then).
bool KeyboardHeldElsewhere();
// How many windows were mapped among the events queued for the test's display (they are taken).
long MapsQueued(Display* d);

// A shown (viewable) window whose WM_CLASS instance or whose name matches (first found, or 0);
// polls up to `ms`.
Window WaitForWindowByClass(const std::string& instance, int ms);
Window WaitForWindowByName(const std::string& utf8Name, int ms);
std::string WindowName(Window window);
std::string Utf8Property(Window window, const char* name);
struct Geometry {
    int x, y, width, height;
};
Geometry RootGeometry(Window window);
Window ParentOf(Window window);
// True when `window` is at the bottom of its siblings' stack.
bool LowestOnItsParent(Window window);

// Asks a window to close, as a window manager's close button does (WM_DELETE_WINDOW).
void CloseWindow(Window window);

// Runs xdotool with the given arguments; returns its exit status.
int Xdotool(const std::string& arguments);

// Makes the test itself (or a handler) slow on purpose; never a way of waiting for something:
// that is WaitUntil's job.
void SleepMs(int ms);

}  // namespace testsupport
