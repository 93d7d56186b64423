// A connection of the backend's own to a test's sway session. The compositor's names are put into
// the environment only while it opens, so the process's own session is left as it was.
#pragma once

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "platform/wayland/wayland_display.h"
#include "support/Sway.h"

inline std::unique_ptr<plat::wayland::Connection> OpenConnectionTo(const testsupport::SwaySession& sway,
                                                                   std::string& problem) {
    std::map<std::string, std::string> saved;
    for (const auto& [name, value] : sway.Env()) {
        if (const char* old = std::getenv(name.c_str())) saved[name] = old;
        setenv(name.c_str(), value.c_str(), 1);
    }
    auto connection = plat::wayland::Connection::Open(problem);
    for (const auto& [name, value] : sway.Env()) {
        if (saved.count(name)) setenv(name.c_str(), saved[name].c_str(), 1);
        else unsetenv(name.c_str());
    }
    return connection;
}
