// The end of the X11 backend: the application's going closes the X connection, and every
// connection the backend opened with it; what still calls in afterwards does nothing, and a new
// application opens the backend again. Each case runs in a fresh program of its own.
#include <gtest/gtest.h>  // before Xlib, whose macros clash with its names

#include <X11/Xlib.h>
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/forms/Application.h"
#include "platform/forms/Timer.h"
#include "platform/contract/Windowing.h"
#include "platform/system/ProgramName.h"
#include "resources/Product.h"
#include "saver/fOknoWygaszacza.h"
#include "support/SaverSupport.h"
#include "support/TestSupport.h"

namespace {

using namespace std::chrono_literals;

// The process's open sockets: its connections to the X server among them.
int OpenSockets() {
    int sockets = 0;
    DIR* fds = opendir("/proc/self/fd");
    if (!fds) return -1;
    while (dirent* entry = readdir(fds)) {
        char target[64] = {};
        const std::string path = std::string("/proc/self/fd/") + entry->d_name;
        if (readlink(path.c_str(), target, sizeof target - 1) > 0 && std::string(target).rfind("socket:", 0) == 0)
            ++sockets;
    }
    closedir(fds);
    return sockets;
}

bool IsWindowOnServer(Window window) {
    XWindowAttributes attributes{};
    Display* other = testsupport::TestDisplay();
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const bool there = XGetWindowAttributes(other, window, &attributes);
    XSetErrorHandler(nullptr);
    return there;
}

// Fails the program (exit 1) with `what` unless `ok`.
void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

// An application that shows the full-screen saver (which also watches for other clients' grabs on
// a connection of its own), runs a timer, and goes; then the calls a form or a timer freed late
// would make; twice over, the second time on a backend opened anew.
void ShowTheSaverCloseAndOpenAgain() {
    plat::SetProgramName(LUMIKO_PRODUCT_NAME);
    testsupport::TestDisplay();  // the test's own connection, open before counting
    const int socketsBefore = OpenSockets();
    for (int round = 0; round < 2; ++round) {
        auto* application = new plat::TApplication;
        application->Title = LUMIKO_PRODUCT_TITLE;
        application->Initialize();
        const Window hidden = static_cast<Window>(application->Handle());
        plat::ShowCursor(false);
        auto* saver = new TForm1(nullptr);
        saver->Construct();
        saver->Show();
        Require(testsupport::WaitUntil([&] { return testsupport::ShownAndPainted(saver); }, 30s),
                "the saver never showed");
        Require(hidden && IsWindowOnServer(hidden), "no application window");
        saver->RenderFrame();
        auto* late = new plat::TTimer(nullptr);
        late->SetInterval(10);
        late->OnTimer = [](plat::TObject*) {};

        delete application;  // the saver goes with it, then the backend closes
        Require(OpenSockets() == socketsBefore, "a connection to the X server is still open");
        Require(!IsWindowOnServer(hidden), "the application's window is still on the server");
        Require(plat::GetDesktopWindow() == 0, "a closed backend still answers with the desktop");
        Require(plat::ShowCursor(true) == 0, "a closed backend still counts the cursor");
        delete late;
    }
    std::exit(0);
}

TEST(X11Close, TheApplicationsEndClosesEveryConnectionAndANewApplicationOpensAgain) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh program: no application yet
    EXPECT_EXIT(ShowTheSaverCloseAndOpenAgain(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
