// Nothing one run leaves on the X server ends the next. A box closed with `xdotool key --window`
// on the press leaves its key down on the server: xdotool sends the press through XTEST (the box
// has the focus), and the release as a synthetic event to the window the press just closed, which
// fails. The server holds that key down and repeats it to whichever window has the focus; the next
// box and the next saver must not take those repeats for a key of the user's. A real key ends them.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/record.h>
#include <X11/keysym.h>

#include <chrono>
#include <string>

#include "resources/Product.h"
#include "support/TestSupport.h"
#include "support/XServers.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Process;
using testsupport::WaitUntil;

bool KeyDown(Display* d, KeySym key) {
    char keys[32] = {};
    XQueryKeymap(d, keys);
    const KeyCode code = XKeysymToKeycode(d, key);
    return (keys[code / 8] >> (code % 8)) & 1;
}

// Presses of `key` the server makes from now on, whoever gets them (a saver holding the keyboard
// grab gets them alone), seen through the RECORD extension on a connection of the test's own.
class PressesOn {
public:
    PressesOn(const std::string& display, KeySym key) : data_(XOpenDisplay(display.c_str())) {
        Display* d = testsupport::TestDisplay();
        code_ = XKeysymToKeycode(d, key);
        XRecordRange* range = XRecordAllocRange();
        range->device_events = {KeyPress, KeyPress};
        XRecordClientSpec clients = XRecordAllClients;
        context_ = XRecordCreateContext(d, 0, &clients, 1, &range, 1);
        XFree(range);
        XSync(d, False);
        if (data_ && context_) XRecordEnableContextAsync(data_, context_, OnData, reinterpret_cast<XPointer>(this));
    }
    ~PressesOn() {
        Display* d = testsupport::TestDisplay();
        if (context_) {
            XRecordDisableContext(d, context_);
            XSync(d, False);
        }
        if (data_) XCloseDisplay(data_);
        if (context_) XRecordFreeContext(d, context_);
    }
    int Count() {
        if (data_) XRecordProcessReplies(data_);
        return count_;
    }

private:
    static void OnData(XPointer closure, XRecordInterceptData* data) {
        auto* self = reinterpret_cast<PressesOn*>(closure);
        if (data->category == XRecordFromServer && data->data_len >= 1 && data->data[0] == KeyPress &&
            data->data[1] == self->code_)
            ++self->count_;
        XRecordFreeData(data);
    }
    Display* data_;
    XRecordContext context_ = 0;
    KeyCode code_ = 0;
    int count_ = 0;
};

TEST(HeldKeys, AKeyLeftDownOnTheServerEndsNeitherTheNextBoxNorTheNextSaver) {
    testsupport::XServer server(testsupport::XServer::Xvfb("800x600x24"));  // kept between clients
    ASSERT_TRUE(server.Started()) << server.Log();
    testsupport::OnServer on(server.Display());
    ASSERT_TRUE(on.Open());
    Display* d = testsupport::TestDisplay();
    const std::string title = LUMIKO_PRODUCT_TITLE;
    {
        Process first({LUMIKO_BINARY, "/c"});
        const Window box = testsupport::WaitForWindowByName(title, 30000);
        ASSERT_NE(box, 0u) << first.Stderr();
        ASSERT_TRUE(WaitUntil([&] { return testsupport::FocusedWindow() == box; }, 30s));
        testsupport::Xdotool("key --window " + std::to_string(box) + " Return");
        ASSERT_TRUE(first.WaitFor(30000));
    }
    // What xdotool leaves (should another version release the key, it is held down as it would).
    if (!KeyDown(d, XK_Return)) testsupport::Xdotool("keydown Return");
    ASSERT_TRUE(KeyDown(d, XK_Return));

    const struct {
        const char* mode;
        bool box;
    } runs[] = {{"/c", true}, {"/s", false}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.mode);
        // The key that ended the run before stopped the server's repeats: held down again.
        if (&run != runs) testsupport::Xdotool("keyup Return keydown Return");
        Process lumiko({LUMIKO_BINARY, run.mode});
        const Window window = run.box ? testsupport::WaitForWindowByName(title, 30000)
                                      : testsupport::WaitForWindowByClass(testsupport::kProgramInstance, 30000);
        ASSERT_NE(window, 0u) << lumiko.Stderr();
        ASSERT_TRUE(WaitUntil([&] { return testsupport::FocusedWindow() == window || !lumiko.Running(); }, 30s));
        // The server's repeats of the held key reach the window, and it stays.
        PressesOn repeats(server.Display(), XK_Return);
        EXPECT_TRUE(WaitUntil([&] { return repeats.Count() >= 3 || !lumiko.Running(); }, 30s));
        EXPECT_TRUE(lumiko.Running()) << "ended by a key the user never pressed";
        // A key of the user's still ends it.
        testsupport::Xdotool("key Escape");
        ASSERT_TRUE(lumiko.WaitFor(30000)) << "a real key did not end it";
        EXPECT_EQ(lumiko.exitStatus, 0);
    }
    testsupport::Xdotool("keyup Return");
}

}  // namespace
