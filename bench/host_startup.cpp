// Start-up inside a host: this process does what `lumiko -window-id ID` does (application, the
// saver window inside the host, its message loop) for a screen-sized host window made on a
// connection of its own, and prints first_swap_ns when the first frame inside the host has
// reached the X server. bench_measure, which starts it, turns that into the time since the start.
#include <X11/Xlib.h>

#include "bench/saver_probe.h"
#include "platform/contract/Host.h"

int main() {
    Display* hostDisplay = XOpenDisplay(nullptr);
    if (!hostDisplay) return 1;
    const int screen = DefaultScreen(hostDisplay);
    const Window host = XCreateSimpleWindow(hostDisplay, RootWindow(hostDisplay, screen), 0, 0,
                                            DisplayWidth(hostDisplay, screen), DisplayHeight(hostDisplay, screen), 0,
                                            0, 0);
    XMapRaised(hostDisplay, host);
    XSync(hostDisplay, False);

    plat::TApplication application;
    bench::InitApplication(application);
    if (!plat::HostProblem(host).empty() || !plat::BeginHosting(host)) return 1;
    bench::TProbeSaver::reportFirstShownSwap = true;
    bench::TProbeSaver* form = nullptr;
    application.CreateForm(form);
    Form1 = form;
    if (plat::ShowInHost(form)) application.Run();
    return 0;
}
