// A modal box's hold on its owner, as on Windows: while the box is open its owner takes no input,
// the box runs a nested message loop (timers tick, paints come, a quit message ends the loop and
// goes on to the outer one), and when the box is gone the owner, if it is still there, takes
// input again and gets the keyboard back. The POSIX backends' MessageBox makes a ModalBox with
// its owner once the box can show (before its window is mapped), runs it until the box closes,
// takes the box's window down and then ends it:
//
//     posix::ModalBox modal(ownerOrNull);
//     ... make and map the box's window ...
//     modal.RunUntil([&] { return box.done; });
//     ... destroy the box's window ...
//     modal.End();  // (or let it go out of scope)
#pragma once

#include <functional>

namespace plat::posix {

// The box's owner as one backend knows its windows.
class ModalOwner {
public:
    virtual ~ModalOwner() = default;
    // Whether the owner is still there: the nested loop runs window procedures, which may destroy
    // it, so a backend looks it up again (by its id, never by an address kept across the loop).
    virtual bool StillThere() const = 0;
    // The owner stops (false) or goes on (true) taking keys and clicks.
    virtual void AllowInput(bool allowed) = 0;
    // After the box: the keyboard goes back to the owner, where the system does not do it itself.
    virtual void TakeFocus() {}
};

class ModalBox {
public:
    // `owner` (nullptr: a box of no window) stops taking input now; it must outlive the ModalBox.
    explicit ModalBox(ModalOwner* owner);
    ~ModalBox() { End(); }
    ModalBox(const ModalBox&) = delete;
    ModalBox& operator=(const ModalBox&) = delete;

    // The nested loop (posix::RunUntil), until `closed` or a quit message.
    void RunUntil(const std::function<bool()>& closed);
    // An owner still there takes input again and the focus back; once, whichever comes first.
    void End();

private:
    ModalOwner* owner_;
};

}  // namespace plat::posix
