// The application object: title, initialisation, the main form, the message loop, message boxes
// owned by the application and the standard exception display.
#pragma once

#include <vector>

#include "platform/forms/Component.h"
#include "platform/forms/Exceptions.h"
#include "platform/forms/Form.h"

namespace plat {

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    AnsiString Title;

    // Connects to the windowing system, choosing the backend first when nobody chose one. Where
    // it cannot connect (on X11: no display) one line goes to stderr and the application is
    // terminated with exit code 1: nothing can be shown without it.
    void Initialize();

    // Creates a form owned by the application and runs its construction; the first form created
    // becomes the main form.
    template <class T>
    void CreateForm(T*& reference) {
        T* form = new T(this);
        reference = form;
        AddForm(form);
        form->Construct();
    }

    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and dispatches messages until the quit message or Terminate.
    void Run();
    // Dispatches messages until `done` returns true or a quit message arrives (nested loops of
    // modal boxes). The outermost loop takes the quit message; nested loops leave it for it.
    void RunUntil(const std::function<bool()>& done);
    // Handles what is waiting now, without blocking; outside a loop it also takes a pending quit message.
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // What the program returns: 0, or 1 once the program failed (End with TEndCause::Failure,
    // or no connection at Initialize).
    int ExitCode() const { return exitCode_; }
    // The one way the program ends for a cause outside its forms (EndProgram, which backends call):
    // the loops end, and Run then closes the main form as if the user had (its close handler
    // runs); the forms are destroyed as at any end. Safe to call from a backend's error
    // handler: nothing is drawn or sent from here.
    void End(TEndCause cause);

    // A modal box owned by the application: text, caption, buttons and icon as MB_* flags. Once
    // the application is terminated no box shows (0), as a box's loop would end at once.
    int MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags);
    // Shows the exception's message in a box with the title as caption and an error icon.
    void ShowException(const Exception& e);

    // The application's own hidden top-level window.
    WindowHandle Handle();

    // Frees every form (destructor bodies first) in reverse order of creation.
    void DestroyForms();

private:
    void AddForm(TForm* form);
    // Down into the backend chosen at start (Backend::RunUntil, ProcessMessages,
    // ApplicationHandle): the loop and the hidden window.
    void NativeRunUntil(const std::function<bool()>& done);
    void NativeProcessMessages();
    WindowHandle NativeHandle();

    std::vector<TForm*> forms_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    bool ended_ = false;  // by End: the main form was not closed by its own request
    int exitCode_ = 0;
};

extern TApplication* Application;

// Simple message box: application title as caption, OK button (none once terminated).
void ShowMessage(const AnsiString& text);

}  // namespace plat
