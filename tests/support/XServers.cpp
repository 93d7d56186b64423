#include "support/XServers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "support/TestSupport.h"

extern char** environ;

namespace testsupport {

XServer::XServer(const std::vector<std::string>& argv, const std::string& display) {
    char logTemplate[] = "/tmp/lumiko-test-xserver-XXXXXX";
    int log = mkstemp(logTemplate);
    logPath_ = logTemplate;
    int ready[2];
    if (log < 0 || pipe(ready) != 0) return;

    std::vector<std::string> args = argv;
    args.push_back("-displayfd");
    args.push_back(std::to_string(ready[1]));
    std::vector<char*> list;
    for (auto& a : args) list.push_back(const_cast<char*>(a.c_str()));
    list.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.push_back(*e);
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    std::vector<char*> envList;
    for (auto& e : env) envList.push_back(const_cast<char*>(e.c_str()));
    envList.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, log, 1);
    posix_spawn_file_actions_adddup2(&actions, log, 2);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    if (posix_spawnp(&pid_, list[0], &actions, nullptr, list.data(), envList.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    close(log);

    // The server writes its display number once it accepts connections; a generous limit, since
    // a loaded machine may take long.
    std::string number;
    pollfd fd{ready[0], POLLIN, 0};
    while (pid_ > 0 && poll(&fd, 1, 60000) > 0) {
        char c = 0;
        if (read(ready[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(ready[0]);
    if (!number.empty()) display_ = ":" + number;
}

XServer::~XServer() {
    if (!Stop(SIGTERM)) Stop(SIGKILL);
    unlink(logPath_.c_str());
}

bool XServer::Stop(int signal) {
    if (pid_ <= 0) return true;
    kill(pid_, signal);
    int status = 0;
    if (!WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, std::chrono::seconds(30))) return false;
    pid_ = -1;
    return true;
}

std::string XServer::Log() const { return ReadFile(logPath_); }

std::vector<std::string> XServer::Xvfb(const std::string& size, Glx glx) {
    // -noreset: no reset when the last client goes, which could drop a client connecting meanwhile.
    return {"Xvfb", "-screen", "0", size, "-nolisten", "tcp", "-noreset", glx == Glx::On ? "+extension" : "-extension",
            "GLX"};
}

std::vector<std::string> XServer::XephyrMonitors(const std::vector<std::string>& sizes) {
    std::vector<std::string> argv{"Xephyr", "+xinerama"};
    for (const std::string& size : sizes) argv.insert(argv.end(), {"-screen", size});
    argv.insert(argv.end(), {"-nolisten", "tcp", "-noreset"});
    return argv;
}

DisplayVariable::DisplayVariable(const std::string& display) {
    if (const char* old = std::getenv("DISPLAY")) had_ = true, old_ = old;
    setenv("DISPLAY", display.c_str(), 1);
}

DisplayVariable::~DisplayVariable() {
    if (had_) setenv("DISPLAY", old_.c_str(), 1);
    else unsetenv("DISPLAY");
}

OnServer::OnServer(const std::string& display) : ours_(TestDisplay()), env_(display) {
    connection_ = XOpenDisplay(display.c_str());
    if (connection_) UseDisplay(connection_);
}

OnServer::~OnServer() {
    UseDisplay(nullptr);
    if (connection_) XCloseDisplay(connection_);
}

}  // namespace testsupport
