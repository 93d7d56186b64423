#include "platform/wayland/wayland_input.h"
#include "platform/wayland/wayland_backend.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cmath>
#include <deque>

#include "platform/contract/Backend.h"
#include "platform/posix/posix_cursor.h"
#include "platform/posix/posix_input.h"
#include "platform/wayland/wayland_display.h"

namespace plat::wayland {

InputTarget* TargetOf(wl_surface* surface) {
    return surface ? static_cast<InputTarget*>(wl_surface_get_user_data(surface)) : nullptr;
}

void SetTarget(wl_surface* surface, InputTarget* target) { wl_surface_set_user_data(surface, target); }

namespace {

constexpr int kCursorSize = 24;
constexpr double kAxisUnitsPerNotch = 10;  // what compositors send for one wheel notch

LPARAM PackPoint(Point p) { return posix::PackPoint(p.x, p.y); }

posix::Button ButtonOf(std::uint32_t button) {
    switch (button) {
        case BTN_LEFT: return posix::Button::Left;
        case BTN_MIDDLE: return posix::Button::Middle;
        case BTN_RIGHT: return posix::Button::Right;
        default: return posix::Button::Other;
    }
}

}  // namespace

struct Input::State {
    Connection& connection;
    wl_keyboard* keyboard = nullptr;
    wl_pointer* pointer = nullptr;
    xkb_context* xkb = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* xkbState = nullptr;
    InputTarget* keyboardFocus = nullptr;
    // The surface above the windows the keyboard last left, until a round trip tells whether it
    // went to another surface of ours (OnLeaveChecked below).
    InputTarget* keyboardLeft = nullptr;
    wl_callback* leaveCheck = nullptr;
    wl_callback* keyboardCheck = nullptr;  // ExpectKeyboard's round trip
    // The keyboard came to a surface of ours since ExpectKeyboard asked: one the program took down
    // itself before the answer (a window gone, out of full screen) had it.
    bool keyboardCame = false;
    InputTarget* pointerFocus = nullptr;
    Output* pointerOutput = nullptr;
    std::uint32_t enterSerial = 0;
    Point lastPoint{};
    // Motion since the pointer's last frame: one WM_MOUSEMOVE at the latest place when the frame
    // ends (wl_pointer.frame; each motion alone where the seat has no frames).
    bool motionPending = false;
    unsigned buttons = 0;  // MK_LBUTTON | MK_RBUTTON | MK_MBUTTON held
    int discrete = 0;      // wheel notches told ahead of the axis event
    posix::CursorCounter cursor;
    wl_cursor_theme* theme = nullptr;
    wl_surface* cursorSurface = nullptr;
    // Messages made while libwayland dispatches, handed to their windows after it (Deliver).
    struct Queued {
        InputTarget* target;
        posix::WindowMessage message;
    };
    std::deque<Queued> queued;
    bool deliveryAsked = false;

    explicit State(Connection& c) : connection(c) {}

    bool Active(const char* modifier) const {
        return xkbState && xkb_state_mod_name_is_active(xkbState, modifier, XKB_STATE_MODS_EFFECTIVE) > 0;
    }
    posix::Held Held() const {
        return posix::Held{buttons, Active(XKB_MOD_NAME_SHIFT), Active(XKB_MOD_NAME_CTRL), Active(XKB_MOD_NAME_ALT)};
    }
    void ApplyCursor() {
        if (!pointer || !pointerFocus) return;
        if (cursor.Hidden()) {
            wl_pointer_set_cursor(pointer, enterSerial, nullptr, 0, 0);
            return;
        }
        if (!theme) theme = wl_cursor_theme_load(nullptr, kCursorSize, connection.Shm());
        wl_cursor* cursor = theme ? wl_cursor_theme_get_cursor(theme, "left_ptr") : nullptr;
        if (!cursor || cursor->image_count == 0) return;
        wl_cursor_image* image = cursor->images[0];
        if (!cursorSurface) cursorSurface = wl_compositor_create_surface(connection.Compositor());
        wl_surface_attach(cursorSurface, wl_cursor_image_get_buffer(image), 0, 0);
        wl_surface_damage(cursorSurface, 0, 0, static_cast<int>(image->width), static_cast<int>(image->height));
        wl_surface_commit(cursorSurface);
        wl_pointer_set_cursor(pointer, enterSerial, cursorSurface, static_cast<int>(image->hotspot_x),
                              static_cast<int>(image->hotspot_y));
    }
    // Messages reach the window procedure after libwayland's dispatch (one Connection::Defer for
    // all that came in it), and not at all once the window is gone.
    void Send(InputTarget* target, const posix::WindowMessage& m) {
        if (!target || !target->InputAllowed() || !m.msg) return;
        queued.push_back({target, m});
        if (deliveryAsked) return;
        deliveryAsked = true;
        connection.Defer([this] { Deliver(); });
    }
    void Deliver() {
        // Taken one by one off the queue: a window procedure may run a nested loop (a box's),
        // which delivers what came meanwhile after what waits here.
        deliveryAsked = false;
        while (!queued.empty()) {
            const Queued q = queued.front();
            queued.pop_front();
            if (q.target == keyboardFocus || q.target == pointerFocus)
                q.target->Input(q.message.msg, q.message.wParam, q.message.lParam);
        }
    }
    void SendMotion() {
        if (!motionPending) return;
        motionPending = false;
        if (pointerFocus) Send(pointerFocus, {WM_MOUSEMOVE, posix::KeyFlags(Held()), PackPoint(lastPoint)});
    }
};

namespace {

using S = Input::State;

// --- yielding to a lock screen
// Once the compositor has answered everything it sent with a keyboard leave from a surface of ours
// above the windows (that surface still there: not one the compositor took away with its output),
// the keyboard is on no surface of ours: another client's surface took it (a lock screen; on sway
// 1.7 once the saver's surfaces have stepped below the lock's, Window::Restack). The
// program ends, so the lock shows on every output.
void OnLeaveChecked(void* data, wl_callback* callback, std::uint32_t) {
    S& s = *static_cast<S*>(data);
    wl_callback_destroy(callback);
    s.leaveCheck = nullptr;
    const bool keyboardTaken = s.keyboardLeft && !s.keyboardFocus;
    s.keyboardLeft = nullptr;
    if (keyboardTaken) s.connection.Defer([] { EndProgram(TEndCause::InputTaken); });
}
const wl_callback_listener kLeaveCheckListener = {OnLeaveChecked};
// Remembers a keyboard leave from a surface of ours above the windows and asks for the round trip.
void CheckLeave(S& s, wl_surface* surface) {
    InputTarget* target = TargetOf(surface);
    if (!target || !target->AboveWindows()) return;
    s.keyboardLeft = target;
    if (!s.leaveCheck) {
        s.leaveCheck = wl_display_sync(s.connection.Display());
        wl_callback_add_listener(s.leaveCheck, &kLeaveCheckListener, &s);
    }
}

// A lock already up when the saver's surfaces came holds the keyboard: the compositor gave it to
// none of ours (sway 1.7 keeps it on the older overlay surface, the lock's, and draws that one
// above ours). Asked once the compositor has handled the surfaces' first buffers.
void OnKeyboardChecked(void* data, wl_callback* callback, std::uint32_t) {
    S& s = *static_cast<S*>(data);
    wl_callback_destroy(callback);
    s.keyboardCheck = nullptr;
    if (s.keyboard && !s.keyboardFocus && !s.keyboardCame) s.connection.Defer([] { EndProgram(TEndCause::InputTaken); });
}
const wl_callback_listener kKeyboardCheckListener = {OnKeyboardChecked};

// --- keyboard
void OnKeymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
    S& s = *static_cast<S*>(data);
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
        close(fd);
        return;
    }
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED) return;
    xkb_keymap* keymap = xkb_keymap_new_from_string(s.xkb, static_cast<const char*>(text), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                    XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    if (!keymap) return;
    xkb_state_unref(s.xkbState);
    xkb_keymap_unref(s.keymap);
    s.keymap = keymap;
    s.xkbState = xkb_state_new(keymap);
}
void OnKeyboardEnter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*) {
    S& s = *static_cast<S*>(data);
    s.keyboardFocus = TargetOf(surface);
    if (s.keyboardFocus) s.keyboardCame = true;
}
void OnKeyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface) {
    S& s = *static_cast<S*>(data);
    s.keyboardFocus = nullptr;
    CheckLeave(s, surface);
}
void OnKey(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state) {
    S& s = *static_cast<S*>(data);
    if (!s.keymap) return;
    const bool down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
    const xkb_keycode_t keycode = key + 8;  // evdev codes to xkb's, as X11's are
    // The key's own symbol (first group, first level), as X11's backend reads it: Shift+A is 'A'.
    const xkb_keysym_t* syms = nullptr;
    const int count = xkb_keymap_key_get_syms_by_level(s.keymap, keycode, 0, 0, &syms);
    s.Send(s.keyboardFocus, posix::KeyMessage(count > 0 ? syms[0] : XKB_KEY_NoSymbol, key, down, s.Held()));
}
void OnModifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
                 std::uint32_t locked, std::uint32_t group) {
    S& s = *static_cast<S*>(data);
    if (s.xkbState) xkb_state_update_mask(s.xkbState, depressed, latched, locked, 0, 0, group);
}
void OnRepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
const wl_keyboard_listener kKeyboardListener = {OnKeymap, OnKeyboardEnter, OnKeyboardLeave, OnKey, OnModifiers,
                                                OnRepeatInfo};

// --- pointer
void OnPointerEnter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    S& s = *static_cast<S*>(data);
    s.pointerFocus = TargetOf(surface);
    s.enterSerial = serial;
    if (!s.pointerFocus) return;
    s.pointerOutput = s.pointerFocus->OnOutput();
    s.lastPoint = s.pointerFocus->ClientPoint(wl_fixed_to_double(x), wl_fixed_to_double(y));
    s.ApplyCursor();
}
void OnPointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
    S& s = *static_cast<S*>(data);
    s.pointerFocus = nullptr;
    s.motionPending = false;
}
void OnMotion(void* data, wl_pointer* pointer, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    S& s = *static_cast<S*>(data);
    if (!s.pointerFocus) return;
    s.lastPoint = s.pointerFocus->ClientPoint(wl_fixed_to_double(x), wl_fixed_to_double(y));
    s.motionPending = true;
    if (wl_pointer_get_version(pointer) < WL_POINTER_FRAME_SINCE_VERSION) s.SendMotion();
}
void OnButton(void* data, wl_pointer*, std::uint32_t, std::uint32_t time, std::uint32_t button, std::uint32_t state) {
    S& s = *static_cast<S*>(data);
    if (!s.pointerFocus) return;
    s.SendMotion();  // a move in the same frame comes first, as it would alone
    posix::Held held = s.Held();
    const posix::WindowMessage m = posix::ButtonMessage(s.pointerFocus->DoubleClicks(), ButtonOf(button),
                                                        state == WL_POINTER_BUTTON_STATE_PRESSED, time, held,
                                                        s.lastPoint.x, s.lastPoint.y);
    s.buttons = held.buttons;
    s.Send(s.pointerFocus, m);
}
void Wheel(S& s, int delta) {
    if (!s.pointerFocus) return;
    s.SendMotion();
    s.Send(s.pointerFocus, posix::WheelMessage(delta, s.Held(), s.lastPoint.x, s.lastPoint.y));
}
void OnAxis(void* data, wl_pointer*, std::uint32_t, std::uint32_t axis, wl_fixed_t value) {
    S& s = *static_cast<S*>(data);
    if (axis != WL_POINTER_AXIS_VERTICAL_SCROLL) return;
    // Wayland scrolls down with positive values; Windows' wheel turns away from the user with them.
    if (s.discrete != 0) {
        Wheel(s, -s.discrete * WHEEL_DELTA);
        s.discrete = 0;
        return;
    }
    Wheel(s, static_cast<int>(std::lround(-wl_fixed_to_double(value) / kAxisUnitsPerNotch * WHEEL_DELTA)));
}
void OnFrame(void* data, wl_pointer*) {
    S& s = *static_cast<S*>(data);
    s.discrete = 0;
    s.SendMotion();
}
void OnAxisSource(void*, wl_pointer*, std::uint32_t) {}
void OnAxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
void OnAxisDiscrete(void* data, wl_pointer*, std::uint32_t axis, std::int32_t discrete) {
    if (axis == WL_POINTER_AXIS_VERTICAL_SCROLL) static_cast<S*>(data)->discrete = discrete;
}
void OnAxisValue120(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
const wl_pointer_listener kPointerListener = {OnPointerEnter, OnPointerLeave, OnMotion,     OnButton,
                                              OnAxis,         OnFrame,        OnAxisSource, OnAxisStop,
                                              OnAxisDiscrete, OnAxisValue120};

// --- seat
void OnCapabilities(S& s, wl_seat* seat, std::uint32_t caps) {
    if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !s.keyboard) {
        s.keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(s.keyboard, &kKeyboardListener, &s);
    } else if (!(caps & WL_SEAT_CAPABILITY_KEYBOARD) && s.keyboard) {
        wl_keyboard_destroy(s.keyboard);
        s.keyboard = nullptr;
        s.keyboardFocus = nullptr;
    }
    if ((caps & WL_SEAT_CAPABILITY_POINTER) && !s.pointer) {
        s.pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(s.pointer, &kPointerListener, &s);
    } else if (!(caps & WL_SEAT_CAPABILITY_POINTER) && s.pointer) {
        wl_pointer_destroy(s.pointer);
        s.pointer = nullptr;
        s.pointerFocus = nullptr;
    }
}

}  // namespace

Input::Input(Connection& connection) : state_(std::make_unique<State>(connection)) {
    state_->xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    wl_seat* seat = connection.Seat();
    if (!seat) return;
    State* s = state_.get();
    connection.onSeatCapabilities = [s, seat](std::uint32_t caps) { OnCapabilities(*s, seat, caps); };
    OnCapabilities(*s, seat, connection.SeatCapabilities());
}

Input::~Input() {
    State& s = *state_;
    s.connection.onSeatCapabilities = nullptr;
    if (s.leaveCheck) wl_callback_destroy(s.leaveCheck);
    if (s.keyboardCheck) wl_callback_destroy(s.keyboardCheck);
    if (s.keyboard) wl_keyboard_destroy(s.keyboard);
    if (s.pointer) wl_pointer_destroy(s.pointer);
    if (s.cursorSurface) wl_surface_destroy(s.cursorSurface);
    if (s.theme) wl_cursor_theme_destroy(s.theme);
    xkb_state_unref(s.xkbState);
    xkb_keymap_unref(s.keymap);
    xkb_context_unref(s.xkb);
}

int Input::ShowCursor(bool show) {
    const int count = state_->cursor.Show(show);
    state_->ApplyCursor();
    return count;
}

void Input::ExpectKeyboard() {
    State& s = *state_;
    if (!s.keyboard || s.keyboardCheck) return;
    s.keyboardCame = s.keyboardFocus != nullptr;
    s.keyboardCheck = wl_display_sync(s.connection.Display());
    wl_callback_add_listener(s.keyboardCheck, &kKeyboardCheckListener, &s);
}

Output* Input::PointerOutput() const { return state_->pointerOutput; }

void Input::Forget(InputTarget* target) {
    auto& queued = state_->queued;
    queued.erase(std::remove_if(queued.begin(), queued.end(), [&](const State::Queued& q) { return q.target == target; }),
                 queued.end());
    if (state_->keyboardFocus == target) state_->keyboardFocus = nullptr;
    if (state_->keyboardLeft == target) state_->keyboardLeft = nullptr;
    if (state_->pointerFocus == target) {
        state_->pointerFocus = nullptr;
        state_->pointerOutput = nullptr;
    }
}

// --- The backend's call
int WaylandBackend::ShowCursor(bool show) {
    return state_ ? state_->input->ShowCursor(show) : (show ? 0 : -1);
}

}  // namespace plat::wayland
