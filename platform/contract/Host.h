// Drawing inside a window another program owns: a screen-saver daemon's window, a settings
// dialog's preview area, or the root window. The form becomes a window of ours covering the
// host, with our own GL visual whatever the host's is; it takes no input (the host owns the
// keyboard and the mouse), shows the host's pointer, follows the host's size and ends the
// message loop when the host is destroyed. X11 only.
#pragma once

#include "platform/contract/WinTypes.h"

namespace plat {

class TForm;

WindowHandle RootWindowHandle();

// Why `window` cannot hold our drawing, or an empty text when it can.
AnsiString HostProblem(WindowHandle window);

// From here on new forms are created inside `host`, message boxes go to stderr instead of the
// screen, and SIGTERM, SIGINT and SIGHUP end the message loop. False when the host is gone.
bool BeginHosting(WindowHandle host);

// Shows `form` over the whole host. False when the host went away meanwhile.
bool ShowInHost(TForm* form);

}  // namespace plat
