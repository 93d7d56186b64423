#include "platform/x11/x11_grab_requests.h"

#include <X11/extensions/record.h>

#include <cstdint>
#include <cstring>

#include "platform/posix/posix_loop.h"
#include "platform/x11/x11_display.h"

namespace plat::x11 {

namespace {

// The core requests' opcodes (X_GrabPointer, X_GrabKeyboard in Xproto.h, whose types clash with
// the program's Win32 ones).
constexpr unsigned char kGrabPointer = 26, kGrabKeyboard = 31;

}  // namespace

struct GrabRequestWatch::Context {
    static void OnData(XPointer closure, XRecordInterceptData* data) {
        auto* watch = reinterpret_cast<GrabRequestWatch*>(closure);
        // Both requests name the grab window in their second 4 bytes.
        std::uint32_t window = 0;
        const bool asked = data->category == XRecordFromClient && data->data_len >= 2;
        if (asked) std::memcpy(&window, data->data + 4, sizeof window);
        XRecordFreeData(data);
        if (asked) watch->onRequest_(window);
    }
};

GrabRequestWatch::GrabRequestWatch(Display* own, std::function<void(Window)> onRequest)
    : own_(own), onRequest_(std::move(onRequest)) {
    int major = 0, minor = 0;
    if (!XRecordQueryVersion(own, &major, &minor)) return;
    XRecordRange* ranges[2] = {XRecordAllocRange(), XRecordAllocRange()};
    if (!ranges[0] || !ranges[1]) return;
    ranges[0]->core_requests = {kGrabPointer, kGrabPointer};
    ranges[1]->core_requests = {kGrabKeyboard, kGrabKeyboard};
    XRecordClientSpec clients = XRecordAllClients;
    context_ = XRecordCreateContext(own, 0, &clients, 1, ranges, 2);
    XFree(ranges[0]);
    XFree(ranges[1]);
    if (!context_) return;
    XSync(own, False);
    // The data connection is RECORD's alone from here on: it carries nothing else.
    data_ = XOpenDisplay(DisplayString(own));
    if (!data_ || !XRecordEnableContextAsync(data_, context_, Context::OnData, reinterpret_cast<XPointer>(this))) {
        if (data_) XCloseDisplay(data_);
        data_ = nullptr;
        XRecordFreeContext(own, context_);
        context_ = 0;
        return;
    }
    // Should the server go, the main connection reports it; this one just stays quiet.
    XSetIOErrorExitHandler(data_, [](Display*, void*) {}, nullptr);
    XFlush(data_);
    posix::WatchReadable(ConnectionNumber(data_), [this] {
        // A connection the server has dropped stays readable; RECORD's calls on it would crash.
        if (ConnectionLost()) {
            posix::UnwatchReadable(ConnectionNumber(data_));
            return;
        }
        XRecordProcessReplies(data_);
    });
}

GrabRequestWatch::~GrabRequestWatch() {
    if (!context_) return;
    if (ConnectionLost()) {
        if (data_) posix::UnwatchReadable(ConnectionNumber(data_));
        return;
    }
    if (data_) {
        posix::UnwatchReadable(ConnectionNumber(data_));
        XRecordDisableContext(own_, context_);
        XSync(own_, False);
        XCloseDisplay(data_);
    }
    XRecordFreeContext(own_, context_);
    XFlush(own_);
}

}  // namespace plat::x11
