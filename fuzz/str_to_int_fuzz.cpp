// StrToIntDef on arbitrary bytes, checked against strtoll for plain decimal texts.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/system/Text.h"

namespace {

constexpr int kFallback = 0x5EED;  // a value the reference can tell apart from a real result

// Leading bytes <= ' ', an optional sign, then only decimal digits: the texts strtoll reads
// the same way. Anything else returns false and is only run for crashes.
bool PlainDecimal(const std::string& text, std::string& cleaned) {
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
    cleaned = text.substr(i);
    std::size_t digitsStart = (!cleaned.empty() && (cleaned[0] == '+' || cleaned[0] == '-')) ? 1 : 0;
    if (digitsStart == cleaned.size()) return false;
    for (std::size_t k = digitsStart; k < cleaned.size(); ++k)
        if (cleaned[k] < '0' || cleaned[k] > '9') return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int result = plat::StrToIntDef(text, kFallback);

    std::string cleaned;
    if (!PlainDecimal(text, cleaned)) return 0;
    errno = 0;
    const long long reference = std::strtoll(cleaned.c_str(), nullptr, 10);
    const bool fits = errno == 0 && reference >= INT32_MIN && reference <= INT32_MAX;
    if (fits && result != static_cast<int>(reference)) std::abort();
    if (!fits && result != kFallback) std::abort();
    return 0;
}
