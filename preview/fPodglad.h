// TForm3: the preview window. It makes itself a disabled child of the host's preview area, takes
// its size and shows the emblem as a square as high as the area, centred, on black.
#pragma once

#include "platform/forms/Form.h"
#include "platform/forms/Graphics.h"

class TForm3 : public plat::TForm {
public:
    explicit TForm3(plat::TComponent* owner);

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // False when the host would not take the window as its child (it went away, or it is a
    // window that cannot hold a picture, such as an input-only one on X11).
    bool EmbedInPreview(plat::WindowHandle host);

    plat::TImage* Image1 = nullptr;
};

extern TForm3* Form3;

// Where the emblem goes in a window of the given size: a square as high as the window, centred
// (left truncated towards zero, so it may be negative when the window is taller than wide).
struct EmblemPlace {
    int left, top, size;
};
EmblemPlace PlaceEmblem(int width, int height);

// The /p action: the preview window inside the host named by parameter 2, then the message loop.
// A host that is 0, not a number or not a window ends it at once.
void RunPreview();
