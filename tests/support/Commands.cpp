#include "support/Commands.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

extern char** environ;

namespace testsupport {

namespace {
constexpr int kCommandLimitMs = 60000;
}  // namespace

std::string Which(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

bool RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& environment, std::string* out) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::vector<char*> args, env;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (auto& e : environment) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    pid_t pid = -1;
    const bool spawned =
        posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environment.empty() ? environ : env.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string output;
    bool timedOut = false;
    while (spawned) {
        pollfd fd{pipeFds[0], POLLIN, 0};
        const int ready = poll(&fd, 1, kCommandLimitMs);
        if (ready == 0) {
            timedOut = true;
            break;
        }
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        char buffer[65536];
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    if (!spawned) return false;
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (out) *out = std::move(output);
    return !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool EnsureDesktopUser(uid_t& uid, gid_t& gid) {
    auto look = [&] {
        const passwd* user = getpwnam(kDesktopUser);
        if (user) uid = user->pw_uid, gid = user->pw_gid;
        return user != nullptr;
    };
    if (look()) return true;
    // Another test program may be making it at the same moment: what counts is that it exists.
    RunCommand({"useradd", "--system", "--user-group", "--no-create-home", "--home-dir", "/nonexistent", "--shell",
                "/usr/sbin/nologin", kDesktopUser},
               {}, nullptr);
    return look();
}

std::string ButtonCode(int button) {
    // BTN_RIGHT, BTN_MIDDLE, BTN_LEFT.
    return std::to_string(button == 3 ? 0x111 : button == 2 ? 0x112 : 0x110);
}

}  // namespace testsupport
