// OpenGL surfaces on Windows: the real WGL calls. The DC is the window's own (CS_OWNDC), so the
// pixel format and the context stay with it for the window's lifetime.
#include <set>
#include <string>

#include "platform/GlSurface.h"
#include "platform/win32/win32_display.h"

namespace plat {

namespace {

std::set<std::string> failNext;

bool ShouldFail(const char* step) { return failNext.erase(step) > 0; }

HDC AsHdc(DeviceContext dc) { return static_cast<HDC>(dc); }

}  // namespace

void FailNextForTesting(const char* step) { failNext.insert(step); }

DeviceContext GetDC(WindowHandle window) { return window ? ::GetDC(win32::AsHwnd(window)) : nullptr; }

int ReleaseDC(WindowHandle window, DeviceContext dc) { return ::ReleaseDC(win32::AsHwnd(window), AsHdc(dc)); }

int ChoosePixelFormat(DeviceContext dc, const PIXELFORMATDESCRIPTOR* descriptor) {
    if (ShouldFail("ChoosePixelFormat") || !dc || !descriptor) return 0;
    return ::ChoosePixelFormat(AsHdc(dc), descriptor);
}

bool SetPixelFormat(DeviceContext dc, int format, const PIXELFORMATDESCRIPTOR* descriptor) {
    if (ShouldFail("SetPixelFormat") || !dc) return false;
    if (!::SetPixelFormat(AsHdc(dc), format, descriptor)) return false;
    // From now on OpenGL paints the window: no background erase under it.
    if (TForm* form = win32::FormFor(WindowFromDC(AsHdc(dc)))) win32::NativeOf(form)->glSurface = true;
    return true;
}

RenderContext wglCreateContext(DeviceContext dc) {
    if (ShouldFail("wglCreateContext") || !dc) return nullptr;
    return ::wglCreateContext(AsHdc(dc));
}

bool wglMakeCurrent(DeviceContext dc, RenderContext rc) {
    if (rc && ShouldFail("wglMakeCurrent")) return false;
    return ::wglMakeCurrent(AsHdc(dc), static_cast<HGLRC>(rc)) != FALSE;
}

bool wglDeleteContext(RenderContext rc) { return rc && ::wglDeleteContext(static_cast<HGLRC>(rc)) != FALSE; }

bool SwapBuffers(DeviceContext dc) { return dc && ::SwapBuffers(AsHdc(dc)) != FALSE; }

}  // namespace plat
