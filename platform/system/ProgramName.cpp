#include "platform/system/ProgramName.h"

#include <cctype>

namespace plat {

namespace {

AnsiString& Name() {
    static AnsiString name;
    return name;
}

AnsiString Cased(AnsiString text, int (*change)(int)) {
    for (char& c : text) c = static_cast<char>(change(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

void SetProgramName(const AnsiString& name) { Name() = name; }

const AnsiString& ProgramName() { return Name(); }

AnsiString ProgramInstanceName(const AnsiString& name) { return Cased(name, ::tolower); }

AnsiString MessageTextProperty(const AnsiString& name) { return Cased(name, ::toupper) + "_MESSAGE_TEXT"; }

}  // namespace plat
