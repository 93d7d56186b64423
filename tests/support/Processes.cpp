#include "support/Processes.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "support/TestSupport.h"

namespace testsupport {

namespace {

// /proc/<pid>/stat: "pid (name) state parent ...", where the name may hold blanks and brackets.
bool ReadStat(pid_t pid, ProcessEntry& entry) {
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 4 >= stat.size()) return false;
    entry.pid = pid;
    entry.name = stat.substr(open + 1, close - open - 1);
    entry.state = stat[close + 2];
    entry.parent = static_cast<pid_t>(std::atol(stat.c_str() + close + 4));
    return true;
}

}  // namespace

std::vector<ProcessEntry> ListProcesses() {
    std::vector<ProcessEntry> found;
    std::error_code ignored;
    for (const auto& dir : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::string name = dir.path().filename();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        ProcessEntry entry;
        struct stat info {};
        if (stat(dir.path().c_str(), &info) != 0 || !ReadStat(static_cast<pid_t>(std::stol(name)), entry)) continue;
        entry.uid = info.st_uid;
        found.push_back(entry);
    }
    return found;
}

std::vector<std::string> ProcList(pid_t pid, const char* what) {
    std::vector<std::string> items;
    std::string item;
    for (char c : ReadFile("/proc/" + std::to_string(pid) + "/" + what)) {
        if (c) item += c;
        else items.push_back(item), item.clear();
    }
    return items;
}

bool Alive(pid_t pid) {
    ProcessEntry entry;
    return ReadStat(pid, entry) && entry.state != 'Z';
}

}  // namespace testsupport
