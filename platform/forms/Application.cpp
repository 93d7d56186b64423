// The application object's shared logic; the message loop itself lives in each backend.
#include "platform/forms/Application.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/contract/Backend.h"
#include "platform/system/ProgramName.h"
#include "platform/contract/Windowing.h"

namespace plat {

TApplication* Application = nullptr;

TApplication::TApplication() : TComponent(nullptr) {
    if (!Application) Application = this;
}

TApplication::~TApplication() {
    DestroyForms();
    if (Application == this) {
        Application = nullptr;
        // The program's one application: nothing of the windowing system is needed after it.
        if (BackendChosen()) CurrentBackend().Close();
    }
}

void TApplication::AddForm(TForm* form) {
    forms_.push_back(form);
    if (!mainForm_) mainForm_ = form;
}

void TApplication::DestroyForms() {
    while (!forms_.empty()) {
        TForm* form = forms_.back();
        forms_.pop_back();
        form->Destroy();
        delete form;
    }
    mainForm_ = nullptr;
}

void TApplication::Initialize() {
    std::string problem;
    if ((!BackendChosen() && !ChooseBackend(false, problem)) || !CurrentBackend().Open(problem)) {
        for (const std::string& why : PassedOverBackends())
            std::fprintf(stderr, "%s: %s\n", ProgramInstanceName().c_str(), why.c_str());
        std::fprintf(stderr, "%s: %s\n", ProgramInstanceName().c_str(), problem.c_str());
        End(TEndCause::Failure);
    }
}

void TApplication::RunUntil(const std::function<bool()>& done) { NativeRunUntil(done); }

void TApplication::ProcessMessages() { NativeProcessMessages(); }

WindowHandle TApplication::Handle() { return NativeHandle(); }

void TApplication::Terminate() {
    terminated_ = true;
    PostQuitMessage(0);
}

void TApplication::Run() {
    if (mainForm_ && !terminated_) mainForm_->Show();
    // Ends on Terminate or on a quit message, whichever comes first.
    RunUntil([this] { return terminated_; });
    // Ended from outside: the main form is closed as the user would close it, so what its close
    // handler gives back (textures, the cursor) is given back on every way out.
    if (ended_ && mainForm_ && mainForm_->TakesMessages() && mainForm_->Visible() && !mainForm_->Closed())
        mainForm_->Close();
}

void TApplication::End(TEndCause cause) {
    if (cause == TEndCause::Failure) exitCode_ = 1;
    ended_ = true;
    Terminate();
}

void EndProgram(TEndCause cause, const std::string& why) {
    if (!why.empty()) {
        std::fprintf(stderr, "%s: %s\n", ProgramInstanceName().c_str(), why.c_str());
        std::fflush(stderr);
    }
    if (Application)
        Application->End(cause);
    else
        PostQuitMessage(cause == TEndCause::Failure ? 1 : 0);  // whatever loop runs ends
}

int TApplication::MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) {
    if (terminated_) return 0;  // ending: a box would close as soon as it opened
    return plat::MessageBox(0, text, caption, flags);
}

void TApplication::ShowException(const Exception& e) {
    if (terminated_) return;
    AnsiString message = e.Message();
    if (!message.empty() && message.back() != '.') message += '.';
    plat::MessageBox(0, message, Title, MB_OK | MB_ICONERROR);
}

void ShowMessage(const AnsiString& text) {
    // The program is ending (its host went away during construction, say): the box's loop would
    // end as soon as it began, and what failed is what the end brings.
    if (Application && Application->Terminated()) return;
    plat::MessageBox(0, text, Application ? Application->Title : AnsiString(), MB_OK);
}

}  // namespace plat
