#include "platform/system/Text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <iconv.h>
#include <locale.h>
#include <wctype.h>

namespace {

using plat::AnsiString;

TEST(IntToStr, WritesPlainDecimal) {
    EXPECT_EQ(plat::IntToStr(0), "0");
    EXPECT_EQ(plat::IntToStr(-42), "-42");
    EXPECT_EQ(plat::IntToStr(std::numeric_limits<long long>::min()), "-9223372036854775808");
    EXPECT_EQ(plat::IntToStr(std::numeric_limits<long long>::max()), "9223372036854775807");
}

// ---------------------------------------------------------------------------------------------

class FloatToStrTest : public ::testing::Test {
protected:
    void SetUp() override { plat::SetDecimalSeparator('.'); }
    void TearDown() override { plat::SetDecimalSeparator('.'); }
};

TEST_F(FloatToStrTest, GeneralFormat) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {1.5, "1.5"},
        {-2.25, "-2.25"},
        {10, "10"},
        {100, "100"},
        {123456.789, "123456.789"},
        {0.1f, "0.100000001490116"},  // the float's exact value, widened
        {12.1f, "12.1000003814697"},
        {0.1 + 0.2, "0.3"},            // rounded to 15 digits before trimming
        {123456789012345, "123456789012345"},
        {1e15, "1E15"},
        {999999999999999.9, "1E15"},   // rounding carries into a 16th integer digit
        {1234567890123456, "1.23456789012346E15"},
        {1e100, "1E100"},
        {0.0001, "0.0001"},
        {0.000123, "0.000123"},
        {0.00001, "1E-5"},
        {1.5e-6, "1.5E-6"},
        {-2.5e-10, "-2.5E-10"},
        {std::numeric_limits<double>::max(), "1.79769313486232E308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {std::nan(""), "NAN"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::FloatToStr(c.value), c.text) << "value " << c.value;
}

TEST_F(FloatToStrTest, UsesTheChosenSeparatorWhateverTheProcessLocale) {
    plat::SetDecimalSeparator(',');
    EXPECT_EQ(plat::DecimalSeparator(), ',');
    EXPECT_EQ(plat::FloatToStr(1.5), "1,5");
    EXPECT_EQ(plat::FloatToStr(-1.5e-6), "-1,5E-6");
    EXPECT_EQ(plat::FloatToStr(0.0001), "0,0001");
    EXPECT_EQ(plat::FloatToStr(42), "42");
}

// The Polish locale scripts/setup.sh generates.
bool PolishLocaleInstalled() {
    locale_t loc = newlocale(LC_NUMERIC_MASK, "pl_PL.UTF-8", static_cast<locale_t>(0));
    if (loc) freelocale(loc);
    return loc != static_cast<locale_t>(0);
}

// The first DecimalSeparator() call reads the user's locale, so this runs in a fresh process
// (the threadsafe death-test style re-executes the test binary).
TEST(DecimalSeparator, DefaultsToTheUserLocaleWithoutChangingTheProcessLocale) {
    ASSERT_TRUE(PolishLocaleInstalled()) << "no pl_PL.UTF-8 locale: scripts/setup.sh generates it";
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            setenv("LC_ALL", "pl_PL.UTF-8", 1);
            const char separator = plat::DecimalSeparator();
            const std::string text = plat::FloatToStr(-2.25);
            const std::string processLocale = std::setlocale(LC_NUMERIC, nullptr);
            char printed[16];
            std::snprintf(printed, sizeof printed, "%.1f", 0.5);
            std::fprintf(stderr, "separator '%c' text %s process locale %s printf %s\n", separator,
                         text.c_str(), processLocale.c_str(), printed);
            std::_Exit(separator == ',' && text == "-2,25" && processLocale == "C" &&
                              std::strcmp(printed, "0.5") == 0
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0), "separator ','");
}

// ---------------------------------------------------------------------------------------------

TEST(IntToHex, UpperCaseZeroFilled) {
    EXPECT_EQ(plat::IntToHex(0, 0), "0");
    EXPECT_EQ(plat::IntToHex(255, 1), "FF");
    EXPECT_EQ(plat::IntToHex(255, 4), "00FF");
    EXPECT_EQ(plat::IntToHex(0xABCDEF, 8), "00ABCDEF");
    EXPECT_EQ(plat::IntToHex(UINT64_MAX, 2), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(plat::IntToHex(1, -3), "1");
    EXPECT_EQ(plat::IntToHex(1, 1 << 30).size(), 64u);  // a wild width is capped
}

// ---------------------------------------------------------------------------------------------

TEST(StrToIntDef, AcceptsAndRejects) {
    constexpr int F = -777;  // the fallback
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"0", 0},
        {"12", 12},
        {" 12", 12},
        {"\t\r\n 12", 12},
        {"+5", 5},
        {"-5", -5},
        {"007", 7},
        {"-0x1F", -31},
        {"$ff", 255},
        {"$FF", 255},
        {"x10", 16},
        {"X10", 16},
        {"0x10", 16},
        {"0X10", 16},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"$7FFFFFFF", 2147483647},
        {"$80000000", -2147483647 - 1},
        {"$FFFFFFFF", -1},
        {"-$1", -1},
        {"0000000000000000000000000042", 42},
        {"12 ", F},
        {"1e3", F},
        {"1.0", F},
        {"", F},
        {" ", F},
        {"2147483648", F},
        {"-2147483649", F},
        {"99999999999999999999999999", F},
        {"$100000000", F},
        {"$", F},
        {"0x", F},
        {"x", F},
        {"-", F},
        {"+", F},
        {"--1", F},
        {"+-1", F},
        {"- 1", F},
        {"0x-1", F},
        {"$fg", F},
        {"12a", F},
        {"ab", F},
        {"0b1", F},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::StrToIntDef(c.text, F), c.value) << '"' << c.text << '"';
}

TEST(StrToIntDef, EmbeddedNulAndHighBytesAreJunk) {
    EXPECT_EQ(plat::StrToIntDef(std::string("1\0002", 3), -1), -1);
    EXPECT_EQ(plat::StrToIntDef(std::string("\0007", 2), -1), 7);  // NUL is <= ' ': a blank
    EXPECT_EQ(plat::StrToIntDef("\xA0" "7", -1), -1);             // 0xA0 is not a blank byte
}

// ---------------------------------------------------------------------------------------------
// Windows-1250

// Polish letters in Windows-1250 and in UTF-8.
const char kPolishCp1250[] = "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF \xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF";
const char kPolishUtf8[] = u8"ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ";

std::string AllBytes() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

bool IsUndefinedInCp1250(unsigned char b) {
    return b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98;
}

TEST(Cp1250, PolishLettersRoundTrip) {
    EXPECT_EQ(plat::Cp1250ToUtf8(kPolishCp1250), kPolishUtf8);
    EXPECT_EQ(plat::Utf8ToCp1250(kPolishUtf8), kPolishCp1250);
    EXPECT_EQ(plat::Cp1250ToUtf16(kPolishCp1250), u"ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ");
}

// The table checked byte by byte against the C library's own CP1250 converter.
TEST(Cp1250, TableMatchesIconv) {
    iconv_t cd = iconv_open("UTF-8", "CP1250");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    for (int b = 0; b < 256; ++b) {
        if (IsUndefinedInCp1250(static_cast<unsigned char>(b))) continue;
        char in = static_cast<char>(b);
        char out[8] = {};
        char* inPtr = &in;
        char* outPtr = out;
        size_t inLeft = 1, outLeft = sizeof out;
        ASSERT_NE(iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1)) << b;
        EXPECT_EQ(plat::Cp1250ToUtf8(std::string(1, in)), std::string(out, outPtr)) << "byte " << b;
    }
    iconv_close(cd);
}

TEST(Cp1250, EveryByteRoundTripsAndUtf16AgreesWithUtf8) {
    const std::string bytes = AllBytes();
    EXPECT_EQ(plat::Utf8ToCp1250(plat::Cp1250ToUtf8(bytes)), bytes);
    const std::u16string wide = plat::Cp1250ToUtf16(bytes);
    ASSERT_EQ(wide.size(), 256u);
    for (int b = 0; b < 256; ++b) {
        const std::string utf8 = plat::Cp1250ToUtf8(std::string(1, static_cast<char>(b)));
        // Every character of the code page is in the BMP below U+0800 or a 3-byte sequence.
        char32_t decoded = static_cast<unsigned char>(utf8[0]);
        if (utf8.size() == 2) decoded = ((utf8[0] & 0x1F) << 6) | (utf8[1] & 0x3F);
        if (utf8.size() == 3) decoded = ((utf8[0] & 0x0F) << 12) | ((utf8[1] & 0x3F) << 6) | (utf8[2] & 0x3F);
        EXPECT_EQ(static_cast<char32_t>(wide[b]), decoded) << "byte " << b;
    }
    // The undefined positions pass through as the C1 controls of the same number.
    EXPECT_EQ(wide[0x81], u'\u0081');
    EXPECT_EQ(wide[0x98], u'\u0098');
}

TEST(Cp1250, Utf8ToCp1250ReplacesWhatItCannotMap) {
    const struct {
        const char* utf8;
        const char* cp1250;
    } cases[] = {
        {u8"€ – „cudzysłów”", "\x80 \x96 \x84" "cudzys\xB3" "\xF3w\x94"},
        {u8"日本", "??"},              // not in the code page
        {u8"😀x", "?x"},              // four-byte sequence, one character
        {u8"\uFFFD", "?"},
        {"a\xFF" "b", "a?b"},          // never valid in UTF-8
        {"\xC0\xAF", "??"},            // overlong '/'
        {"\xE0\x80\xAF", "???"},       // overlong, three bytes
        {"\xED\xA0\x80", "???"},       // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", "????"},  // above U+10FFFF
        {"\xE2\x82", "?"},             // cut short at the end
        {"\xE2\x82" "a", "?a"},        // cut short before ASCII
        {"\x80" "a", "?a"},            // stray continuation byte
    };
    for (const auto& c : cases) EXPECT_EQ(plat::Utf8ToCp1250(c.utf8), c.cp1250) << c.utf8;
}

// ---------------------------------------------------------------------------------------------

TEST(AnsiLowerCase, PolishAndAscii) {
    EXPECT_EQ(plat::AnsiLowerCase("Za\xBF\xF3\xB3\xE6 G\xCA\x8C\x4C\xA5 JA\x8F\xD1 /S"),
              "za\xBF\xF3\xB3\xE6 g\xEA\x9C\x6C\xB9 ja\x9F\xF1 /s");
    EXPECT_EQ(plat::AnsiLowerCase(kPolishCp1250),
              "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF \xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF");
}

// Every byte against Unicode's own lower-casing (towlower in the C.UTF-8 locale): where the
// small letter exists in the code page, that is the answer; otherwise the byte stays.
TEST(AnsiLowerCase, AgreesWithUnicodeForEveryByte) {
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (utf8 == static_cast<locale_t>(0)) GTEST_SKIP() << "no C.UTF-8 locale";
    const std::string bytes = AllBytes();
    const std::string lowered = plat::AnsiLowerCase(bytes);
    const std::u16string wide = plat::Cp1250ToUtf16(bytes);
    for (int b = 0; b < 256; ++b) {
        const wint_t lower = towlower_l(static_cast<wint_t>(wide[b]), utf8);
        char expected = static_cast<char>(b);
        for (int candidate = 0; candidate < 256; ++candidate)
            if (static_cast<wint_t>(wide[candidate]) == lower) expected = static_cast<char>(candidate);
        EXPECT_EQ(lowered[b], expected) << "byte " << b;
    }
    freelocale(utf8);
}

}  // namespace
