// The windowing services the program calls directly, named as on Win32.
#pragma once

#include "platform/contract/WinTypes.h"

namespace plat {

// The cursor display counter: the cursor shows while the count is 0 or more.
int ShowCursor(bool show);

// A modal message box owned by `owner` (0: no owner); returns the button pressed (IDOK).
int MessageBox(WindowHandle owner, const AnsiString& text, const AnsiString& caption, unsigned flags);

// Window styles and re-parenting; foreign windows included. Reading a window that does not exist
// gives 0 (GetWindowRect: false).
long GetWindowLong(WindowHandle window, int index);
long SetWindowLong(WindowHandle window, int index, long value);
WindowHandle SetParent(WindowHandle child, WindowHandle newParent);
// The window a child window lies in (0 when there is none or the window does not exist), and the
// desktop's own window (X11: the root), which a window drawn on the desktop itself lies in.
WindowHandle GetParent(WindowHandle window);
WindowHandle GetDesktopWindow();
bool GetWindowRect(WindowHandle window, RECT* rect);
bool IsWindow(WindowHandle window);

void PostQuitMessage(int exitCode);

int ScreenWidth();
int ScreenHeight();

}  // namespace plat
