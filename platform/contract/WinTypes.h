// Win32-shaped basic types and message constants.
// On Windows they come from <windows.h>; elsewhere we define the same names with the same values,
// so the shared window procedure is written once against one message model.
#pragma once

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// <windows.h> maps these names to their -A or -W variants; the platform API uses them for its own
// functions, so they stay plain names (the Windows backend calls the -W variants by name).
#undef MessageBox
#undef CreateWindow
#undef GetWindowLong
#undef SetWindowLong
#undef FindResource
#undef GetFileVersionInfoSize
#undef GetFileVersionInfo
#undef VerQueryValue
#else
#include <cstdint>

typedef unsigned int UINT;
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef std::intptr_t LRESULT;
typedef unsigned short WORD;
typedef unsigned long DWORD;
typedef int BOOL;

#define LOWORD(l) ((WORD)(((std::uintptr_t)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((std::uintptr_t)(l)) >> 16) & 0xffff))
#define MAKELPARAM(lo, hi) ((LPARAM)(DWORD)(((WORD)(lo)) | (((DWORD)(WORD)(hi)) << 16)))
#define MAKEWPARAM(lo, hi) ((WPARAM)(DWORD)(((WORD)(lo)) | (((DWORD)(WORD)(hi)) << 16)))
#define GET_WHEEL_DELTA_WPARAM(w) ((short)HIWORD(w))

// Window messages (Win32 values).
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_STYLECHANGED 0x007D
#define WM_DISPLAYCHANGE 0x007E
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_TIMER 0x0113
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSEWHEEL 0x020A
#define WM_POWERBROADCAST 0x0218
#define WM_APP 0x8000

// wParam of WM_POWERBROADCAST: a power setting changed; lParam points to a POWERBROADCAST_SETTING.
#define PBT_POWERSETTINGCHANGE 0x8013

// Key-state flags carried in wParam of mouse messages.
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010
#define WHEEL_DELTA 120

// wParam of WM_SIZE.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// Virtual-key codes.
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_F1 0x70
#define VK_F10 0x79
#define VK_F12 0x7B

// Window styles.
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_POPUP 0x80000000L
#define WS_CAPTION 0x00C00000L
#define WS_SYSMENU 0x00080000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_EX_TOPMOST 0x00000008L
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)

// Message box flags and results.
#define MB_OK 0x00000000L
#define MB_ICONINFORMATION 0x00000040L
#define MB_ICONERROR 0x00000010L
#define IDOK 1

// Pixel-format descriptor flags.
#define PFD_DOUBLEBUFFER 0x00000001
#define PFD_DRAW_TO_WINDOW 0x00000004
#define PFD_SUPPORT_OPENGL 0x00000020
#define PFD_TYPE_RGBA 0
#define PFD_MAIN_PLANE 0

// Same layout as Win32's PIXELFORMATDESCRIPTOR.
typedef struct tagPIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    unsigned char iPixelType;
    unsigned char cColorBits;
    unsigned char cRedBits, cRedShift, cGreenBits, cGreenShift, cBlueBits, cBlueShift;
    unsigned char cAlphaBits, cAlphaShift;
    unsigned char cAccumBits, cAccumRedBits, cAccumGreenBits, cAccumBlueBits, cAccumAlphaBits;
    unsigned char cDepthBits;
    unsigned char cStencilBits;
    unsigned char cAuxBuffers;
    unsigned char iLayerType;
    unsigned char bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
} PIXELFORMATDESCRIPTOR;

typedef struct tagRECT {
    long left, top, right, bottom;
} RECT;

typedef struct _GUID {
    std::uint32_t Data1;
    unsigned short Data2, Data3;
    unsigned char Data4[8];
} GUID;

// The setting that changed and its new value (DataLength bytes from Data).
typedef struct {
    GUID PowerSetting;
    DWORD DataLength;
    unsigned char Data[1];
} POWERBROADCAST_SETTING;
#endif

// The program's own message, on every system: a compositor that asks for frames (Wayland's frame
// callbacks) tells the window so with wParam 0 (its frames then wait for a slot), and that a slot
// opened with wParam 1.
#define WM_FRAMESLOT (WM_APP + 1)

#include <string>

namespace plat {

// 8-bit text in the Windows-1250 code page, as the program stores all its texts.
using AnsiString = std::string;

// 0x00BBGGRR, red in the lowest byte.
using TColor = std::uint32_t;

// A window as the platform names it: an HWND on Windows, an X window id on X11.
using WindowHandle = std::uintptr_t;

// Opaque drawing surface and OpenGL context handles (HDC / HGLRC on Windows).
using DeviceContext = void*;
using RenderContext = void*;

}  // namespace plat
