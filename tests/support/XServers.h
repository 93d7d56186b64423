// Virtual X servers of a test's own: an Xvfb, and a nested Xephyr on top of it (Xephyr with
// several screens and Xinerama is how one machine gets a desktop of several monitors). Each picks
// a free display number itself (-displayfd) and reports it once it takes connections; nothing is
// guessed. Stopped when the object goes.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

class XServer {
public:
    // `argv`: the server and its arguments; -displayfd is added. `display`: the DISPLAY the server
    // itself runs on (Xephyr's host), or empty.
    explicit XServer(const std::vector<std::string>& argv, const std::string& display = "");
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Started() const { return !display_.empty(); }
    // ":N" once the server is ready; empty if it did not start (see Log()).
    const std::string& Display() const { return display_; }
    std::string Log() const;
    // Ends the server with `signal` and waits for it; true once it has ended. (A killed server
    // leaves its lock and socket files behind; the next server that picks the number replaces
    // them, so they are left alone: removing them could hit a newer server's.)
    bool Stop(int signal);
    // The server's process (to stop it with SIGSTOP and go on with SIGCONT, a server that stops
    // answering for a while).
    pid_t Pid() const { return pid_; }

    enum class Glx { On, Off };
    // An Xvfb of one screen of `size` ("1600x600x24").
    static std::vector<std::string> Xvfb(const std::string& size, Glx glx = Glx::On);
    // A nested Xephyr with one screen of each size ("800x600"), side by side and top-aligned,
    // which Xinerama reports as one monitor each (Xephyr's RandR reports one monitor).
    static std::vector<std::string> XephyrMonitors(const std::vector<std::string>& sizes);

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string logPath_;
};

// Sets DISPLAY for this process and the programs it starts, and puts it back at the end.
class DisplayVariable {
public:
    explicit DisplayVariable(const std::string& display);
    ~DisplayVariable();

private:
    std::string old_;
    bool had_ = false;
};

// While it lives, DISPLAY and the test helpers (TestDisplay(), GrabScreen...) point at another
// server, through a connection of their own; then back to the test's own server.
class OnServer {
public:
    explicit OnServer(const std::string& display);
    ~OnServer();
    OnServer(const OnServer&) = delete;
    OnServer& operator=(const OnServer&) = delete;
    bool Open() const { return connection_ != nullptr; }

private:
    Display* ours_;  // the test's own server's connection, opened before DISPLAY changes
    DisplayVariable env_;
    Display* connection_ = nullptr;
};

}  // namespace testsupport
