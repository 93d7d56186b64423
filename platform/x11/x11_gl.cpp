// OpenGL surfaces on X11 through GLX. A "pixel format" is a GLX visual (its id is the format
// number); since an X window's visual is fixed when it is created, setting a format the window
// was not created with creates the window anew with that visual (during construction, before it
// is shown, so nobody sees it).
#include <GL/glx.h>

#include "platform/contract/GlSurface.h"
#include "platform/contract/TestHooks.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_pixel_format.h"

namespace plat {

namespace {

struct Surface {
    TForm* form;
};

Surface* AsSurface(DeviceContext dc) { return static_cast<Surface*>(dc); }

Window WindowOf(DeviceContext dc) {
    Surface* s = AsSurface(dc);
    return s && s->form && s->form->HandleAllocated() ? static_cast<Window>(s->form->Handle()) : 0;
}

XVisualInfo* VisualById(Display* d, VisualID id) {
    XVisualInfo pattern{};
    pattern.visualid = id;
    pattern.screen = x11::Screen();
    int count = 0;
    return XGetVisualInfo(d, VisualIDMask | VisualScreenMask, &pattern, &count);
}

}  // namespace

namespace x11 {

DeviceContext X11Backend::GetDC(WindowHandle window) {
    TForm* form = x11::FormFor(static_cast<Window>(window));
    if (!form) return nullptr;
    return new Surface{form};
}

int X11Backend::ReleaseDC(WindowHandle, DeviceContext dc) {
    delete AsSurface(dc);
    return 1;
}

int X11Backend::ChoosePixelFormat(DeviceContext dc, const PIXELFORMATDESCRIPTOR* pfd) {
    Display* d = x11::GetDisplay();
    if (TakeFailureForTesting("ChoosePixelFormat") || !d || !dc || !pfd) return 0;
    int errorBase = 0, eventBase = 0;
    if (!glXQueryExtension(d, &errorBase, &eventBase)) return 0;
    return static_cast<int>(x11::ChooseVisualFor(d, x11::Screen(), *pfd));
}

bool X11Backend::SetPixelFormat(DeviceContext dc, int format, const PIXELFORMATDESCRIPTOR*) {
    Display* d = x11::GetDisplay();
    Surface* s = AsSurface(dc);
    if (TakeFailureForTesting("SetPixelFormat") || !d || !s || format <= 0) return false;
    XVisualInfo* info = VisualById(d, static_cast<VisualID>(format));
    if (!info) return false;
    x11::FormState* n = x11::NativeOf(s->form);
    XWindowAttributes current{};
    // The window may be gone already (destroyed with its host): it then has no pixel format.
    if (!XGetWindowAttributes(d, WindowOf(dc), &current) || !current.visual) {
        XFree(info);
        return false;
    }
    bool same = current.visual->visualid == info->visualid;
    n->visual = info->visual;
    n->depth = info->depth;
    XFree(info);
    if (!same) s->form->RecreateHandle();
    return true;
}

RenderContext X11Backend::CreateContext(DeviceContext dc) {
    Display* d = x11::GetDisplay();
    Surface* s = AsSurface(dc);
    if (TakeFailureForTesting("wglCreateContext") || !d || !s) return nullptr;
    x11::FormState* n = x11::NativeOf(s->form);
    if (!n->visual) return nullptr;  // no pixel format was set
    XVisualInfo* info = VisualById(d, XVisualIDFromVisual(n->visual));
    if (!info) return nullptr;
    GLXContext context = nullptr;
    x11::TrapErrors([&] { context = glXCreateContext(d, info, nullptr, True); });
    XFree(info);
    return context;
}

bool X11Backend::MakeCurrent(DeviceContext dc, RenderContext rc) {
    Display* d = x11::GetDisplay();
    if (!d) return false;
    if (!rc) return glXMakeCurrent(d, None, nullptr);
    if (TakeFailureForTesting("wglMakeCurrent")) return false;
    Window window = WindowOf(dc);
    if (!window) return false;
    Bool ok = False;
    int error = x11::TrapErrors([&] { ok = glXMakeCurrent(d, window, static_cast<GLXContext>(rc)); });
    if (ok && !error) return true;
    x11::EndIfHostGone();  // the window went with its host: the program ends without a box
    return false;
}

bool X11Backend::DeleteContext(RenderContext rc) {
    Display* d = x11::GetDisplay();
    if (!d || !rc) return false;
    glXDestroyContext(d, static_cast<GLXContext>(rc));
    return true;
}

bool X11Backend::SwapBuffers(DeviceContext dc) {
    Display* d = x11::GetDisplay();
    Window window = WindowOf(dc);
    if (!d || !window || !glXGetCurrentContext()) return false;
    glXSwapBuffers(d, window);
    return true;
}

}  // namespace x11
}  // namespace plat
