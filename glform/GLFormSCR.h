// TGLForm: a form that is an OpenGL drawing surface with a camera. It owns the device and
// rendering contexts, draws a whole frame on demand, sets up the lighting model, can draw a
// stationary room, keeps the scene spinning under its own timer (with optional damping), answers
// F1 with an about box and closes on any other key, and turns the mouse into camera movement.
// A derived window supplies the scene (DrawScene) and its light sources (SetUpLights).
#pragma once

#include <vector>

#include "glform/MonitorLayout.h"
#include "platform/forms/Form.h"
#include "platform/system/FramePacer.h"
#include "platform/forms/Timer.h"
#include "platform/contract/WinTypes.h"

// What the about box says of the program; the window that shows the box fills it in.
struct TAboutText {
    plat::AnsiString Caption;  // the box's caption
    plat::AnsiString Title;    // the program's title, first on the first line
    plat::AnsiString Author;   // the author notice after it
    plat::AnsiString Email;
    plat::AnsiString Web;
};

class TGLForm : public plat::TForm {
public:
    TGLForm(plat::TComponent* owner, const char* formResource);

    void Destroy() override;
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Virtual operations, in slot order.
    // Draws and shows one complete frame: at once, or (paced to the monitors, or nobody can see it)
    // as the one pending frame, drawn later from the state the window has then (Pacer).
    virtual void RenderFrame();
    virtual void DrawScene() = 0;
    virtual void SetUpLighting();
    virtual void SetUpLights() {}
    virtual void ShowAbout();

    bool ChoosePixelFormatFor(plat::DeviceContext dc);
    // Viewport and projection from the client size; full screen on the desktop, one view per
    // monitor (Views). A child of another program's window is always one view.
    void SetUpProjection();
    void ToggleFullScreen();
    void DrawRoom(float halfSize, float depth);
    void StartSpin(float speedPhi, float speedTheta);
    void SpinTimerTimer(plat::TObject* sender);
    static int Sign(float x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }
    // One spin step of an angle, kept within [0, 360).
    static float AdvanceAngle(float angle, double step);

    // Published properties.
    plat::TColor KolorTla() const { return FKolorTla; }
    void KolorTla(plat::TColor value) { FKolorTla = value; }
    bool NieruchomyPokoj() const { return FNieruchomyPokoj; }
    void NieruchomyPokoj(bool value) { FNieruchomyPokoj = value; }
    plat::TColor KolorNieruchomegoPokoju() const { return FKolorNieruchomegoPokoju; }
    void SetKolorNieruchomegoPokoju(plat::TColor value);
    float NatezenieSwiatlaOtoczenia() const { return FNatezenieSwiatlaOtoczenia; }
    void SetNatezenieSwiatlaOtoczenia(float value);
    bool SwobodneObrotyMozliwe() const { return FSwobodneObrotyMozliwe; }
    void SwobodneObrotyMozliwe(bool value) { FSwobodneObrotyMozliwe = value; }
    float SzybkoscWygaszaniaObrotow() const { return FSzybkoscWygaszaniaObrotow; }
    void SzybkoscWygaszaniaObrotow(float value) { FSzybkoscWygaszaniaObrotow = value; }

    static constexpr double kNearPlane = 0.3;
    static constexpr double kFarPlane = 25.0;
    static constexpr double kFrustumHalfWidth = 0.1;
    static constexpr float kRoomDepth = 24.9f;
    static constexpr float kRoomHalfSize = 3.0f;
    static constexpr unsigned kSpinInterval = 10;        // ms
    static constexpr double kSpinStepFactor = 0.01;      // degrees per ms per unit of speed
    static constexpr float kSpinStopThreshold = 0.01f;
    static constexpr float kFogEnd = 25.0f;
    static constexpr double kPixelsPerDegree = 5.0;      // left drag
    static constexpr double kPixelsPerUnit = 75.0;       // right drag
    static constexpr double kWheelStep = 10.0;           // R changes by 1/kWheelStep per notch

    // Fields, in declaration order.
    plat::DeviceContext DC = nullptr;
    plat::RenderContext RC = nullptr;

protected:
    void Create() override;

private:
    plat::TColor FKolorTla = 0;
    float FNatezenieSwiatlaOtoczenia = 0;

public:
    int DownX = 0, DownY = 0;
    float Phi = 0;
    float Theta = 0;
    float R = 0;
    float DragPhi = 0, DragTheta = 0;
    float CamX = 0, CamY = 0;
    float DragX = 0, DragY = 0;
    int LastX = 0, LastY = 0;
    float SpinPhi = 0, SpinTheta = 0;

private:
    bool FSwobodneObrotyMozliwe = false;

public:
    plat::TTimer* SpinTimer = nullptr;

private:
    float FSzybkoscWygaszaniaObrotow = 0;
    bool FNieruchomyPokoj = false;
    plat::TColor FKolorNieruchomegoPokoju = 0;

public:
    bool FullScreen = false;
    bool IgnoreMouse = false;
    bool ShowDiagnostics = false;
    // Where each frame draws the scene: the whole client area, or in full screen each monitor's
    // part of it. Laid out again on every size or monitor change.
    std::vector<glform::View> Views;

    // The program's texts in the about box (ShowAbout).
    TAboutText About;

    // Frame pacing: the facts the backend reports (refresh of the monitors the window is on,
    // displays on or off, the window in sight) and when the pending frame is due; FrameTimer fires
    // once, at that time. FramesDrawn counts the frames actually drawn.
    plat::TFramePacer Pacer;
    plat::TTimer* FrameTimer = nullptr;
    unsigned long FramesDrawn = 0;
    void FrameTimerTimer(plat::TObject* sender);

private:
    bool OnDesktop();
    void DrawFrame();
    void ReadRefreshRate();
    void ApplyView(const glform::View& view);
    void MousePress(LPARAM lParam);
    void MouseDrag(WPARAM keys, LPARAM lParam);
    void LeftRelease();
    void RightRelease();
    void Wheel(WPARAM wParam);
};
