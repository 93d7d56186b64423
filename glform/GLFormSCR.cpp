#include "glform/GLFormSCR.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "glform/PixelFormat.h"
#include "platform/forms/Application.h"
#include "platform/system/DisplayPower.h"
#include "platform/contract/GlSurface.h"
#include "platform/system/Monitors.h"
#include "platform/system/Text.h"
#include "platform/contract/Windowing.h"

using plat::AnsiString;
using plat::FloatToStr;

namespace {

// Texts in Windows-1250.
const char kPixelFormatFailed[] = "Nie uda\xB3o si\xEA ustali\xE6 formatu pikseli";
const char kContextFailed[] = "Nie uda\xB3o si\xEA pobra\xE6 uchwytu kontekstu grafiki";
const char kMakeCurrentFailed[] = "Inicjacja grafiki OpenGL nie powiod\xB3" "a si\xEA";

const double kColorScale = 0.00392156862745098;  // 1/255

AnsiString GlString(const GLubyte* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void ColorToGl(plat::TColor color, float rgb[3]) {
    rgb[0] = static_cast<float>((color & 0xFF) * kColorScale);
    rgb[1] = static_cast<float>(((color >> 8) & 0xFF) * kColorScale);
    rgb[2] = static_cast<float>(((color >> 16) & 0xFF) * kColorScale);
}

}  // namespace

TGLForm::TGLForm(plat::TComponent* owner, const char* formResource) : plat::TForm(owner, formResource) {}

void TGLForm::Create() {
    plat::TForm::Create();  // loads the derived window's form description

    FKolorTla = 0;
    FNatezenieSwiatlaOtoczenia = 1.0f;
    DownX = DownY = 0;
    Phi = Theta = 0;
    R = 10.0f;
    DragPhi = DragTheta = 0;
    CamX = CamY = 0;
    DragX = DragY = 0;
    LastX = LastY = 0;
    SpinPhi = SpinTheta = 0;
    FSwobodneObrotyMozliwe = true;
    FSzybkoscWygaszaniaObrotow = 0;
    FNieruchomyPokoj = false;
    FKolorNieruchomegoPokoju = 0x801919;
    FullScreen = IgnoreMouse = ShowDiagnostics = false;

    ToggleFullScreen();

    SpinTimer = new plat::TTimer(this);
    SpinTimer->SetEnabled(false);
    SpinTimer->SetInterval(kSpinInterval);
    SpinTimer->OnTimer = [this](plat::TObject* sender) { SpinTimerTimer(sender); };
    FrameTimer = new plat::TTimer(this);
    FrameTimer->SetEnabled(false);
    FrameTimer->OnTimer = [this](plat::TObject* sender) { FrameTimerTimer(sender); };

    SetBorderIcons(BorderIcons() & ~plat::biMaximize);

    DC = plat::GetDC(Handle());
    if (!ChoosePixelFormatFor(DC)) plat::ShowMessage(kPixelFormatFailed);
    RC = plat::wglCreateContext(DC);
    if (!RC) plat::ShowMessage(kContextFailed);
    if (!plat::wglMakeCurrent(DC, RC)) plat::ShowMessage(kMakeCurrentFailed);

    SetUpProjection();
    ReadRefreshRate();
    SetUpLighting();  // virtual: the derived window's lights are placed already here
    SetCaption("OpenGL " + GlString(glGetString(GL_VERSION)));
}

void TGLForm::Destroy() {
    plat::wglMakeCurrent(nullptr, nullptr);
    if (RC) plat::wglDeleteContext(RC);
    RC = nullptr;
    // A window destroyed from outside (with its host) is not created anew just to be let go.
    if (DC) plat::ReleaseDC(HandleAllocated() ? Handle() : plat::WindowHandle{}, DC);
    DC = nullptr;
    plat::PostQuitMessage(0);
    plat::TForm::Destroy();
}

bool TGLForm::ChoosePixelFormatFor(plat::DeviceContext dc) {
    const PIXELFORMATDESCRIPTOR pfd = GLFormPixelFormat();
    int format = plat::ChoosePixelFormat(dc, &pfd);
    if (format == 0) return false;
    return plat::SetPixelFormat(dc, format, &pfd);
}

void TGLForm::SetUpProjection() {
    // A zero-size client area (minimised, or a collapsed window) has no aspect ratio: keep the
    // last projection until the window has a size again.
    if (ClientWidth() <= 0 || ClientHeight() <= 0) return;
    // Full screen on the desktop itself covers every monitor: each gets a scene of its own. Any
    // other window is one scene, wherever it lies; so is a child inside another program's window
    // (a host's), whatever monitors lie under it: its place is not in desktop coordinates.
    const RECT client{Left(), Top(), Left() + ClientWidth(), Top() + ClientHeight()};
    Views = glform::LayOutViews(client, FullScreen && OnDesktop() ? plat::Monitors() : std::vector<RECT>{});
    ApplyView(Views.front());
    glMatrixMode(GL_MODELVIEW);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
}

bool TGLForm::OnDesktop() {
    // A top-level window, or a child of the desktop's own window (a picture on the X root). A form
    // without its window yet is not inside anything.
    if (!HandleAllocated()) return true;
    const plat::WindowHandle window = Handle();
    return !(plat::GetWindowLong(window, GWL_STYLE) & WS_CHILD) || plat::GetParent(window) == plat::GetDesktopWindow();
}

void TGLForm::ApplyView(const glform::View& view) {
    glViewport(view.x, view.y, view.width, view.height);
    glMatrixMode(GL_PROJECTION);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glLoadIdentity();
    glFrustum(-kFrustumHalfWidth, kFrustumHalfWidth, -kFrustumHalfWidth * view.aspect, kFrustumHalfWidth * view.aspect,
              kNearPlane, kFarPlane);
}

void TGLForm::ToggleFullScreen() {
    FullScreen = !FullScreen;
    if (FullScreen) {
        SetWindowState(plat::wsMaximized);
        SetBorderStyle(plat::bsNone);
    } else {
        SetWindowState(plat::wsNormal);
        SetBorderStyle(plat::bsSingle);
    }
    SetUpProjection();
    IgnoreMouse = true;
}

void TGLForm::RenderFrame() {
    const double now = NowMs();
    // With the displays asleep nothing is drawn anyway: the system is not asked about the window.
    if (Pacer.DisplaysOn()) Pacer.SetInSight(!OutOfSight());
    switch (Pacer.Ask(now)) {
        case plat::TFramePacer::Decision::Draw:
            FrameTimer->SetEnabled(false);
            DrawFrame();
            Pacer.Drawn(now);
            break;
        case plat::TFramePacer::Decision::Later:
            // Paced by the compositor: its next frame callback draws it (WM_FRAMESLOT).
            if (Pacer.WaitsForSlots()) {
                FrameTimer->SetEnabled(false);
                break;
            }
            if (!FrameTimer->Enabled()) {
                FrameTimer->SetInterval(static_cast<unsigned>(std::max(1.0, std::ceil(Pacer.DueAt() - now))));
                FrameTimer->SetEnabled(true);
            }
            break;
        case plat::TFramePacer::Decision::Hold:
            // Drawn when someone can see it again: on the paint that showing brings, or when the
            // displays wake (WM_POWERBROADCAST).
            FrameTimer->SetEnabled(false);
            break;
    }
}

void TGLForm::FrameTimerTimer(plat::TObject*) {
    FrameTimer->SetEnabled(false);  // once
    if (Pacer.Pending()) RenderFrame();
}

void TGLForm::ReadRefreshRate() {
    if (HandleAllocated()) Pacer.SetRefreshHz(plat::RefreshRate(Handle()));
}

void TGLForm::DrawFrame() {
    ++FramesDrawn;
    float clear[3];
    ColorToGl(FKolorTla, clear);
    glClearColor(clear[0], clear[1], clear[2], 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // One scene per view, all from the same state. A single view keeps the projection that
    // SetUpProjection set; several take turns.
    const std::size_t views = Views.empty() ? 1 : Views.size();
    for (std::size_t i = 0; i < views; ++i) {
        if (views > 1) {
            glform::View view = Views[i];
            // Where the system gives each monitor a surface of its own, the view goes into that.
            const plat::ViewTarget target = plat::BeginView(DC, {view.x, view.y, view.width, view.height});
            view.x = target.viewport.x;
            view.y = target.viewport.y;
            view.width = target.viewport.width;
            view.height = target.viewport.height;
            ApplyView(view);
            glMatrixMode(GL_MODELVIEW);
            // Monitors that overlap: this one shows its own scene whole. A surface not drawn on yet
            // this frame starts cleared, as the one framebuffer did.
            if (view.clearFirst || target.clear) {
                glScissor(view.x, view.y, view.width, view.height);
                glEnable(GL_SCISSOR_TEST);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                glDisable(GL_SCISSOR_TEST);
            }
        }
        glLoadIdentity();
        if (FNieruchomyPokoj) DrawRoom(kRoomHalfSize, kRoomDepth);
        SetUpLights();  // light positions in eye coordinates
        gluLookAt(0, 0, R, 0, 0, 0, 0, 1, 0);
        glTranslatef(CamX + DragX, CamY + DragY, 0);
        glRotatef(Phi + DragPhi, 0, 1, 0);
        glRotatef(Theta + DragTheta, 1, 0, 0);
        DrawScene();
    }
    glFlush();
    plat::SwapBuffers(DC);
}

void TGLForm::DrawRoom(float a, float d) {
    glDisable(GL_TEXTURE_2D);
    float rgb[3];
    ColorToGl(FKolorNieruchomegoPokoju, rgb);
    glColor3f(rgb[0], rgb[1], rgb[2]);
    glBegin(GL_QUADS);
    // back
    glNormal3f(0, 0, 1);
    glVertex3f(-a, -a, -d);
    glVertex3f(-a, a, -d);
    glVertex3f(a, a, -d);
    glVertex3f(a, -a, -d);
    // left
    glNormal3f(1, 0, 0);
    glVertex3f(-a, -a, -d);
    glVertex3f(-a, a, -d);
    glVertex3f(-a, a, 0);
    glVertex3f(-a, -a, 0);
    // right
    glNormal3f(-1, 0, 0);
    glVertex3f(a, -a, -d);
    glVertex3f(a, a, -d);
    glVertex3f(a, a, 0);
    glVertex3f(a, -a, 0);
    // ceiling
    glNormal3f(0, -1, 0);
    glVertex3f(-a, a, -d);
    glVertex3f(a, a, -d);
    glVertex3f(a, a, 0);
    glVertex3f(-a, a, 0);
    // floor
    glNormal3f(0, 1, 0);
    glVertex3f(-a, -a, -d);
    glVertex3f(a, -a, -d);
    glVertex3f(a, -a, 0);
    glVertex3f(-a, -a, 0);
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

void TGLForm::SetUpLighting() {
    const float level = FNatezenieSwiatlaOtoczenia;
    const GLfloat ambient[4] = {level, level, level, 1.0f};
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glEnable(GL_AUTO_NORMAL);
    SetUpLights();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const GLfloat fogColor[4] = {1, 1, 1, 1};
    glFogfv(GL_FOG_COLOR, fogColor);
    glFogf(GL_FOG_START, 0);
    glFogf(GL_FOG_END, kFogEnd);
    glFogf(GL_FOG_MODE, static_cast<GLfloat>(GL_LINEAR));
}

void TGLForm::SetNatezenieSwiatlaOtoczenia(float value) {
    if (!(value >= 0)) value = 0;  // NaN included
    if (value > 1) value = 1;
    FNatezenieSwiatlaOtoczenia = value;
    if (ShowDiagnostics)
        SetCaption("Natezenie oswietlenia otoczenia: " +
                   plat::IntToStr(static_cast<long long>(std::trunc(static_cast<double>(value) * 100))) + "%");
    SetUpLighting();
    RenderFrame();
}

void TGLForm::SetKolorNieruchomegoPokoju(plat::TColor value) {
    FKolorNieruchomegoPokoju = value;
    RenderFrame();
}

void TGLForm::StartSpin(float speedPhi, float speedTheta) {
    SpinPhi = speedPhi;
    SpinTheta = speedTheta;
    SpinTimer->SetEnabled(true);
}

void TGLForm::SpinTimerTimer(plat::TObject*) {
    const double interval = SpinTimer->Interval();
    Phi = AdvanceAngle(Phi, interval * SpinPhi * kSpinStepFactor);
    Theta = AdvanceAngle(Theta, interval * SpinTheta * kSpinStepFactor);
    RenderFrame();

    FSzybkoscWygaszaniaObrotow = std::fabs(FSzybkoscWygaszaniaObrotow);
    const float damping = FSzybkoscWygaszaniaObrotow;
    if (damping > 0) {
        float stepPhi = static_cast<float>(Sign(SpinPhi) * static_cast<double>(damping) * interval * kSpinStepFactor);
        float stepTheta = static_cast<float>(Sign(SpinTheta) * static_cast<double>(damping) * interval * kSpinStepFactor);
        if (std::fabs(SpinPhi) < std::fabs(stepPhi)) stepPhi = SpinPhi;  // a speed never changes sign
        if (std::fabs(SpinTheta) < std::fabs(stepTheta)) stepTheta = SpinTheta;
        SpinPhi -= stepPhi;
        SpinTheta -= stepTheta;
        if (std::fabs(SpinPhi) < kSpinStopThreshold && std::fabs(SpinTheta) < kSpinStopThreshold)
            SpinTimer->SetEnabled(false);
    }
    if (ShowDiagnostics)
        SetCaption("Szybkosc obrotow: Phi=" + FloatToStr(SpinPhi) + ", Theta=" + FloatToStr(SpinTheta));
}

float TGLForm::AdvanceAngle(float angle, double step) {
    // Kept within [0, 360): the same rotation, and single precision keeps its resolution. An angle
    // left to grow would stop turning after a few days: past 2^24, adding 1 degree changes nothing.
    double next = std::fmod(static_cast<double>(angle) + step, 360.0);
    if (next < 0) next += 360.0;
    float rounded = static_cast<float>(next);
    return rounded >= 360.0f ? 0.0f : rounded;
}

void TGLForm::ShowAbout() {
    AnsiString text = About.Title + " " + About.Author + "\n\n" + "OpenGL, wersja " +
                      GlString(glGetString(GL_VERSION)) + "\n" + "GLU, wersja " +
                      GlString(gluGetString(GLU_VERSION)) + "\n\n" + "e-mail: " + About.Email + "\n" + About.Web;
    plat::ShowCursor(true);
    plat::MessageBox(Handle(), text, About.Caption, MB_OK | MB_ICONINFORMATION);
    plat::ShowCursor(false);
}

LRESULT TGLForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = plat::TForm::WndProc(msg, wParam, lParam);
    switch (msg) {
        case WM_SIZE:
            SetUpProjection();
            ReadRefreshRate();  // perhaps on other monitors now
            break;
        case WM_PAINT:
            RenderFrame();
            break;
        case WM_STYLECHANGED:
            // Becoming a child of a host, or ceasing to be one, changes the views, not the size.
            SetUpProjection();
            break;
        case WM_DISPLAYCHANGE:
            // Monitors may change while the window keeps its size: lay the views out again.
            SetUpProjection();
            Invalidate();
            ReadRefreshRate();
            break;
        case WM_POWERBROADCAST: {
            plat::TDisplayState state;
            if (plat::ReadDisplayState(msg, wParam, lParam, state)) {
                Pacer.SetDisplaysOn(state != plat::dsOff);
                if (state != plat::dsOff && Pacer.Pending()) RenderFrame();  // the latest state, at once
            }
            break;
        }
        case WM_FRAMESLOT:
            // A compositor that asks for frames: from wParam 0 on, frames wait for its callbacks;
            // each callback (wParam 1) opens a slot for the pending frame.
            if (wParam == 0) {
                Pacer.WaitForSlots(true);
            } else {
                Pacer.SlotOpened();
                if (Pacer.Pending()) RenderFrame();
            }
            break;
        case WM_KEYDOWN:
            if (wParam == VK_F1)
                ShowAbout();
            else
                Close();
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            MousePress(lParam);
            break;
        case WM_MOUSEMOVE:
            MouseDrag(wParam, lParam);
            break;
        case WM_LBUTTONUP:
            LeftRelease();
            break;
        case WM_RBUTTONUP:
            RightRelease();
            break;
        case WM_MOUSEWHEEL:
            Wheel(wParam);
            break;
        default:
            break;
    }
    return result;
}

void TGLForm::MousePress(LPARAM lParam) {
    plat::ShowCursor(true);
    DownX = LastX = LOWORD(lParam);
    DownY = LastY = HIWORD(lParam);
    SpinPhi = 0;
    SpinTheta = 0;
    SpinTimer->SetEnabled(false);
}

void TGLForm::MouseDrag(WPARAM keys, LPARAM lParam) {
    if (IgnoreMouse) return;
    int x = LOWORD(lParam);
    int y = HIWORD(lParam);
    // Left of or above the window the 16-bit position has wrapped: 65535 is -1. The window's own
    // size tells them apart: in full screen it spans every monitor, wider than any one of them.
    if (x > ClientWidth()) x -= 65536;
    if (y > ClientHeight()) y -= 65536;
    const int dx = x - DownX;
    const int dy = y - DownY;
    if (keys == MK_LBUTTON) {
        DragPhi = static_cast<float>(dx / kPixelsPerDegree);
        DragTheta = static_cast<float>(dy / kPixelsPerDegree);
        if (ShowDiagnostics)
            SetCaption("Kamera: R=" + FloatToStr(R) + ", Phi=" + FloatToStr(static_cast<double>(Phi) + DragPhi) +
                       ", Theta=" + FloatToStr(static_cast<double>(Theta) + DragTheta));
        SpinPhi = static_cast<float>(x - LastX);
        SpinTheta = static_cast<float>(y - LastY);
        LastX = x;
        LastY = y;
        RenderFrame();
    }
    if (keys == MK_RBUTTON) {
        DragX = static_cast<float>(dx / kPixelsPerUnit);
        DragY = static_cast<float>(-dy / kPixelsPerUnit);
        if (ShowDiagnostics)
            SetCaption("Kamera: X=" + FloatToStr(static_cast<double>(CamX) + DragX) +
                       ", Y=" + FloatToStr(static_cast<double>(CamY) + DragY));
        RenderFrame();
    }
}

void TGLForm::LeftRelease() {
    plat::ShowCursor(false);
    Phi += DragPhi;
    Theta += DragTheta;
    DragPhi = DragTheta = 0;
    // One correction towards 0..360, not a full modulo.
    if (Phi >= 360) Phi -= 360;
    if (Phi < 0) Phi += 360;
    if (Theta >= 360) Theta -= 360;
    if (Theta < 0) Theta += 360;
    if (IgnoreMouse) {
        IgnoreMouse = false;  // the first release after start only arms the mouse
        return;
    }
    // A fling keeps the speed of the last drag step; without free rotations there is none.
    if (FSwobodneObrotyMozliwe && (SpinPhi != 0 || SpinTheta != 0)) SpinTimer->SetEnabled(true);
}

void TGLForm::RightRelease() {
    plat::ShowCursor(false);
    CamX += DragX;
    CamY += DragY;
    DragX = DragY = 0;
}

void TGLForm::Wheel(WPARAM wParam) {
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    if (delta == 0) return;  // no direction to move in
    const int s = delta / std::abs(delta);
    R = static_cast<float>((s / kWheelStep + 1) * R);
    if (ShowDiagnostics)
        SetCaption("Kamera: R=" + FloatToStr(R) + ", Phi=" + FloatToStr(Phi) + ", Theta=" + FloatToStr(Theta));
    RenderFrame();
}
