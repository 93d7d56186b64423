// The program's entry point on each system: its name and parameters first, then the start-up.
#include "app/Lumiko.h"
#include "platform/system/CommandLine.h"
#include "platform/system/ProgramName.h"
#include "resources/Product.h"

#ifdef _WIN32
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    plat::SetProgramName(LUMIKO_PRODUCT_NAME);
    plat::InitCommandLine(0, nullptr);
    return LumikoMain();
}
#else
#include <cstdio>
#include <string>

#include "app/HostMode.h"
#include "platform/contract/Backend.h"
#include "platform/posix/posix_process.h"

int main(int argc, char** argv) {
    plat::SetProgramName(LUMIKO_PRODUCT_NAME);
    // Before any connection or file is opened, and before the first call that can block (the
    // backend's probe and connection): closed standard streams, the signals, the watchdog.
    plat::posix::GuardProcess();
    plat::InitCommandLine(argc, argv);
    // Linux screen-saver hosts start their programs with switches of their own.
    const HostRequest host = HostRequestFrom(plat::ParamCount(), plat::ParamStr(1), plat::ParamStr(2));
    // Drawing into a window named by its id (a host's, a preview area's) takes X11, whatever else
    // could run here.
    const bool namesWindow = host.kind != HostRequest::kNone ||
                             (RunModeFrom(plat::ParamCount(), plat::ParamStr(1)) == "/p" && plat::ParamCount() >= 3);
    std::string problem;
    if (!plat::ChooseBackend(namesWindow, problem)) {
        std::fprintf(stderr, "%s: %s\n", plat::ProgramInstanceName().c_str(), problem.c_str());
        return 1;
    }
    if (host.kind != HostRequest::kNone) return RunHostMode(host);
    return LumikoMain();
}
#endif
