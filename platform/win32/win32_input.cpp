// System messages to a form's window procedure: the one way Windows input reaches a form. Most
// messages pass as they come; DispatchFormMessage adds what the system expects around some of
// them. The cursor's display counter is the system's own.
#include "platform/win32/win32_backend.h"

namespace plat::win32 {

LRESULT DispatchFormMessage(TForm* form, HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    FormState& n = *NativeOf(form);
    switch (msg) {
        case WM_MOVE:
        case WM_SIZE:
            // The form's geometry follows the window; a size change reaches the window
            // procedure from there as WM_SIZE, once.
            ReportGeometry(*form);
            return 0;
        case WM_PAINT: {
            // BeginPaint/EndPaint validate the area: without them the system sends WM_PAINT forever.
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            n.paintDc = dc;
            LRESULT result = form->DispatchWindowMessage(WM_PAINT, wParam, lParam);
            n.paintDc = nullptr;
            EndPaint(window, &paint);
            return result;
        }
        case WM_CREATE:
            WatchDisplayPower(n, window);
            return form->DispatchWindowMessage(msg, wParam, lParam);
        case WM_NCDESTROY:
            ForgetDisplayPower(n);
            // Destroyed from outside (a host destroying its preview area destroys our child too),
            // after WM_DESTROY reached the window procedure: the form has no window any more.
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            n.window = nullptr;
            n.glSurface = false;
            return DefWindowProcW(window, msg, wParam, lParam);
        default:
            return form->DispatchWindowMessage(msg, wParam, lParam);
    }
}

LRESULT Win32Backend::DefaultProc(TForm& form, UINT msg, WPARAM wParam, LPARAM lParam) {
    FormState* n = NativeOf(&form);
    HWND window = n ? n->window : nullptr;
    if (!window) return 0;
    if (msg == WM_ERASEBKGND) {
        // An OpenGL window draws its whole area every frame: erasing first would only flicker.
        if (n->glSurface) return 1;
        RECT area;
        GetClientRect(window, &area);
        HBRUSH brush = CreateSolidBrush(Background(form));
        FillRect(reinterpret_cast<HDC>(wParam), &area, brush);
        DeleteObject(brush);
        return 1;
    }
    return DefWindowProcW(window, msg, wParam, lParam);
}

int Win32Backend::ShowCursor(bool show) { return ::ShowCursor(show ? TRUE : FALSE); }

}  // namespace plat::win32
