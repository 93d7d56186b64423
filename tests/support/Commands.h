// Running the programs a test desktop is made of: finding them, running one to its end, and the
// unprivileged user compositors run as when the tests run as root (sway and KWin refuse root or
// its file capabilities).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

// The unprivileged user a test desktop runs as under root.
constexpr char kDesktopUser[] = "lumikowl";

// `name`'s path on PATH, or empty.
std::string Which(const std::string& name);

// Runs a program to its end with `environment` (this process's when empty), its standard output
// in `out` (standard error goes nowhere); true when it exited with status 0. Killed after a
// generous limit.
bool RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& environment, std::string* out);

// A pointer button (1 left, 2 middle, 3 right) as a Linux input event code, in decimal.
std::string ButtonCode(int button);

// The desktop's user, made on first use; false when it cannot be made.
bool EnsureDesktopUser(uid_t& uid, gid_t& gid);

}  // namespace testsupport
