// Drawing inside a window another program owns: a screen-saver daemon's window, a settings
// dialog's preview area, or the root window. The form becomes a window of ours covering the
// host (centred in a host larger than GL can draw), with our own GL visual whatever the host's
// is; it takes no input (the host owns the keyboard and the mouse), shows the host's pointer,
// follows the host's size and ends the program (EndProgram, TEndCause::HostGone) when the host
// is destroyed. Only X11 has hosts; the other backends keep Backend's answers (none).
#pragma once

#include "platform/contract/WinTypes.h"

namespace plat {

class TForm;

WindowHandle RootWindowHandle();

// Why `window` cannot hold our drawing, or an empty text when it can.
AnsiString HostProblem(WindowHandle window);

// From here on new forms are created inside `host` and message boxes go to stderr instead of the
// screen. False when the host is gone.
bool BeginHosting(WindowHandle host);

// Shows `form` in the host, sized to it. False when the host went away meanwhile.
bool ShowInHost(TForm* form);

}  // namespace plat
