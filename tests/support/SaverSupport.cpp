#include "support/SaverSupport.h"

#include "platform/Application.h"
#include "saver/fOknoWygaszacza.h"
#include "support/TestSupport.h"

namespace testsupport {

void OpenStill(TForm1* form) {
    EnsureApplication();
    form->Create();
    form->SpinTimer->SetEnabled(false);
    form->Timer1->SetEnabled(false);
    form->Show();
    for (int i = 0; i < 20; ++i) {
        plat::Application->ProcessMessages();
        SleepMs(10);
    }
}

}  // namespace testsupport
