// The saver window on a real X server with a real Mesa context: GL state read back, pixels read
// back, and the window's state machine (spin, damping, fade, cursor).
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <fstream>
#include <future>
#include <limits>
#include <sstream>

#include "platform/forms/Application.h"
#include "platform/contract/TestHooks.h"
#include "platform/contract/Windowing.h"
#include "saver/fOknoWygaszacza.h"
#include "support/SaverSupport.h"
#include "resources/Product.h"
#include "support/TestSupport.h"

#ifndef GL_LIGHT_MODEL_COLOR_CONTROL
#define GL_LIGHT_MODEL_COLOR_CONTROL 0x81F8
#define GL_SINGLE_COLOR 0x81F9
#endif

namespace {

using testsupport::Rgb;

struct Point {
    int x, y;
};

class SaverWindow : public ::testing::Test {
protected:
    void SetUp() override { testsupport::EnsureApplication(); }
    void TearDown() override {
        Close();
        for (auto& name : overridden_) plat::OverrideResourceForTesting(name, "");
    }

    // Creates and shows the saver window. Unless `live`, its timers are then stopped: the test
    // drives the ticks itself, so the state does not depend on how fast the machine is.
    TForm1* Open(bool live = false) {
        form_ = new TForm1(nullptr);
        if (live)
            form_->Construct();
        else
            EXPECT_TRUE(testsupport::OpenStill(form_)) << "the saver window never showed";
        return form_;
    }

    // Closes the window as a key would: the close handler (textures, cursor) and then destruction.
    void Close(bool runCloseHandler = true) {
        if (!form_) return;
        if (runCloseHandler) {
            plat::TCloseAction action = plat::caHide;
            form_->FormClose(form_, action);
        }
        form_->Destroy();
        delete form_;
        form_ = nullptr;
        plat::Application->ProcessMessages();
    }

    void OverridePicture(const std::string& name, const std::string& path) {
        const std::string bytes = testsupport::ReadFile(path);
        ASSERT_FALSE(bytes.empty()) << path;
        plat::OverrideResourceForTesting(name, bytes);
        overridden_.push_back(name);
    }

    void FadeIn() {
        for (int i = 0; i < 101; ++i) form_->Timer1Timer(form_->Timer1);
    }

    // What the window shows now (front buffer after the last swap).
    Rgb ScreenAt(int x, int y) {
        glFinish();
        return testsupport::PixelAt(x, y);
    }
    Rgb ScreenAt(const Point& p) { return ScreenAt(p.x, p.y); }

    // Where the point (u, v) of the face turned towards the viewer lands on the screen in the last
    // frame (u to the right, v up, -1..1 from edge to edge), taken from the matrices that frame
    // was drawn with; the cube turned by Phi only.
    Point FacingFace(double u, double v) {
        EXPECT_EQ(form_->Theta + form_->DragTheta, 0.0f);
        const double phi = (form_->Phi + form_->DragPhi) * std::acos(-1.0) / 180;
        const double c = std::cos(phi), s = std::sin(phi);
        // The turn about the vertical axis taken back: what shows at the viewer's right, up and front.
        return OnScreen(u * c - s, v, u * s + c);
    }

    // A point of the cube (its own coordinates) on the screen, as the last frame drew it.
    Point OnScreen(double x, double y, double z) {
        GLdouble model[16], projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        GLdouble wx = 0, wy = 0, wz = 0;
        EXPECT_TRUE(gluProject(x, y, z, model, projection, viewport, &wx, &wy, &wz));
        const testsupport::Geometry window = testsupport::RootGeometry(form_->Handle());
        // GL counts rows from the bottom, the screen from the top.
        return {window.x + static_cast<int>(std::floor(wx)), window.y + viewport[3] - 1 - static_cast<int>(std::floor(wy))};
    }

    // How far the last frame's lit pixels reach along the middle row and the middle column of the
    // window (the background is black), read back from the frame just drawn: Mesa's software
    // rasteriser swaps by copying, so the back buffer still holds it.
    struct Extent {
        int width, height;
    };
    Extent LitExtent(int width, int height) {
        glFinish();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        auto lit = [&](int x, int y) {
            const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            return p[0] + p[1] + p[2] > 0;
        };
        int left = width, right = -1, bottom = height, top = -1;
        for (int x = 0; x < width; ++x)
            if (lit(x, height / 2)) left = std::min(left, x), right = std::max(right, x);
        for (int y = 0; y < height; ++y)
            if (lit(width / 2, y)) bottom = std::min(bottom, y), top = std::max(top, y);
        return {right - left + 1, top - bottom + 1};
    }

    // The radius of a disc around the cube's centre that the cube covers however it is turned (its
    // inscribed sphere, slightly underestimated).
    int CoveredRadius() {
        GLfloat projection[16];
        GLint viewport[4];
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        return static_cast<int>(projection[0] * viewport[2] / 2 / form_->R);
    }

    TForm1* form_ = nullptr;
    std::vector<std::string> overridden_;
};

std::string Fixture(const char* name) { return std::string(LUMIKO_SOURCE_DIR) + "/tests/fixtures/" + name; }

TEST_F(SaverWindow, CoversTheScreenWithADoubleBufferedDepthContext) {
    TForm1* form = Open();
    EXPECT_EQ(form->ClientWidth(), plat::ScreenWidth());
    EXPECT_EQ(form->ClientHeight(), plat::ScreenHeight());
    testsupport::Geometry g = testsupport::RootGeometry(form->Handle());
    EXPECT_EQ(g.x, 0);
    EXPECT_EQ(g.y, 0);
    EXPECT_EQ(g.width, plat::ScreenWidth());
    GLint depthBits = 0;
    GLboolean doubleBuffered = GL_FALSE;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    EXPECT_GE(depthBits, 16);
    EXPECT_TRUE(doubleBuffered);
    EXPECT_EQ(form->Caption().rfind("OpenGL ", 0), 0u) << form->Caption();
    EXPECT_GT(form->Caption().size(), 7u);
    EXPECT_TRUE(form->FullScreen);
    EXPECT_TRUE(form->IgnoreMouse);
    EXPECT_FALSE(form->BorderIcons() & plat::biMaximize);
}

// Left to itself the cube turns: each tick of its spin by a degree about the vertical axis and a
// tenth of one about the horizontal. (Its lights, materials, textures, camera and room are pinned
// by the reference frames, ReferenceFrames.*.)
TEST_F(SaverWindow, ItsOwnSpinTurnsTheCubeADegreeATickAndATenthAboutTheOtherAxis) {
    TForm1* form = Open();
    ASSERT_EQ(form->Phi, 0.0f);
    ASSERT_EQ(form->Theta, 0.0f);
    for (int tick = 1; tick <= 3; ++tick) {
        form->SpinTimerTimer(form->SpinTimer);
        EXPECT_FLOAT_EQ(form->Phi, static_cast<float>(tick));
        EXPECT_FLOAT_EQ(form->Theta, tick * 0.1f);
    }
}

// Whatever the window's shape the cube keeps its own: the face turned to the viewer is as wide as
// it is high on the screen. A window of no width has no shape: the last projection stays.
TEST_F(SaverWindow, TheCubeKeepsItsShapeInWindowsOfAnyShape) {
    TForm1* form = Open();
    FadeIn();
    form->ToggleFullScreen();  // restored and bordered, so the client size is ours to set
    auto faceOnScreen = [&](int width, int height) {
        form->SetClientSize(width, height);
        EXPECT_TRUE(testsupport::WaitUntil(
            [&] {
                const testsupport::Geometry g = testsupport::RootGeometry(form->Handle());
                return g.width == width && g.height == height;
            },
            std::chrono::seconds(30)))
            << width << "x" << height;
        form->RenderFrame();
        return LitExtent(width, height);
    };
    const struct {
        int width, height;
    } shapes[] = {{400, 400}, {640, 320}, {300, 480}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(testing::Message() << shape.width << "x" << shape.height);
        const Extent face = faceOnScreen(shape.width, shape.height);
        EXPECT_GT(face.width, shape.width / 5);
        EXPECT_NEAR(face.width, face.height, 2);
    }
    GLfloat before[16], after[16];
    glGetFloatv(GL_PROJECTION_MATRIX, before);
    form->SetClientSize(0, 300);
    form->RenderFrame();
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(before[i], after[i]);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const Extent face = faceOnScreen(400, 400);
    EXPECT_NEAR(face.width, face.height, 2) << "after a window of no width";
}

TEST_F(SaverWindow, ClearColourComesFromKolorTla) {
    TForm1* form = Open();
    form->KolorTla(0xFF8000);  // red 0, green 128, blue 255
    form->RenderFrame();
    GLfloat c[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, c);
    EXPECT_FLOAT_EQ(c[0], 0.0f);
    EXPECT_FLOAT_EQ(c[1], 128 / 255.0f);
    EXPECT_FLOAT_EQ(c[2], 1.0f);
    EXPECT_FLOAT_EQ(c[3], 0.0f);
    Rgb corner = ScreenAt(2, 2);
    EXPECT_EQ(corner.r, 0);
    EXPECT_NEAR(corner.g, 128, 1);
    EXPECT_EQ(corner.b, 255);
}

TEST_F(SaverWindow, FadedInCubeShowsPicturesOnBlack) {
    TForm1* form = Open();
    Rgb darkCentre = ScreenAt(plat::ScreenWidth() / 2, plat::ScreenHeight() / 2);
    FadeIn();
    form->Phi = 30;
    form->Theta = 20;
    form->RenderFrame();
    const Point centre = OnScreen(0, 0, 0);
    Rgb corner = ScreenAt(3, 3);
    EXPECT_EQ(corner.r + corner.g + corner.b, 0);
    // The cube covers the middle of the screen and is lit now.
    const int half = std::min(100, CoveredRadius() * 7 / 10);
    int lit = 0;
    for (const Rgb& p : testsupport::GrabScreen(centre.x - half, centre.y - half, 2 * half, 2 * half))
        lit += (p.r + p.g + p.b) > 30;
    EXPECT_GT(lit, 4 * half * half * 9 / 10);
    EXPECT_LE(darkCentre.r + darkCentre.g + darkCentre.b, 30) << "the cube starts nearly black";
    if (::testing::Test::HasFailure()) testsupport::SaveScreenshot("/tmp/lumiko-faded-cube.png");
}

// Which picture a face shows, and that it reads upright and unmirrored from outside: with a
// quadrant picture (red top-left, green top-right, blue bottom-left, white bottom-right) the face
// turned towards the viewer shows red at its top left.
TEST_F(SaverWindow, SideFacesShowTheirPicturesUprightAndUnmirrored) {
    OverridePicture("Form1_Image1.jpg", Fixture("pictures/quadrants.jpg"));
    OverridePicture("Form1_Image2.jpg", Fixture("pictures/quadrants.jpg"));
    TForm1* form = Open();
    FadeIn();
    for (float phi : {0.0f, 90.0f, 180.0f, 270.0f}) {
        SCOPED_TRACE(phi);
        form->Phi = phi;
        form->RenderFrame();
        // The middle of each quadrant of the face.
        Rgb topLeft = ScreenAt(FacingFace(-0.5, 0.5)), topRight = ScreenAt(FacingFace(0.5, 0.5));
        Rgb bottomLeft = ScreenAt(FacingFace(-0.5, -0.5)), bottomRight = ScreenAt(FacingFace(0.5, -0.5));
        EXPECT_GT(topLeft.r, topLeft.g + 40);
        EXPECT_GT(topLeft.r, topLeft.b + 40);
        EXPECT_GT(topRight.g, topRight.r + 40);
        EXPECT_GT(topRight.g, topRight.b + 40);
        EXPECT_GT(bottomLeft.b, bottomLeft.r + 40);
        EXPECT_GT(bottomLeft.b, bottomLeft.g + 40);
        EXPECT_GT(std::min({bottomRight.r, bottomRight.g, bottomRight.b}), 60);
    }
}

// A picture that cannot be decoded leaves its texture without an image: that pair of faces draws
// plain white under the lights, and the rest of the saver works.
TEST_F(SaverWindow, UndecodablePicturesDrawTheirFacesWhite) {
    const std::string real = testsupport::ReadFile(std::string(LUMIKO_SOURCE_DIR) + "/resources/Form1_Image1.jpg");
    ASSERT_GT(real.size(), 1000u);
    std::string corrupt = real;
    for (std::size_t i = real.size() / 2; i < real.size() / 2 + 64; ++i) corrupt[i] = static_cast<char>(0xFF);
    const std::pair<const char*, std::string> cases[] = {
        {"not a JPEG", std::string("\xFF\xD8\xFF\xE0 not really a jpeg")},
        {"truncated", real.substr(0, real.size() / 2)},
        {"corrupt", corrupt},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        plat::OverrideResourceForTesting("Form1_Image1.jpg", bytes);
        overridden_.push_back("Form1_Image1.jpg");
        TForm1* form = Open();
        FadeIn();
        form->RenderFrame();  // Phi 0: the face z = +1, with picture 1, faces the viewer
        glBindTexture(GL_TEXTURE_2D, form->TextureNames[0]);
        GLint width = -1;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        EXPECT_EQ(width, 0);
        Rgb centre = ScreenAt(FacingFace(0, 0));
        EXPECT_NEAR(centre.r, centre.g, 8);
        EXPECT_NEAR(centre.g, centre.b, 8);
        EXPECT_GT(centre.r, 100);
        form->Phi = 90;  // picture 2 is untouched
        form->RenderFrame();
        // Near the face's top left corner the picture is navy, outside its emblem.
        Rgb side = ScreenAt(FacingFace(-0.84, 0.84));
        EXPECT_GT(side.b, side.r + 20) << "picture 2 on the side faces";
        Close();
    }
}

// The cube turns in front of the room; the room's wall stays as it was.
TEST_F(SaverWindow, StationaryRoomStaysPutWhileTheCubeTurns) {
    TForm1* form = Open();
    FadeIn();
    form->NieruchomyPokoj(true);
    form->SetKolorNieruchomegoPokoju(0x801919);
    const int wallX = plat::ScreenWidth() / 20, wallY = plat::ScreenHeight() / 2;
    const Rgb wall = ScreenAt(wallX, wallY);
    EXPECT_GT(wall.b, wall.r + 20);  // dark blue room colour under the lights
    EXPECT_NEAR(wall.r, wall.g, 4);
    const Point centre = OnScreen(0, 0, 0);
    const int half = std::min(100, CoveredRadius() / 2);  // inside the cube however it is turned
    auto cube = [&] {
        glFinish();
        return testsupport::GrabScreen(centre.x - half, centre.y - half, 2 * half, 2 * half);
    };
    const std::vector<Rgb> cubeBefore = cube();
    form->Phi = 45;
    form->Theta = 30;
    form->RenderFrame();
    const Rgb wallAfter = ScreenAt(wallX, wallY);
    EXPECT_EQ(wall.r, wallAfter.r);
    EXPECT_EQ(wall.g, wallAfter.g);
    EXPECT_EQ(wall.b, wallAfter.b);
    const std::vector<Rgb> cubeAfter = cube();
    long changed = 0;
    for (std::size_t i = 0; i < cubeBefore.size() && i < cubeAfter.size(); ++i)
        changed += std::abs(cubeBefore[i].r - cubeAfter[i].r) + std::abs(cubeBefore[i].g - cubeAfter[i].g) +
                       std::abs(cubeBefore[i].b - cubeAfter[i].b) >
                   24;
    EXPECT_GT(changed, static_cast<long>(cubeBefore.size()) / 4) << "the cube did not turn in front of the room";
}

TEST_F(SaverWindow, DampingWorkedExampleHoldsToTheBit) {
    TForm1* form = Open();
    form->Phi = 0;
    form->Theta = 0;
    form->SzybkoscWygaszaniaObrotow(50);
    form->StartSpin(10, 1);
    form->SpinTimerTimer(form->SpinTimer);
    EXPECT_EQ(form->Phi, 1.0f);
    EXPECT_EQ(form->Theta, 0.1f);
    EXPECT_EQ(form->SpinPhi, 5.0f);
    EXPECT_EQ(form->SpinTheta, 0.0f);
    EXPECT_TRUE(form->SpinTimer->Enabled());
    form->SpinTimerTimer(form->SpinTimer);
    EXPECT_EQ(form->Phi, 1.5f);
    EXPECT_EQ(form->Theta, 0.1f);
    EXPECT_EQ(form->SpinPhi, 0.0f);
    EXPECT_EQ(form->SpinTheta, 0.0f);
    EXPECT_FALSE(form->SpinTimer->Enabled());
}

// Damping stops the spin once both speeds are below 0.01, and not before: with damping 0.01 a
// tick takes 0.001 off each speed.
TEST_F(SaverWindow, DampedSpinStopsOnceBothSpeedsAreBelowAHundredth) {
    TForm1* form = Open();
    form->SzybkoscWygaszaniaObrotow(0.01f);
    struct Case {
        float phi, theta;  // speeds at the start
        int ticks;         // ticks until the timer is off
    } cases[] = {
        {0.0112f, 0, 2}, {-0.0112f, 0, 2}, {0, 0.0112f, 2},  // 0.0102 keeps it going, 0.0092 stops it
        {0.0112f, 0.0212f, 12},                              // the faster speed decides
        {0.0095f, 0, 1},                                     // below from the start: off after one tick
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.phi << ", " << c.theta);
        form->StartSpin(c.phi, c.theta);
        int ticks = 0;
        while (form->SpinTimer->Enabled() && ticks < 100) {
            form->SpinTimerTimer(form->SpinTimer);
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticks) << "speeds left: " << form->SpinPhi << ", " << form->SpinTheta;
    }
}

TEST_F(SaverWindow, SpinWithoutDampingNeverStopsAndNegativeDampingActsAsPositive) {
    TForm1* form = Open();
    form->Phi = 0;
    form->StartSpin(10, 1);
    for (int i = 0; i < 3; ++i) form->SpinTimerTimer(form->SpinTimer);
    EXPECT_EQ(form->SpinPhi, 10.0f);
    EXPECT_TRUE(form->SpinTimer->Enabled());
    EXPECT_NEAR(form->Phi, 3.0f, 1e-5);
    form->SzybkoscWygaszaniaObrotow(-3);
    form->SpinTimerTimer(form->SpinTimer);
    EXPECT_EQ(form->SzybkoscWygaszaniaObrotow(), 3.0f);
    EXPECT_FLOAT_EQ(form->SpinPhi, 9.7f);
}

TEST_F(SaverWindow, AmbientLevelIsClamped) {
    TForm1* form = Open();
    struct {
        float in, out;
    } cases[] = {{-0.5f, 0}, {1.5f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}, {0.25f, 0.25f}};
    for (auto c : cases) {
        form->SetNatezenieSwiatlaOtoczenia(c.in);
        EXPECT_EQ(form->NatezenieSwiatlaOtoczenia(), c.out) << c.in;
        GLfloat ambient[4];
        glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
        EXPECT_EQ(ambient[0], c.out);
    }
    form->ShowDiagnostics = true;
    form->SetNatezenieSwiatlaOtoczenia(0.505f);
    EXPECT_EQ(form->Caption(), "Natezenie oswietlenia otoczenia: 50%");
    form->StartSpin(2.5f, 0);
    form->SpinTimerTimer(form->SpinTimer);
    EXPECT_EQ(form->Caption(), "Szybkosc obrotow: Phi=2.5, Theta=0");
}

// 101 ticks of a tenth of a second: the lights take about ten seconds to come up.
TEST_F(SaverWindow, FadeStopsForGoodOnThe101stTick) {
    TForm1* form = Open();
    EXPECT_EQ(form->Timer1->Interval(), 100u);
    form->Timer1->SetEnabled(true);
    form->Timer1Timer(form->Timer1);
    EXPECT_FLOAT_EQ(form->Brightness, 0.01f);
    EXPECT_FLOAT_EQ(form->NatezenieSwiatlaOtoczenia(), 0.005f);
    int ticks = 1;
    while (form->Timer1->Enabled() && ticks < 1000) {
        form->Timer1Timer(form->Timer1);
        ++ticks;
    }
    EXPECT_EQ(ticks, 101);
    EXPECT_GE(form->Brightness, 1.0f);
    EXPECT_NEAR(form->Brightness, 1.01f, 0.001f);
    EXPECT_NEAR(form->NatezenieSwiatlaOtoczenia(), 0.505f, 0.001f);
}

// On its own timer, shown and running: the lights come up until the ambient level reaches its
// end, then the fade stops while the cube keeps turning.
TEST_F(SaverWindow, FadeOnItsOwnTimerEndsWithTheLightsUp) {
    using namespace std::chrono_literals;
    TForm1* form = Open(/*live=*/true);
    form->Show();
    ASSERT_TRUE(testsupport::WaitUntil([form] { return !form->Timer1->Enabled(); }, 120s))
        << "the lights are still fading: ambient level " << form->NatezenieSwiatlaOtoczenia();
    const float ambient = form->NatezenieSwiatlaOtoczenia();
    EXPECT_NEAR(ambient, 0.505f, 0.001f);
    EXPECT_NEAR(form->Brightness, 1.01f, 0.001f);
    EXPECT_TRUE(form->SpinTimer->Enabled());
    const float phi = form->Phi;
    ASSERT_TRUE(testsupport::WaitUntil([&] { return form->Phi != phi; }, 30s)) << "the cube stopped turning";
    EXPECT_EQ(form->NatezenieSwiatlaOtoczenia(), ambient) << "the fade is over for good";
    form->RenderFrame();
    const Rgb centre = ScreenAt(OnScreen(0, 0, 0));
    EXPECT_GT(centre.r + centre.g + centre.b, 60) << "the cube is lit";
}

TEST_F(SaverWindow, CursorHiddenWhileRunningAndShownAfterClose) {
    int before = plat::ShowCursor(true) - 1;
    plat::ShowCursor(false);
    TForm1* form = Open();
    int during = plat::ShowCursor(true) - 1;
    plat::ShowCursor(false);
    EXPECT_EQ(during, before - 1);
    EXPECT_LT(during, 0);
    plat::TCloseAction action = plat::caHide;
    form->FormClose(form, action);
    EXPECT_FALSE(glIsTexture(form->TextureNames[0]));
    int after = plat::ShowCursor(true) - 1;
    plat::ShowCursor(false);
    EXPECT_EQ(after, before);
    Close(/*runCloseHandler=*/false);
}

// The framework's constructor body calls SetUpLighting, which must already reach the derived
// window's SetUpLights, before the derived constructor body runs.
class ProbeWindow : public TGLForm {
public:
    ProbeWindow() : TGLForm(nullptr, nullptr) {}
    void Create() override {
        TGLForm::Create();
        derivedBodyRan = true;
    }
    void SetUpLights() override {
        calls.push_back(derivedBodyRan ? "after" : "during-base");
    }
    void DrawScene() override { ++scenes; }
    bool derivedBodyRan = false;
    std::vector<std::string> calls;
    int scenes = 0;
};

TEST(GLFormConstruction, VirtualHooksReachTheDerivedWindowDuringTheBaseBody) {
    using namespace std::chrono_literals;
    testsupport::EnsureApplication();
    ProbeWindow window;
    window.Construct();
    ASSERT_FALSE(window.calls.empty());
    EXPECT_EQ(window.calls.front(), "during-base");
    // Shown, so that a frame asked for is drawn now (a window never shown may hold it).
    window.Show();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !window.OutOfSight() && window.scenes > 0; }, 30s));
    const int scenes = window.scenes;
    window.RenderFrame();
    EXPECT_EQ(window.calls.back(), "after");
    EXPECT_EQ(window.scenes, scenes + 1);
    window.Destroy();
    plat::Application->ProcessMessages();  // takes the quit message the window posted
}

// Each OpenGL start-up failure shows its Polish message with the title as caption, and
// construction carries on to a window that can still be closed. A failure makes the later steps
// fail too, and each says so. Someone at the screen reads and dismisses every box until the
// construction is over.
std::vector<std::string> ReadAndDismissBoxes(const std::atomic<bool>& constructed) {
    using namespace std::chrono_literals;
    const std::string title = LUMIKO_PRODUCT_TITLE;
    std::vector<std::string> texts;
    while (true) {
        Window box = 0;
        testsupport::WaitUntil([&] { return (box = testsupport::WaitForWindowByName(title, 0)) || constructed; }, 60s);
        if (!box) break;
        texts.push_back(testsupport::Utf8Property(box, testsupport::kMessageTextProperty.c_str()));
        testsupport::CloseWindow(box);
        EXPECT_TRUE(testsupport::WaitUntil([&] { return testsupport::WaitForWindowByName(title, 0) != box; }, 60s))
            << "the box stayed open";
    }
    return texts;
}

TEST(GLFormConstruction, StartUpFailuresAreReportedAndConstructionGoesOn) {
    testsupport::EnsureApplication();
    const std::string pixelFormat = "Nie udało się ustalić formatu pikseli";
    const std::string context = "Nie udało się pobrać uchwytu kontekstu grafiki";
    const std::string makeCurrent = "Inicjacja grafiki OpenGL nie powiodła się";
    struct Case {
        const char* step;
        std::vector<std::string> messages;
    } cases[] = {
        // Making no context current succeeds, as it does on Windows: no third message.
        {"ChoosePixelFormat", {pixelFormat, context}},
        {"wglCreateContext", {context}},
        {"wglMakeCurrent", {makeCurrent}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        std::atomic<bool> constructed{false};
        auto reader = std::async(std::launch::async, ReadAndDismissBoxes, std::cref(constructed));  // someone at the screen
        plat::FailNextForTesting(c.step);
        ProbeWindow window;
        window.Construct();
        constructed = true;
        EXPECT_EQ(reader.get(), c.messages);
        EXPECT_TRUE(window.derivedBodyRan);
        window.RenderFrame();
        window.Destroy();
        plat::Application->ProcessMessages();
    }
}

}  // namespace
