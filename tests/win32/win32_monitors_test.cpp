// Monitors on Windows: the saver's full-screen window covering the virtual screen, and
// WM_DISPLAYCHANGE putting it back over the whole desktop. The layout of views over the monitors
// is tested with tables of rectangles in MonitorLayout.*, which runs here too; the monitors
// and the desktop the system reports, by the real Lumiko.scr on two monitors under Wine
// (scripts/test-windows.sh: the window covers both, a cube centred on each).
#include <string>

#include "Win32TestSupport.h"
#include "platform/system/Monitors.h"

namespace {

using win32test::Hwnd;
using win32test::RecordingForm;

class Win32Monitors : public win32test::Win32Test {};

std::string Text(const RECT& r) {
    return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "}";
}

TEST_F(Win32Monitors, TheFullScreenWindowCoversTheVirtualScreenAndFollowsADisplayChange) {
    RecordingForm form;
    form.Construct();
    form.SetWindowState(plat::wsMaximized);
    form.SetBorderStyle(plat::bsNone);
    form.Show();
    HWND window = Hwnd(form.Handle());
    ASSERT_TRUE(WaitUntilPainted(window));
    const RECT desktop = plat::DesktopRect();
    RECT outer{};
    GetWindowRect(window, &outer);
    EXPECT_TRUE(EqualRect(&outer, &desktop)) << Text(outer);

    // Somewhere else, as after a change of the monitors; the system then says the display changed.
    SetWindowPos(window, nullptr, 10, 20, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(window, &outer);
    ASSERT_EQ(outer.right - outer.left, 300);
    SendMessageW(window, WM_DISPLAYCHANGE, 32, MAKELPARAM(desktop.right - desktop.left, desktop.bottom - desktop.top));
    GetWindowRect(window, &outer);
    EXPECT_TRUE(EqualRect(&outer, &desktop)) << Text(outer);
    EXPECT_EQ(form.Left(), desktop.left);
    EXPECT_EQ(form.ClientWidth(), desktop.right - desktop.left);
    EXPECT_EQ(form.Count(WM_DISPLAYCHANGE), 1);
}

}  // namespace
