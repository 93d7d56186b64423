// What the POSIX backends (X11, Wayland) answer alike: the shared loop runs their messages and
// timers (posix::RunUntil, posix::StartTimer), and a message the window procedure leaves alone
// has no effect (neither X nor Wayland has a default window procedure; Windows' DefWindowProc
// would act).
#pragma once

#include "platform/contract/Backend.h"
#include "platform/posix/posix_loop.h"

namespace plat::posix {

class PosixBackend : public Backend {
public:
    void RunUntil(const std::function<bool()>& done) override { posix::RunUntil(done); }
    void ProcessMessages() override { posix::ProcessMessages(); }
    void PostQuitMessage(int) override { posix::PostQuit(); }
    LRESULT DefaultProc(TForm&, UINT, WPARAM, LPARAM) override { return 0; }
    void StartTimer(TTimer& timer) override { posix::StartTimer(timer); }
    void StopTimer(TTimer& timer) override { posix::StopTimer(timer); }
};

}  // namespace plat::posix
