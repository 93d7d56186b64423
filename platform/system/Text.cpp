// Text conversions of the form library. Every text the program keeps is 8-bit Windows-1250;
// UTF-8 and UTF-16 exist only at the boundaries to X11 and Win32.
#include "platform/system/Text.h"

#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/system/Cp1250.h"

namespace plat {

AnsiString IntToStr(long long value) { return std::to_string(value); }

// ---------------------------------------------------------------------------------------------
// Decimal separator

namespace {

// No separator chosen yet: the first DecimalSeparator() call asks the user's locale.
constexpr int kSeparatorUnset = -1;
std::atomic<int> g_decimalSeparator{kSeparatorUnset};

}  // namespace

char DecimalSeparator() {
    int separator = g_decimalSeparator.load(std::memory_order_acquire);
    if (separator == kSeparatorUnset) {
        int expected = kSeparatorUnset;
        const int fromLocale = static_cast<unsigned char>(UserLocaleDecimalSeparator());
        // A SetDecimalSeparator that raced us wins.
        if (g_decimalSeparator.compare_exchange_strong(expected, fromLocale))
            separator = fromLocale;
        else
            separator = expected;
    }
    return static_cast<char>(separator);
}

void SetDecimalSeparator(char separator) {
    g_decimalSeparator.store(static_cast<unsigned char>(separator), std::memory_order_release);
}

// ---------------------------------------------------------------------------------------------
// FloatToStr

AnsiString FloatToStr(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";  // -0 too, as the classic library prints it

    // Round to 15 significant digits first (to_chars is locale-free): "-d.dddddddddddddde+XX".
    // The notation is chosen on the rounded value, so 999999999999999.9 becomes "1E15".
    constexpr int kPrecision = 15;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::scientific, kPrecision - 1);
    const char* p = buffer;
    const char* const end = result.ptr;

    AnsiString text;
    if (*p == '-') {
        text += '-';
        ++p;
    }
    std::string digits;
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);  // from_chars accepts '-' only
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    const char separator = DecimalSeparator();
    // Fixed notation from 0.0001 up to 15 integer digits; below and above, exponent form.
    if (exponent < -4 || exponent >= kPrecision) {
        text += digits[0];
        if (digits.size() > 1) {
            text += separator;
            text.append(digits, 1, std::string::npos);
        }
        text += 'E';
        text += std::to_string(exponent);
    } else if (exponent < 0) {
        text += '0';
        text += separator;
        text.append(static_cast<size_t>(-exponent - 1), '0');
        text += digits;
    } else {
        const size_t integerDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= integerDigits) {
            text += digits;
            text.append(integerDigits - digits.size(), '0');
        } else {
            text.append(digits, 0, integerDigits);
            text += separator;
            text.append(digits, integerDigits, std::string::npos);
        }
    }
    return text;
}

// ---------------------------------------------------------------------------------------------
// IntToHex

AnsiString IntToHex(std::uint64_t value, int digits) {
    // A 64-bit value never needs more than 16 digits; the cap keeps a wild width cheap.
    constexpr int kMaxWidth = 64;
    if (digits > kMaxWidth) digits = kMaxWidth;
    static const char kHex[] = "0123456789ABCDEF";
    char buffer[16];
    int length = 0;
    do {
        buffer[sizeof buffer - 1 - length++] = kHex[value & 0xF];
        value >>= 4;
    } while (value != 0);
    AnsiString text;
    if (digits > length) text.assign(static_cast<size_t>(digits - length), '0');
    text.append(buffer + sizeof buffer - length, static_cast<size_t>(length));
    return text;
}

// ---------------------------------------------------------------------------------------------
// StrToIntDef

int StrToIntDef(const AnsiString& text, int fallback) {
    const size_t n = text.size();
    size_t i = 0;
    while (i < n && static_cast<unsigned char>(text[i]) <= ' ') ++i;

    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    bool hex = false;
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i == n) return fallback;  // no digits at all

    // Hexadecimal takes the full 32 bits (so "$FFFFFFFF" is -1, as the classic Val gives it);
    // decimal must fit a signed 32-bit value, with one more for the negative side.
    const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    std::uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return fallback;
        magnitude = magnitude * (hex ? 16 : 10) + digit;  // magnitude <= limit < 2^32: no overflow
        if (magnitude > limit) return fallback;
    }

    if (hex) {
        // Wrap to 32 bits like the classic runtime, then reinterpret as signed.
        std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
        if (negative) bits = 0u - bits;
        return bits <= 0x7FFFFFFFu ? static_cast<int>(bits)
                                   : static_cast<int>(static_cast<std::int64_t>(bits) - 0x100000000ll);
    }
    const std::int64_t signedValue =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return static_cast<int>(signedValue);
}

// ---------------------------------------------------------------------------------------------
// Windows-1250

namespace {

// Reverse table; every code point of the code page lies below U+2123 (the trade mark sign).
constexpr char32_t kReverseSize = 0x2123;

const std::array<unsigned char, kReverseSize>& CodePointToCp1250Table() {
    static const auto table = [] {
        std::array<unsigned char, kReverseSize> reverse{};  // 0 = no byte for it
        for (unsigned byte = 0x80; byte <= 0xFF; ++byte)
            reverse[kCp1250High[byte - 0x80]] = static_cast<unsigned char>(byte);
        return reverse;
    }();
    return table;
}

}  // namespace

char CodePointToCp1250(char32_t codePoint) {
    if (codePoint < 0x80) return static_cast<char>(codePoint);
    if (codePoint < kReverseSize) {
        const unsigned char byte = CodePointToCp1250Table()[codePoint];
        if (byte != 0) return static_cast<char>(byte);
    }
    return '?';
}

namespace {

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i]. Returns the code point, or U+FFFD for an invalid
// sequence; `length` is how many bytes to skip: the whole sequence, or the longest start of a
// valid one (at least 1), so one broken sequence becomes one replacement.
char32_t DecodeUtf8(const std::string& text, size_t i, size_t& length) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    length = 1;
    if (lead < 0x80) return lead;

    int continuationBytes;
    char32_t cp;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuationBytes = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuationBytes = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuationBytes = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // no overlong forms
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0xFFFD;
    }

    for (int k = 1; k <= continuationBytes; ++k) {
        if (i + k >= text.size()) return 0xFFFD;
        const unsigned char c = static_cast<unsigned char>(text[i + k]);
        const unsigned char lo = k == 1 ? low : 0x80;
        const unsigned char hi = k == 1 ? high : 0xBF;
        if (c < lo || c > hi) return 0xFFFD;
        cp = (cp << 6) | (c & 0x3F);
        length = k + 1;
    }
    return cp;
}

}  // namespace

AnsiString AnsiLowerCase(const AnsiString& text) {
    // Fixed Windows-1250 table rather than the C locale: the texts are Windows-1250 whatever
    // locale the user runs.
    static const auto table = [] {
        std::array<unsigned char, 256> lower{};
        for (unsigned c = 0; c < 256; ++c) lower[c] = static_cast<unsigned char>(c);
        for (unsigned c = 'A'; c <= 'Z'; ++c) lower[c] = static_cast<unsigned char>(c + 0x20);
        for (unsigned c = 0xC0; c <= 0xDE; ++c)
            if (c != 0xD7) lower[c] = static_cast<unsigned char>(c + 0x20);  // 0xD7 is '×'
        const unsigned char pairs[][2] = {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D}, {0x8E, 0x9E},
                                          {0x8F, 0x9F}, {0xA3, 0xB3}, {0xA5, 0xB9}, {0xAA, 0xBA},
                                          {0xAF, 0xBF}, {0xBC, 0xBE}};
        for (const auto& pair : pairs) lower[pair[0]] = pair[1];
        return lower;
    }();
    AnsiString result = text;
    for (char& c : result) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
    return result;
}

std::string Cp1250ToUtf8(const AnsiString& text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) AppendUtf8(out, Cp1250ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

AnsiString Utf8ToCp1250(const std::string& text) {
    AnsiString out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t length;
        out += CodePointToCp1250(DecodeUtf8(text, i, length));
        i += length;
    }
    return out;
}

std::u16string Cp1250ToUtf16(const AnsiString& text) {
    std::u16string out;
    out.reserve(text.size());
    for (char c : text) out += Cp1250ToCodePoint(static_cast<unsigned char>(c));
    return out;
}

}  // namespace plat
