// What the Windows backend's tests share: one application object per test, a form that records
// the messages its window procedure sees, waiting for windows to show, and pixels read back from a
// window.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "support/WaitUntil.h"

namespace win32test {

inline HWND Hwnd(plat::WindowHandle handle) { return reinterpret_cast<HWND>(handle); }

// Each test gets a fresh application object (the program has exactly one).
class Win32Test : public ::testing::Test {
protected:
    void SetUp() override {
        application_ = std::make_unique<plat::TApplication>();
        application_->Initialize();
    }
    void TearDown() override {
        application_.reset();
        // Nothing a test left behind may end the next test's loops.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    // Handles messages until the window is shown and has nothing left to paint.
    static bool WaitUntilPainted(HWND window) {
        return testsupport::WaitUntil([window] { return IsWindowVisible(window) && !GetUpdateRect(window, nullptr, FALSE); },
                                      std::chrono::seconds(30));
    }

private:
    std::unique_ptr<plat::TApplication> application_;
};

struct Message {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// A form without a form description that keeps every message its window procedure gets.
class RecordingForm : public plat::TForm {
public:
    explicit RecordingForm(plat::TComponent* owner = nullptr) : plat::TForm(owner, nullptr) {}
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        seen.push_back({msg, wParam, lParam});
        return plat::TForm::WndProc(msg, wParam, lParam);
    }
    int Count(UINT msg) const {
        int n = 0;
        for (const Message& m : seen) n += m.msg == msg;
        return n;
    }
    std::vector<Message> seen;
};

struct Rgb {
    int r, g, b;
};

// The colour at client position (x, y) of a window, as the window shows it.
inline Rgb PixelAt(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

inline bool Near(const Rgb& a, const Rgb& b, int tolerance = 24) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string Describe(const Rgb& c) {
    return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

inline std::wstring WindowText(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

}  // namespace win32test
