#include "support/WindowManagers.h"

#include <X11/Xatom.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>

#include "support/WaitUntil.h"

namespace testsupport {

namespace {

// Whether a window manager has announced itself on the root window, as EWMH asks of it.
bool Announced() {
    Display* d = TestDisplay();
    Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format,
                                          &count, &after, &data) == Success &&
                       count == 1;
    if (data) XFree(data);
    return found;
}

}  // namespace

WindowManager::WindowManager(const std::string& name) : name_(name) {
    if (name == "none") {
        started_ = true;
        return;
    }
    // Their output goes nowhere: a program they start must not hold the test's own output open.
    std::vector<std::string> argv = {"/bin/sh", "-c", "exec \"$@\" >/dev/null", "sh"};
    // The bindings: each run of the command adds a line to a file of the test's own.
    const std::string run = "sh -c 'echo ran >> " + (config_ / "runs") + "'";
    if (name == "openbox") {
        std::ofstream(config_ / "rc.xml")
            << "<?xml version=\"1.0\"?>\n<openbox_config xmlns=\"http://openbox.org/3.4/rc\"><keyboard>\n"
            << "<keybind key=\"A-Return\"><action name=\"Execute\"><command>"
            << std::regex_replace(run, std::regex(">"), "&gt;") << "</command></action></keybind>\n"
            << "<keybind key=\"W-Return\"><action name=\"Execute\"><command>"
            << std::regex_replace(run, std::regex(">"), "&gt;") << "</command></action></keybind>\n"
            << "<keybind key=\"A-S-q\"><action name=\"Close\"/></keybind>\n"
            << "<keybind key=\"W-S-q\"><action name=\"Close\"/></keybind>\n</keyboard></openbox_config>\n";
        argv.insert(argv.end(), {"openbox", "--sm-disable", "--config-file", config_ / "rc.xml"});
    } else if (name == "i3") {
        // Without a configuration i3 starts its first-run wizard.
        std::ofstream(config_ / "i3.conf") << "# i3 config file (v4)\nfont pango:DejaVu Sans 8\n"
                                           << "bindsym Mod1+Return exec " << run << "\nbindsym Mod1+Shift+q kill\n"
                                           << "bindsym Mod4+Return exec " << run << "\nbindsym Mod4+Shift+q kill\n";
        argv.insert(argv.end(), {"i3", "-c", config_ / "i3.conf"});
    } else if (name == "xfwm4") {
        // xfwm4 reads its settings through xfconf, which it reaches over a session bus: one of the
        // test's own, ended with it.
        const std::string address = "unix:path=" + (config_ / "bus");
        std::vector<std::string> bus = argv;
        bus.insert(bus.end(), {"dbus-daemon", "--session", "--nofork", "--address=" + address});
        bus_ = std::make_unique<Process>(bus);
        if (!WaitUntil([&] { return std::filesystem::exists(config_ / "bus") || bus_->Ended(); }, std::chrono::seconds(30)))
            return;
        argv.insert(argv.end(), {"env", "DBUS_SESSION_BUS_ADDRESS=" + address, "NO_AT_BRIDGE=1", "xfwm4"});
    } else {
        return;
    }
    process_ = std::make_unique<Process>(argv);
    started_ = WaitUntil([&] { return Announced() || process_->Ended(); }, std::chrono::seconds(60)) && Announced();
}

long WindowManager::CommandRuns() const {
    std::ifstream runs(config_ / "runs");
    long lines = 0;
    for (std::string line; std::getline(runs, line);) ++lines;
    return lines;
}

std::string WindowManager::Problem() const {
    if (started_) return "";
    if (!process_) return "no such window manager: " + name_;
    return name_ + " did not start: " + process_->Stderr();
}

}  // namespace testsupport
