// The user's number format, from the system's locale settings.
#include "platform/system/Text.h"

namespace plat {

char UserLocaleDecimalSeparator() {
    char separator = '.';
    char buffer[8] = {};
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, sizeof buffer) > 0 &&
        buffer[0] != '\0' && buffer[1] == '\0')
        separator = buffer[0];
    return separator;
}

}  // namespace plat
