#include "saver/fOknoWygaszacza.h"

#include <GL/glu.h>

#include "platform/forms/Application.h"
#include "platform/contract/Windowing.h"
#include "resources/Product.h"
#include "saver/Teksturowaniescr.h"

// OpenGL 1.2 names that Windows' 1.1 headers lack.
#ifndef GL_LIGHT_MODEL_COLOR_CONTROL
#define GL_LIGHT_MODEL_COLOR_CONTROL 0x81F8
#define GL_SINGLE_COLOR 0x81F9
#define GL_SEPARATE_SPECULAR_COLOR 0x81FA
#endif

TForm1* Form1 = nullptr;

namespace {
const GLfloat kLightPosition[4] = {2, 2, -2, 1};  // up and to the right, between viewer and cube
const GLfloat kSpotCutOff = 60;
const GLfloat kCubeShininess = 100;
}  // namespace

TForm1::TForm1(plat::TComponent* owner) : TGLForm(owner, "Form1.dfm") {
    About = {LUMIKO_PRODUCT_NAME, LUMIKO_PRODUCT_TITLE, LUMIKO_PRODUCT_COPYRIGHT, LUMIKO_PRODUCT_EMAIL,
             LUMIKO_PRODUCT_WEB};
    Publish("Image1", Image1);
    Publish("Image2", Image2);
    Publish("Image3", Image3);
    Publish("Timer1", Timer1);
    PublishEvent("Timer1Timer", [this](plat::TObject* sender) { Timer1Timer(sender); });
    PublishCloseEvent("FormClose",
                      [this](plat::TObject* sender, plat::TCloseAction& action) { FormClose(sender, action); });
}

void TForm1::Create() {
    TGLForm::Create();

    Brightness = 0;
    plat::ShowCursor(false);
    ShowDiagnostics = false;
    SetNatezenieSwiatlaOtoczenia(0);

    glEnable(GL_TEXTURE_2D);
    glGenTextures(3, TextureNames);
    // Without a context (its failure was reported above) GLU would read a missing version string
    // and crash: the textures then stay without images, like every other GL call without effect.
    const bool haveContext = glGetString(GL_VERSION) != nullptr;
    plat::TImage* images[3] = {Image1, Image2, Image3};
    for (int i = 0; i < 3 && haveContext; ++i) {
        glBindTexture(GL_TEXTURE_2D, TextureNames[i]);
        int width = 0, height = 0;
        auto pixels = PrepareTexture(images[i], width, height);
        if (!pixels) continue;  // no picture: the name stays without an image, its faces draw white
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        // Three components requested: the alpha byte is dropped; GLU scales to powers of two.
        gluBuild2DMipmaps(GL_TEXTURE_2D, 3, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.get());
    }

    StartSpin(10, 1);
}

void TForm1::Destroy() { TGLForm::Destroy(); }

void TForm1::SetUpLights() {
    SetUpLight1();
    SetUpLight2();
}

void TForm1::SetUpLight1() {
    const float b = Brightness;
    const GLfloat diffuse[4] = {b, b, b, 1};
    glLightfv(GL_LIGHT1, GL_POSITION, kLightPosition);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
    glEnable(GL_LIGHT1);
}

void TForm1::SetUpLight2() {
    const float b = Brightness;
    const GLfloat diffuse[4] = {0.3f * b, 0.3f * b, 0.3f * b, 1};
    const GLfloat specular[4] = {b, b, b, 1};
    glLightfv(GL_LIGHT2, GL_POSITION, kLightPosition);
    glLightfv(GL_LIGHT2, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT2, GL_SPECULAR, specular);
    glLightf(GL_LIGHT2, GL_SPOT_CUTOFF, kSpotCutOff);
    glEnable(GL_LIGHT2);
}

void TForm1::DrawScene() {
    const GLfloat highlight[4] = {1, 1, 1, 1};
    const GLfloat none[4] = {0, 0, 0, 1};
    glColor3f(1, 1, 1);  // with colour material: white ambient and diffuse, the textures show as they are
    glMaterialfv(GL_FRONT, GL_SPECULAR, highlight);
    glMaterialf(GL_FRONT, GL_SHININESS, kCubeShininess);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);  // highlight added after texturing
    DrawCube(1.0f);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SINGLE_COLOR);
    glMaterialfv(GL_FRONT, GL_SPECULAR, none);
    glMaterialf(GL_FRONT, GL_SHININESS, 0);
}

// Texture coordinate t = 0 is the top row of a picture: the side faces and the top read upright
// and unmirrored from outside.
void TForm1::DrawCube(float s) {
    glBindTexture(GL_TEXTURE_2D, TextureNames[0]);
    glBegin(GL_QUADS);
    glNormal3f(0, 0, -1);
    glTexCoord2f(1, 1); glVertex3f(-s, -s, -s);
    glTexCoord2f(1, 0); glVertex3f(-s, s, -s);
    glTexCoord2f(0, 0); glVertex3f(s, s, -s);
    glTexCoord2f(0, 1); glVertex3f(s, -s, -s);
    glNormal3f(0, 0, 1);
    glTexCoord2f(0, 1); glVertex3f(-s, -s, s);
    glTexCoord2f(1, 1); glVertex3f(s, -s, s);
    glTexCoord2f(1, 0); glVertex3f(s, s, s);
    glTexCoord2f(0, 0); glVertex3f(-s, s, s);
    glEnd();

    glBindTexture(GL_TEXTURE_2D, TextureNames[1]);
    glBegin(GL_QUADS);
    glNormal3f(1, 0, 0);
    glTexCoord2f(0, 1); glVertex3f(s, -s, s);
    glTexCoord2f(0, 0); glVertex3f(s, s, s);
    glTexCoord2f(1, 0); glVertex3f(s, s, -s);
    glTexCoord2f(1, 1); glVertex3f(s, -s, -s);
    glNormal3f(-1, 0, 0);
    glTexCoord2f(1, 1); glVertex3f(-s, -s, s);
    glTexCoord2f(1, 0); glVertex3f(-s, s, s);
    glTexCoord2f(0, 0); glVertex3f(-s, s, -s);
    glTexCoord2f(0, 1); glVertex3f(-s, -s, -s);
    glEnd();

    glBindTexture(GL_TEXTURE_2D, TextureNames[2]);
    glBegin(GL_QUADS);
    glNormal3f(0, 1, 0);
    glTexCoord2f(1, 1); glVertex3f(-s, s, s);
    glTexCoord2f(1, 0); glVertex3f(s, s, s);
    glTexCoord2f(0, 0); glVertex3f(s, s, -s);
    glTexCoord2f(0, 1); glVertex3f(-s, s, -s);
    glNormal3f(0, -1, 0);
    glTexCoord2f(1, 1); glVertex3f(-s, -s, s);
    glTexCoord2f(1, 0); glVertex3f(s, -s, s);
    glTexCoord2f(0, 0); glVertex3f(s, -s, -s);
    glTexCoord2f(0, 1); glVertex3f(-s, -s, -s);
    glEnd();
}

void TForm1::Timer1Timer(plat::TObject*) {
    Brightness = static_cast<float>(Brightness + 0.01);
    SetNatezenieSwiatlaOtoczenia(Brightness * 0.5f);
    if (Brightness >= 1.0f) Timer1->SetEnabled(false);  // the fade is over for good
}

void TForm1::FormClose(plat::TObject*, plat::TCloseAction&) {
    glDeleteTextures(3, TextureNames);
    plat::ShowCursor(true);
}

void RunSaver() {
    plat::Application->CreateForm(Form1);
    plat::Application->Run();
}
