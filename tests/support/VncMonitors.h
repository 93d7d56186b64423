// An X server whose monitors are RandR outputs of their own: TigerVNC's Xvnc, told a layout of
// screens as a VNC viewer tells it (RFB's SetDesktopSize), through a socket of its own. GTK reads
// monitors from RandR outputs only (not from Xinerama, nor from RandR monitors that share an
// output), so a program that makes one window per GTK monitor, as MATE's screen saver does, sees
// several monitors only on such a server: Xvfb and Xephyr have one output each.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/TestSupport.h"
#include "support/XServers.h"

namespace testsupport {

class VncMonitors {
public:
    // Monitors side by side from 0,0 (the desktop is the box around them all).
    explicit VncMonitors(const std::vector<Geometry>& monitors);
    // True once the server runs and RandR reports the monitors asked for.
    bool Started() const { return problem_.empty(); }
    std::string Problem() const { return problem_; }
    const std::string& Display() const { return server_->Display(); }

private:
    TempDir dir_;
    std::unique_ptr<XServer> server_;
    std::string problem_;
};

}  // namespace testsupport
