// The application object's shared logic; the message loop itself lives in each backend.
#include "platform/Application.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Backend.h"
#include "platform/ProgramName.h"
#include "platform/Windowing.h"

namespace plat {

TApplication* Application = nullptr;

TApplication::TApplication() : TComponent(nullptr) {
    if (!Application) Application = this;
}

TApplication::~TApplication() {
    DestroyForms();
    if (Application == this) Application = nullptr;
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
        std::fprintf(stderr, "%s: %s\n", ProgramInstanceName().c_str(), problem.c_str());
        std::exit(1);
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
}

int TApplication::MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) {
    return plat::MessageBox(0, text, caption, flags);
}

void TApplication::ShowException(const Exception& e) {
    AnsiString message = e.Message();
    if (!message.empty() && message.back() != '.') message += '.';
    plat::MessageBox(0, message, Title, MB_OK | MB_ICONERROR);
}

void ShowMessage(const AnsiString& text) {
    plat::MessageBox(0, text, Application ? Application->Title : AnsiString(), MB_OK);
}

}  // namespace plat
