// Other clients asking the X server for the keyboard or the pointer (GrabKeyboard, GrabPointer),
// whether or not the server grants them: seen through the RECORD extension on a connection of
// its own, watched by the loop. A screen locker that finds the input grabbed retries for a while
// and then gives up; this is how the saver learns that one is asking, so it can let go in time.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <memory>

namespace plat::x11 {

class GrabRequestWatch {
public:
    // Calls `onRequest` with the grab window from the loop each time a client asks for a grab
    // (this program's own requests too). Watches nothing (Watching() false) when the server has
    // no RECORD extension.
    GrabRequestWatch(Display* own, std::function<void(Window)> onRequest);
    ~GrabRequestWatch();
    GrabRequestWatch(const GrabRequestWatch&) = delete;
    GrabRequestWatch& operator=(const GrabRequestWatch&) = delete;

    bool Watching() const { return data_ != nullptr; }

private:
    struct Context;
    Display* own_;
    Display* data_ = nullptr;  // the RECORD data connection
    unsigned long context_ = 0;
    std::function<void(Window)> onRequest_;

};

}  // namespace plat::x11
