#include "app/HostMode.h"

#include <cstdio>
#include <cstdlib>

#include "app/Lumiko.h"
#include "platform/forms/Application.h"
#include "platform/contract/Host.h"
#include "platform/system/ProgramName.h"
#include "platform/system/Text.h"
#include "saver/fOknoWygaszacza.h"

namespace {

int Refuse(const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", plat::ProgramInstanceName().c_str(), line.c_str());
    return 1;
}

// The window the request names, or 0 with the reason in `problem`.
plat::WindowHandle HostFor(const HostRequest& request, std::string& problem) {
    if (request.kind == HostRequest::kRoot) {
        const char* named = std::getenv("XSCREENSAVER_WINDOW");
        if (!named || !*named) {  // set empty counts as not set
            const plat::WindowHandle root = plat::RootWindowHandle();
            // A windowing system without other programs' windows has no root to draw on either.
            if (!root) problem = "-root: " + std::string(plat::HostProblem(0));
            return root;
        }
        const std::uint32_t id = ParseWindowId(named);
        if (!id) problem = std::string("XSCREENSAVER_WINDOW=\"") + named + "\" is not a window id";
        return id;
    }
    if (!request.idGiven) {
        problem = "-window-id needs a window id (decimal or 0x hex)";
        return 0;
    }
    const std::uint32_t id = ParseWindowId(request.id);
    if (!id) problem = "-window-id \"" + request.id + "\" is not a window id (decimal or 0x hex)";
    return id;
}

}  // namespace

int RunHostMode(const HostRequest& request) {
    plat::TApplication application;
    application.Title = ApplicationTitle();
    application.Initialize();
    if (application.Terminated()) return application.ExitCode();

    std::string problem;
    const plat::WindowHandle host = HostFor(request, problem);
    if (!host) return Refuse(problem);
    const plat::AnsiString unusable = plat::HostProblem(host);
    if (!unusable.empty()) {
        char id[32];
        std::snprintf(id, sizeof id, "0x%lX", static_cast<unsigned long>(host));
        return Refuse(std::string("window ") + id + ": " + unusable);
    }

    // A host that goes away from here on simply ends the saver.
    if (!plat::BeginHosting(host)) return 0;
    try {
        application.CreateForm(Form1);
        if (plat::ShowInHost(Form1)) application.Run();
    } catch (const plat::Exception& e) {
        return Refuse(plat::Cp1250ToUtf8(e.Message()));
    }
    return application.ExitCode();
}
