// Message boxes: the system's box with Polish texts intact, modal, with timers still ticking.
#include "Win32TestSupport.h"
#include "platform/forms/Timer.h"
#include "platform/contract/Windowing.h"

namespace {

class Win32MessageBox : public win32test::Win32Test {};

// The box's static text control has this id in the system's message box template.
const int kMessageTextId = 0xFFFF;
// A box not found by its caption within this many 20 ms ticks (half a minute) is closed anyway, so
// that a caption in the wrong code page fails its test instead of holding the run open.
const int kTicksBeforeGivingUp = 1500;

BOOL CALLBACK CloseIfBox(HWND window, LPARAM) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (std::wstring(className) == L"#32770") PostMessageW(window, WM_COMMAND, IDOK, 0);
    return TRUE;
}
// Closes every message box this thread has open, whatever its caption.
void CloseThisThreadsBoxes() { EnumThreadWindows(GetCurrentThreadId(), CloseIfBox, 0); }

TEST_F(Win32MessageBox, ShowsPolishTextsAndKeepsTimersTicking) {
    const plat::AnsiString caption = "Wygaszacz \xB3\xB9ki";                // ł ą
    const plat::AnsiString text = "Zesp\xF3\xB3 Lumiko\n\xA9 2006 \x8C\x8F\xAF";  // ó ł, © Ś Ź Ż
    const std::wstring wideCaption = L"Wygaszacz \u0142\u0105ki";
    const std::wstring wideText = L"Zesp\u00F3\u0142 Lumiko\n\u00A9 2006 \u015A\u0179\u017B";

    plat::TTimer timer(nullptr);
    timer.SetInterval(20);
    int ticks = 0;
    std::wstring shownText;
    bool foundBox = false;
    timer.OnTimer = [&](plat::TObject*) {
        ++ticks;
        HWND box = FindWindowW(L"#32770", wideCaption.c_str());
        if (!box && ticks >= kTicksBeforeGivingUp) CloseThisThreadsBoxes();
        if (!box || ticks < 5) return;  // a few ticks inside the box's own loop first
        foundBox = true;
        wchar_t buffer[256] = {};
        GetDlgItemTextW(box, kMessageTextId, buffer, 256);
        shownText = buffer;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    };
    const int result = plat::MessageBox(0, text, caption, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(foundBox);
    EXPECT_GE(ticks, 5);
    // The box may show line breaks as \r\n.
    std::wstring normalised;
    for (wchar_t c : shownText)
        if (c != L'\r') normalised += c;
    EXPECT_EQ(normalised, wideText);
}

TEST_F(Win32MessageBox, OwnedBoxDisablesItsOwnerWhileOpen) {
    win32test::RecordingForm form;
    form.Construct();
    form.Show();
    HWND owner = win32test::Hwnd(form.Handle());
    plat::TTimer timer(nullptr);
    timer.SetInterval(20);
    bool ownerDisabled = false;
    int ticks = 0;
    timer.OnTimer = [&](plat::TObject*) {
        HWND box = FindWindowW(L"#32770", L"Lumiko");
        if (!box && ++ticks >= kTicksBeforeGivingUp) CloseThisThreadsBoxes();
        if (!box) return;
        ownerDisabled = !IsWindowEnabled(owner);
        EXPECT_EQ(GetWindow(box, GW_OWNER), owner);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    };
    plat::MessageBox(form.Handle(), "O programie", "Lumiko", MB_OK);
    EXPECT_TRUE(ownerDisabled) << "no box captioned Lumiko found";
    EXPECT_TRUE(IsWindowEnabled(owner));
}

}  // namespace
