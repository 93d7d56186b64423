// What windows show: the form's colour and its picture components (GDI), the preview inside a
// host's area, and OpenGL surfaces through WGL.
#include <GL/gl.h>

#include "Win32TestSupport.h"
#include "fixtures/pictures/EncodeJpeg.h"
#include "glform/PixelFormat.h"
#include "platform/contract/GlSurface.h"
#include "platform/contract/TestHooks.h"
#include "platform/forms/Graphics.h"
#include "platform/contract/Windowing.h"
#include "preview/fPodglad.h"

namespace {

using win32test::Describe;
using win32test::Hwnd;
using win32test::Near;
using win32test::PixelAt;
using win32test::Rgb;

class Win32Paint : public win32test::Win32Test {};

std::shared_ptr<plat::TJPEGImage> QuadrantPicture() {
    const std::vector<unsigned char> bytes = fixtures::QuadrantJpeg();
    auto jpeg = std::make_shared<plat::TJPEGImage>();
    jpeg->LoadFromBytes(bytes.data(), bytes.size());
    return jpeg;
}

// The 16 x 16 quadrant picture stretched to 80 x 80 at (20, 10) on a form of dark red: each
// quadrant lands where it belongs (rows top-down, not mirrored), and the colour fills the rest.
TEST_F(Win32Paint, FormColourAndStretchedPictureShowWhereTheyBelong) {
    win32test::RecordingForm form;
    form.SetBorderStyle(plat::bsNone);
    form.SetBounds(50, 50, 160, 120);
    form.SetColor(0x000080);  // 0x00BBGGRR: dark red
    form.Construct();
    auto* image = new plat::TImage(&form);
    image->Picture().SetGraphic(QuadrantPicture());
    image->Stretch = true;
    image->SetBounds(20, 10, 80, 80);
    form.Show();
    HWND window = Hwnd(form.Handle());
    ASSERT_TRUE(WaitUntilPainted(window));
    UpdateWindow(window);

    const struct {
        int x, y;
        Rgb colour;
    } probes[] = {
        {5, 5, {128, 0, 0}},       {150, 110, {128, 0, 0}},   // the form's colour
        {40, 30, {255, 0, 0}},     {80, 30, {0, 255, 0}},     // red top left, green top right
        {40, 70, {255, 255, 255}}, {80, 70, {0, 0, 255}},     // white bottom left, blue bottom right
    };
    for (const auto& p : probes) {
        const Rgb seen = PixelAt(window, p.x, p.y);
        EXPECT_TRUE(Near(seen, p.colour)) << "at " << p.x << "," << p.y << ": " << Describe(seen);
    }
}

// Unstretched, a picture keeps its own size and is cut at its component's edges.
TEST_F(Win32Paint, UnstretchedPictureIsCutAtItsComponent) {
    win32test::RecordingForm form;
    form.SetBorderStyle(plat::bsNone);
    form.SetBounds(50, 50, 100, 60);
    form.SetColor(0x000000);
    form.Construct();
    auto* image = new plat::TImage(&form);
    image->Picture().SetGraphic(QuadrantPicture());
    image->SetBounds(10, 10, 12, 40);  // cuts the right-hand quadrants after 4 columns
    form.Show();
    HWND window = Hwnd(form.Handle());
    ASSERT_TRUE(WaitUntilPainted(window));
    UpdateWindow(window);
    EXPECT_TRUE(Near(PixelAt(window, 12, 12), {255, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(window, 20, 12), {0, 255, 0}));
    EXPECT_TRUE(Near(PixelAt(window, 24, 12), {0, 0, 0})) << "past the component: the form's colour";
    EXPECT_TRUE(Near(PixelAt(window, 12, 30), {0, 0, 0})) << "below the picture: the form's colour";
}

// The preview inside a host's area, all in this process so its pixels can be read: it becomes a
// disabled child of the area with the area's size, shows the emblem centred on black, and posts
// the quit message when the host destroys the area.
TEST_F(Win32Paint, PreviewFillsTheHostAreaAndQuitsWithIt) {
    // As in the display settings: the area is a child window inside the settings' window.
    HWND host = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 100, 100, 280, 160, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    HWND area = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 20, 20, 240, 120, host,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(host && area);
    auto* preview = new TForm3(nullptr);
    preview->Construct();
    preview->EmbedInPreview(reinterpret_cast<plat::WindowHandle>(area));
    preview->Show();
    HWND window = Hwnd(preview->Handle());
    ASSERT_TRUE(WaitUntilPainted(window));
    UpdateWindow(window);

    EXPECT_EQ(GetParent(window), area);
    EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & (WS_CHILD | WS_DISABLED), WS_CHILD | WS_DISABLED);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 240);
    EXPECT_EQ(client.bottom, 120);
    // The emblem is a 120 x 120 square at x 60..180: black on both sides of it, and its pale
    // crescent somewhere inside.
    EXPECT_TRUE(Near(PixelAt(window, 10, 60), {0, 0, 0})) << Describe(PixelAt(window, 10, 60));
    EXPECT_TRUE(Near(PixelAt(window, 230, 60), {0, 0, 0})) << Describe(PixelAt(window, 230, 60));
    int pale = 0;
    for (int y = 0; y < 120; y += 4)
        for (int x = 60; x < 180; x += 4) {
            const Rgb c = PixelAt(window, x, y);
            pale += c.r > 150 && c.g > 150;
        }
    EXPECT_GT(pale, 20) << "the emblem's crescent shows";

    DestroyWindow(area);
    MSG msg;
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the preview ends with its host";
    EXPECT_FALSE(preview->HandleAllocated());
    preview->Destroy();
    delete preview;
    DestroyWindow(host);
}

// The drawing surface as the GL window sets it up: the descriptor as TGLForm fills it (its size
// field left 0), a context, a clear and a swap; and the failures tests can ask for.
TEST_F(Win32Paint, OpenGlSurfaceDrawsAndStepsCanBeMadeToFail) {
    win32test::RecordingForm form;
    form.SetBorderStyle(plat::bsNone);
    form.SetBounds(0, 0, 64, 48);
    form.Construct();
    form.Show();
    const plat::DeviceContext dc = plat::GetDC(form.Handle());
    ASSERT_TRUE(dc);
    const PIXELFORMATDESCRIPTOR pfd = GLFormPixelFormat();

    plat::FailNextForTesting("ChoosePixelFormat");
    EXPECT_EQ(plat::ChoosePixelFormat(dc, &pfd), 0);
    const int format = plat::ChoosePixelFormat(dc, &pfd);
    ASSERT_GT(format, 0);
    PIXELFORMATDESCRIPTOR chosen{};
    DescribePixelFormat(static_cast<HDC>(dc), format, sizeof chosen, &chosen);
    EXPECT_TRUE(chosen.dwFlags & PFD_DOUBLEBUFFER);
    EXPECT_GE(chosen.cDepthBits, 16);

    plat::FailNextForTesting("SetPixelFormat");
    EXPECT_FALSE(plat::SetPixelFormat(dc, format, &pfd));
    ASSERT_TRUE(plat::SetPixelFormat(dc, format, &pfd));
    plat::FailNextForTesting("wglCreateContext");
    EXPECT_EQ(plat::wglCreateContext(dc), nullptr);
    const plat::RenderContext rc = plat::wglCreateContext(dc);
    ASSERT_TRUE(rc);
    plat::FailNextForTesting("wglMakeCurrent");
    EXPECT_FALSE(plat::wglMakeCurrent(dc, rc));
    ASSERT_TRUE(plat::wglMakeCurrent(dc, rc));

    glViewport(0, 0, 64, 48);
    glClearColor(0.0f, 0.5f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    GLubyte pixel[4] = {};
    glReadPixels(32, 24, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_NEAR(pixel[0], 0, 2);
    EXPECT_NEAR(pixel[1], 128, 2);
    EXPECT_NEAR(pixel[2], 255, 2);
    EXPECT_TRUE(plat::SwapBuffers(dc));

    EXPECT_TRUE(plat::wglMakeCurrent(nullptr, nullptr));
    EXPECT_TRUE(plat::wglDeleteContext(rc));
    EXPECT_FALSE(plat::wglDeleteContext(nullptr));
    plat::ReleaseDC(form.Handle(), dc);
}

}  // namespace
