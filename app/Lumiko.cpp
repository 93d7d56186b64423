#include "app/Lumiko.h"

#include "app/Wersjapliku.h"
#include "platform/forms/Application.h"
#include "platform/system/CommandLine.h"
#include "platform/system/Text.h"
#include "preview/fPodglad.h"
#include "resources/Product.h"
#include "saver/fOknoWygaszacza.h"

using plat::AnsiString;

namespace {

// Texts in Windows-1250.
const char kTitle[] = LUMIKO_PRODUCT_TITLE;
const char kVersionHead[] = LUMIKO_PRODUCT_TITLE "\nWersja ";
const char kAuthorNotice[] = "\n" LUMIKO_PRODUCT_AUTHOR "\n\ne-mail: " LUMIKO_PRODUCT_EMAIL "\nWWW: " LUMIKO_PRODUCT_WEB;

}  // namespace

AnsiString RunModeFrom(int paramCount, const AnsiString& firstParam) {
    if (paramCount <= 1) return "";
    return plat::AnsiLowerCase(firstParam.substr(0, 2));
}

const char* ApplicationTitle() { return kTitle; }

AnsiString VersionMessage(const AnsiString& version) { return kVersionHead + version + kAuthorNotice; }

int LumikoMain() {
    plat::TApplication application;
    application.Title = kTitle;
    application.Initialize();
    if (application.Terminated()) return application.ExitCode();  // nothing to show on
    try {
        AnsiString runMode = RunModeFrom(plat::ParamCount(), plat::ParamStr(1));
        // The version of our own file, named as the system spells it: ParamStr(0) is the same
        // path in Windows-1250, which cannot spell every folder name.
        if (runMode == "/c" || plat::ParamCount() == 1)
            application.MessageBox(VersionMessage(GetFileVersionText(plat::ModulePath())), kTitle, MB_OK);
        if (runMode == "/p") RunPreview();
        if (runMode == "/s") RunSaver();
    } catch (const plat::Exception& e) {
        application.ShowException(e);
    } catch (...) {
        application.ShowException(plat::Exception(""));
    }
    return application.ExitCode();
}
