// The machine's processes as /proc shows them, for tests that look for the programs another
// program started (a screen-saver daemon's lumiko).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

struct ProcessEntry {
    pid_t pid = 0;
    pid_t parent = 0;
    uid_t uid = 0;
    std::string name;  // the command's name (comm)
    char state = '?';  // Z for a zombie: ended, waiting to be reaped
};

std::vector<ProcessEntry> ListProcesses();
// A NUL-separated list of the process (cmdline, environ), one string each.
std::vector<std::string> ProcList(pid_t pid, const char* what);
// Running and not a zombie (a process that ended but is not reaped yet counts as gone).
bool Alive(pid_t pid);

}  // namespace testsupport
