// OpenGL surfaces on Windows: the real WGL calls. The DC is the window's own (CS_OWNDC), so the
// pixel format and the context stay with it for the window's lifetime.
#include "platform/contract/GlSurface.h"
#include "platform/contract/TestHooks.h"
#include "platform/win32/win32_backend.h"

namespace plat::win32 {

namespace {

HDC AsHdc(DeviceContext dc) { return static_cast<HDC>(dc); }

}  // namespace

DeviceContext Win32Backend::GetDC(WindowHandle window) { return window ? ::GetDC(AsHwnd(window)) : nullptr; }

int Win32Backend::ReleaseDC(WindowHandle window, DeviceContext dc) { return ::ReleaseDC(AsHwnd(window), AsHdc(dc)); }

int Win32Backend::ChoosePixelFormat(DeviceContext dc, const PIXELFORMATDESCRIPTOR* descriptor) {
    if (TakeFailureForTesting("ChoosePixelFormat") || !dc || !descriptor) return 0;
    return ::ChoosePixelFormat(AsHdc(dc), descriptor);
}

bool Win32Backend::SetPixelFormat(DeviceContext dc, int format, const PIXELFORMATDESCRIPTOR* descriptor) {
    if (TakeFailureForTesting("SetPixelFormat") || !dc) return false;
    if (!::SetPixelFormat(AsHdc(dc), format, descriptor)) return false;
    // From now on OpenGL paints the window: no background erase under it.
    if (TForm* form = state_ ? state_->FormFor(WindowFromDC(AsHdc(dc))) : nullptr) NativeOf(form)->glSurface = true;
    return true;
}

RenderContext Win32Backend::CreateContext(DeviceContext dc) {
    if (TakeFailureForTesting("wglCreateContext") || !dc) return nullptr;
    return ::wglCreateContext(AsHdc(dc));
}

bool Win32Backend::MakeCurrent(DeviceContext dc, RenderContext rc) {
    if (rc && TakeFailureForTesting("wglMakeCurrent")) return false;
    return ::wglMakeCurrent(AsHdc(dc), static_cast<HGLRC>(rc)) != FALSE;
}

bool Win32Backend::DeleteContext(RenderContext rc) { return rc && ::wglDeleteContext(static_cast<HGLRC>(rc)) != FALSE; }

bool Win32Backend::SwapBuffers(DeviceContext dc) { return dc && ::SwapBuffers(AsHdc(dc)) != FALSE; }

}  // namespace plat::win32
