// Forms as Win32 windows: the window procedure and the system's default one, frames, geometry,
// full screen, captions and paints. A window destroyed by someone else is the backend contract's
// case, and a preview destroyed with its host win32_paint_test's.
#include <tuple>

#include "Win32TestSupport.h"
#include "platform/contract/Windowing.h"

namespace {

using win32test::Hwnd;
using win32test::RecordingForm;

class Win32Form : public win32test::Win32Test {};

TEST_F(Win32Form, MessagesReachTheWindowProcedureAndWhatItLeavesGoesToTheSystem) {
    RecordingForm form;
    form.Construct();
    HWND window = Hwnd(form.Handle());
    ASSERT_TRUE(IsWindow(window));

    SendMessageW(window, WM_KEYDOWN, VK_F1, 0x003B0001);
    ASSERT_EQ(form.Count(WM_KEYDOWN), 1);
    for (const auto& m : form.seen)
        if (m.msg == WM_KEYDOWN) {
            EXPECT_EQ(m.wParam, WPARAM(VK_F1));
            EXPECT_EQ(m.lParam, LPARAM(0x003B0001));
        }

    // Only the system's default procedure sets and reads a window's text.
    const int textsBefore = form.Count(WM_SETTEXT);
    SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Za\u017C\u00F3\u0142\u0107"));
    EXPECT_EQ(form.Count(WM_SETTEXT), textsBefore + 1);
    EXPECT_EQ(win32test::WindowText(window), L"Za\u017C\u00F3\u0142\u0107");
    EXPECT_EQ(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0), 6);
}

TEST_F(Win32Form, CloseRequestRunsTheHandlerAndKeepsTheWindow) {
    RecordingForm form;
    form.Construct();
    int closes = 0;
    form.OnClose = [&](plat::TObject*, plat::TCloseAction& action) {
        ++closes;
        action = plat::caHide;
    };
    form.Show();
    HWND window = Hwnd(form.Handle());
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(IsWindow(window)) << "the system's default would have destroyed it";
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_FALSE(form.Visible());
}

TEST_F(Win32Form, CaptionIsWindows1250ConvertedToUtf16) {
    RecordingForm form;
    form.Construct();
    form.SetCaption("Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1");
    EXPECT_EQ(win32test::WindowText(Hwnd(form.Handle())),
              L"Za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105 ja\u017A\u0144");
}

// Border style and icons give the window style; the client area keeps the form's size whatever
// frame surrounds it.
TEST_F(Win32Form, FramesFollowTheBorderStyleAndKeepTheClientSize) {
    struct Case {
        plat::TBorderStyle style;
        plat::TBorderIcons icons;
        DWORD wanted, unwanted, wantedEx;
    };
    const Case cases[] = {
        {plat::bsNone, plat::biSystemMenu, WS_POPUP, WS_CAPTION | WS_THICKFRAME | WS_SYSMENU, 0},
        {plat::bsSingle, plat::biSystemMenu | plat::biMinimize, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
         WS_THICKFRAME | WS_MAXIMIZEBOX | WS_POPUP, 0},
        {plat::bsSizeable, plat::biSystemMenu | plat::biMinimize | plat::biMaximize,
         WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, WS_POPUP, 0},
        {plat::bsDialog, plat::biSystemMenu | plat::biMinimize, WS_CAPTION | WS_SYSMENU,
         WS_THICKFRAME | WS_MINIMIZEBOX, WS_EX_DLGMODALFRAME},
        {plat::bsSingle, 0, WS_CAPTION, WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "border style " << c.style << ", icons " << c.icons);
        RecordingForm form;
        form.Construct();
        form.Handle();
        form.SetBorderStyle(c.style);  // on an existing window: the style changes in place
        form.SetBorderIcons(c.icons);
        form.SetBounds(30, 40, 300, 200);
        HWND window = Hwnd(form.Handle());
        const DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
        EXPECT_EQ(style & c.wanted, c.wanted);
        EXPECT_EQ(style & c.unwanted, 0u);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)) & c.wantedEx, c.wantedEx);
        RECT client{};
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, 300);
        EXPECT_EQ(client.bottom, 200);
        EXPECT_EQ(form.ClientWidth(), 300);
        EXPECT_EQ(form.ClientHeight(), 200);
        RECT outer{};
        GetWindowRect(window, &outer);
        EXPECT_EQ(outer.left, 30);
        EXPECT_EQ(outer.top, 40);
    }
}

TEST_F(Win32Form, StayOnTopComesAndGoes) {
    RecordingForm form;
    form.SetFormStyle(plat::fsStayOnTop);  // before the window exists: it is made topmost
    form.Construct();
    HWND window = Hwnd(form.Handle());
    EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    form.SetFormStyle(plat::fsNormal);
    EXPECT_FALSE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

// The saver's window: maximised and borderless covers the whole screen, hidden or shown, even
// where the maximise request alone is not honoured (Wine without a window manager).
TEST_F(Win32Form, MaximisedBorderlessWindowCoversTheScreen) {
    RecordingForm form;
    form.Construct();
    form.SetWindowState(plat::wsMaximized);
    form.SetBorderStyle(plat::bsNone);
    HWND window = Hwnd(form.Handle());
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        if (shown) {
            form.Show();
            EXPECT_TRUE(WaitUntilPainted(window));
        }
        RECT outer{};
        GetWindowRect(window, &outer);
        EXPECT_EQ(outer.left, 0);
        EXPECT_EQ(outer.top, 0);
        EXPECT_EQ(outer.right, width);
        EXPECT_EQ(outer.bottom, height);
        EXPECT_EQ(form.ClientWidth(), width);
        EXPECT_EQ(form.ClientHeight(), height);
        EXPECT_EQ(plat::ScreenWidth(), width);
    }
    // The window procedure heard of the size once per change, packed as the system packs it.
    bool sawScreenSize = false;
    for (const auto& m : form.seen)
        if (m.msg == WM_SIZE && LOWORD(m.lParam) == width && HIWORD(m.lParam) == height) {
            sawScreenSize = true;
            EXPECT_EQ(m.wParam, WPARAM(SIZE_MAXIMIZED));
        }
    EXPECT_TRUE(sawScreenSize);
}

// The form's place and size follow its window moved or sized by someone else. (One WM_SIZE per
// size change and none for a move is the backend contract's case.)
TEST_F(Win32Form, MovesAndSizesFromOutsideReachTheForm) {
    RecordingForm form;
    form.SetBorderStyle(plat::bsNone);
    form.Construct();
    HWND window = Hwnd(form.Handle());
    SetWindowPos(window, nullptr, 70, 80, 150, 90, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(form.Left(), 70);
    EXPECT_EQ(form.Top(), 80);
    EXPECT_EQ(form.ClientWidth(), 150);
    EXPECT_EQ(form.ClientHeight(), 90);
    SetWindowPos(window, nullptr, 10, 20, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    EXPECT_EQ(form.Left(), 10);
    EXPECT_EQ(form.Top(), 20);
    EXPECT_EQ(form.ClientWidth(), 150);
}

TEST_F(Win32Form, PaintIsValidatedSoItComesOnce) {
    RecordingForm form;
    form.SetBounds(0, 0, 120, 80);
    form.Construct();
    form.Show();
    HWND window = Hwnd(form.Handle());
    ASSERT_TRUE(WaitUntilPainted(window));
    const int paints = form.Count(WM_PAINT);
    form.Invalidate();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return form.Count(WM_PAINT) > paints; }, std::chrono::seconds(30)));
    // An unvalidated window would get WM_PAINT again at the very next look at the queue.
    plat::Application->ProcessMessages();
    EXPECT_EQ(form.Count(WM_PAINT), paints + 1);
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
}

TEST_F(Win32Form, ForeignAndMissingWindowsReadAsNothing) {
    EXPECT_FALSE(plat::IsWindow(0));
    EXPECT_EQ(plat::GetWindowLong(0, GWL_STYLE), 0);
    RECT rect{1, 2, 3, 4};
    EXPECT_FALSE(plat::GetWindowRect(0, &rect));
    // The application's own window: hidden, top-level, and always the same one.
    const plat::WindowHandle app = plat::Application->Handle();
    ASSERT_TRUE(plat::IsWindow(app));
    EXPECT_EQ(plat::Application->Handle(), app);
    EXPECT_FALSE(IsWindowVisible(Hwnd(app)));
    EXPECT_EQ(GetWindowLongW(Hwnd(app), GWL_STYLE) & WS_CHILD, 0);
}

}  // namespace
