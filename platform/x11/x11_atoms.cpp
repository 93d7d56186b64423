#include "platform/x11/x11_atoms.h"

#include "platform/system/ProgramName.h"
#include "platform/x11/x11_display.h"

namespace plat::x11 {

const Atoms& GetAtoms() { return State()->atoms; }

void InternAtoms(Display* display, Atoms& atoms) {
    const AnsiString messageText = MessageTextProperty();
    struct Entry {
        const char* name;
        Atom Atoms::*slot;
    };
    const Entry table[] = {
        {"WM_DELETE_WINDOW", &Atoms::wmDeleteWindow},
        {"UTF8_STRING", &Atoms::utf8String},
        {"_NET_WM_NAME", &Atoms::netWmName},
        {"_NET_WM_STATE", &Atoms::netWmState},
        {"_NET_WM_STATE_ABOVE", &Atoms::netWmStateAbove},
        {"_NET_WM_STATE_FULLSCREEN", &Atoms::netWmStateFullscreen},
        {"_NET_WM_STATE_MAXIMIZED_VERT", &Atoms::netWmStateMaximizedVert},
        {"_NET_WM_STATE_MAXIMIZED_HORZ", &Atoms::netWmStateMaximizedHorz},
        {"_NET_WM_STATE_HIDDEN", &Atoms::netWmStateHidden},
        {"_NET_WM_WINDOW_TYPE", &Atoms::netWmWindowType},
        {"_NET_WM_WINDOW_TYPE_DIALOG", &Atoms::netWmWindowTypeDialog},
        {"_MOTIF_WM_HINTS", &Atoms::motifWmHints},
        {messageText.c_str(), &Atoms::messageText},
    };
    constexpr int count = static_cast<int>(sizeof table / sizeof table[0]);
    char* names[count];
    Atom values[count] = {};
    for (int i = 0; i < count; ++i) names[i] = const_cast<char*>(table[i].name);
    XInternAtoms(display, names, count, False, values);
    for (int i = 0; i < count; ++i) atoms.*(table[i].slot) = values[i];
}

}  // namespace plat::x11
