// The user's number format, from the C library's locale data.
#include <langinfo.h>
#include <locale.h>

#include "platform/system/Text.h"

namespace plat {

char UserLocaleDecimalSeparator() {
    char separator = '.';
    locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (user != static_cast<locale_t>(0)) {
        const char* radix = nl_langinfo_l(RADIXCHAR, user);
        if (radix != nullptr && radix[0] != '\0' && radix[1] == '\0') separator = radix[0];
        freelocale(user);
    }
    return separator;
}

}  // namespace plat
