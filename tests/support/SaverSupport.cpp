#include "support/SaverSupport.h"

#include "platform/forms/Application.h"
#include "saver/fOknoWygaszacza.h"
#include "support/TestSupport.h"

namespace testsupport {

bool ShownAndPainted(TForm1* form) {
    const Window window = static_cast<Window>(form->Handle());
    return Viewable(window) && FocusedWindow() == window;
}

bool OpenStill(TForm1* form) {
    EnsureApplication();
    form->Construct();
    form->SpinTimer->SetEnabled(false);
    form->Timer1->SetEnabled(false);
    form->Show();
    return WaitUntil([form] { return ShownAndPainted(form); }, std::chrono::seconds(30));
}

}  // namespace testsupport
