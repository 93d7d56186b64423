// Opens and closes the saver and preview windows many times in one process, as a host that starts
// previews all day would, under LeakSanitizer: nothing of ours may leak, and the cursor display
// count must end where it started. Exits non-zero on a fault (LeakSanitizer reports leaks itself).
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstdlib>

#include "platform/forms/Application.h"
#include "platform/system/ProgramName.h"
#include "platform/contract/Windowing.h"
#include "preview/fPodglad.h"
#include "resources/Product.h"
#include "saver/fOknoWygaszacza.h"
#include "support/WaitUntil.h"

namespace {

// Whether a window is on the screen, seen through another connection.
bool Shown(Display* display, Window window) {
    XWindowAttributes attributes{};
    return window && XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// Mesa's GL driver leaves a few allocations of its own (a fixed 240 bytes, however many cycles)
// to its module's globals, which go when the module is unloaded: as the application closes the
// backend, the last display goes and takes the driver with it. The modules loaded now stay to the
// end, so LeakSanitizer sees what they hold and reports what nobody holds, as the closed display's.
void KeepLoadedModules() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 100;
    plat::SetProgramName(LUMIKO_PRODUCT_NAME);
    plat::TApplication application;
    application.Title = LUMIKO_PRODUCT_TITLE;
    application.Initialize();
    const int cursorAtStart = plat::ShowCursor(true) - 1;
    plat::ShowCursor(false);

    // A host window for the previews, on a connection of our own.
    Display* host = XOpenDisplay(nullptr);
    Window area = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 152, 112, 0, 0, 0);
    XMapWindow(host, area);
    XSync(host, False);

    using namespace std::chrono_literals;
    for (int i = 0; i < cycles; ++i) {
        // Each window is shown, and painted by the loop, before it goes.
        auto* saver = new TForm1(nullptr);
        saver->Construct();
        saver->Show();
        if (!testsupport::WaitUntil([&] { return Shown(host, saver->Handle()); }, 60s)) {
            std::fprintf(stderr, "cycle %d: the saver window never showed\n", i);
            return 1;
        }
        saver->RenderFrame();
        saver->Timer1Timer(saver->Timer1);
        plat::TCloseAction action = plat::caHide;
        saver->FormClose(saver, action);
        saver->Destroy();
        delete saver;

        auto* preview = new TForm3(nullptr);
        preview->Construct();
        preview->EmbedInPreview(area);
        preview->Show();
        if (!testsupport::WaitUntil([&] { return Shown(host, preview->Handle()); }, 60s)) {
            std::fprintf(stderr, "cycle %d: the preview never showed in its host\n", i);
            return 1;
        }
        application.ProcessMessages();
        preview->Destroy();
        delete preview;
        application.ProcessMessages();
    }

    const int cursorAtEnd = plat::ShowCursor(true) - 1;
    plat::ShowCursor(false);
    XDestroyWindow(host, area);
    XCloseDisplay(host);
    std::printf("%d cycles; cursor display count %d at start, %d at the end\n", cycles, cursorAtStart, cursorAtEnd);
    KeepLoadedModules();  // the application, going now, closes the backend
    return cursorAtEnd == cursorAtStart ? 0 : 1;
}
