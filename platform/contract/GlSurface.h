// The OpenGL drawing surface of a window, named as on Win32/WGL: a device context, a pixel
// format chosen from a descriptor, a rendering context made current on it, and the buffer swap.
// On X11 the pixel format is a GLX visual and the context a GLXContext; on Wayland the device
// context is the form's window and every window shares the backend's one EGL context.
#pragma once

#include "platform/contract/WinTypes.h"

namespace plat {

// A view's place in a GL framebuffer, as glViewport takes it: x, y of its bottom-left corner from
// the framebuffer's bottom left, then its size.
struct GlViewport {
    int x = 0, y = 0, width = 0, height = 0;
};

// Where one view of a frame drawn as several (one per monitor) goes: `viewport` in the framebuffer
// now current; `clear` when that framebuffer was not drawn on yet this frame (its area is cleared
// before the view is drawn).
struct ViewTarget {
    GlViewport viewport;
    bool clear = false;
};

DeviceContext GetDC(WindowHandle window);
int ReleaseDC(WindowHandle window, DeviceContext dc);
int ChoosePixelFormat(DeviceContext dc, const PIXELFORMATDESCRIPTOR* descriptor);
bool SetPixelFormat(DeviceContext dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
RenderContext wglCreateContext(DeviceContext dc);
bool wglMakeCurrent(DeviceContext dc, RenderContext rc);
bool wglDeleteContext(RenderContext rc);
bool SwapBuffers(DeviceContext dc);
// Before each view of a frame drawn as several, `inWindow` being its viewport in the window's
// framebuffer. Where the system shows each monitor's part on a surface of its own (Wayland), that
// surface becomes current and the view's viewport is the one in it; elsewhere every view is drawn
// into the window's one framebuffer, where it is.
ViewTarget BeginView(DeviceContext dc, const GlViewport& inWindow);

}  // namespace plat
