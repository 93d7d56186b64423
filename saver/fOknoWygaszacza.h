// TForm1: the saver window. A cube whose opposite faces share one of three built-in pictures,
// lit by two lights that fade in over about ten seconds, spinning on its own; the cursor is
// hidden while it runs.
#pragma once

#include <GL/gl.h>

#include "glform/GLFormSCR.h"
#include "platform/forms/Graphics.h"

class TForm1 : public TGLForm {
public:
    explicit TForm1(plat::TComponent* owner);

    void Destroy() override;

    void DrawScene() override;
    void SetUpLights() override;
    void DrawCube(float s);
    void SetUpLight1();
    void SetUpLight2();

    void Timer1Timer(plat::TObject* sender);
    void FormClose(plat::TObject* sender, plat::TCloseAction& action);

    // From the form description.
    plat::TImage* Image1 = nullptr;
    plat::TImage* Image2 = nullptr;
    plat::TImage* Image3 = nullptr;
    plat::TTimer* Timer1 = nullptr;

    float Brightness = 0;
    GLuint TextureNames[3] = {0, 0, 0};

protected:
    void Create() override;
};

extern TForm1* Form1;

// The /s action: the saver window as the main window, then the message loop.
void RunSaver();
