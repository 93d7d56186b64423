// Window managers people run, started on a test's own X server: openbox, i3 and xfwm4 (Debian's
// packages), or none. Each runs with a configuration of the test's own, and counts as started once
// it has announced itself on the root window (_NET_SUPPORTING_WM_CHECK), so nothing the test does
// races its start. openbox and i3 bind Alt+Return and Super+Return to running a command (i3's
// terminal binding; here a command that counts its runs) and Alt+Shift+q and Super+Shift+q to
// closing the focused window (i3's "kill").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/TestSupport.h"

namespace testsupport {

class WindowManager {
public:
    // `name`: "none", "openbox", "i3" or "xfwm4"; started on $DISPLAY.
    explicit WindowManager(const std::string& name);
    // True once it manages the screen (always for "none"); Problem() says why not.
    bool Started() const { return started_; }
    std::string Problem() const;
    // How many times the Return bindings' command has run.
    long CommandRuns() const;

    static std::vector<std::string> All() { return {"none", "openbox", "i3", "xfwm4"}; }

private:
    std::string name_;
    TempDir config_;
    std::unique_ptr<Process> bus_;  // xfwm4's session bus
    std::unique_ptr<Process> process_;
    bool started_ = false;
};

}  // namespace testsupport
