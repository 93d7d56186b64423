// Text conversions of the form library: all texts are 8-bit Windows-1250 strings.
#pragma once

#include <string>
#include <cstdint>

#include "platform/contract/WinTypes.h"

namespace plat {

// Plain decimal.
AnsiString IntToStr(long long value);

// General float format: up to 15 significant digits, no trailing zeros, the user's decimal
// separator (DecimalSeparator()); exponent form only when fixed notation would need more digits.
AnsiString FloatToStr(double value);

// Upper-case hexadecimal, filled with leading zeros to at least `digits` characters.
AnsiString IntToHex(std::uint64_t value, int digits);

// Leading blanks, optional sign, decimal digits or hexadecimal after "$", "x" or "0x" (either case);
// any other text, an empty text or a value outside the signed 32-bit range gives `fallback`.
int StrToIntDef(const AnsiString& text, int fallback);

// Locale-aware lower-casing of Windows-1250 text (Polish capitals included: Ą -> ą, Ł -> ł, ...).
AnsiString AnsiLowerCase(const AnsiString& text);

// The decimal separator FloatToStr uses ('.' in the C locale, ',' in a Polish one).
char DecimalSeparator();
void SetDecimalSeparator(char separator);

// The user's locale's separator, read without touching the process's own locale; '.' when it
// is not a single byte (possible in UTF-8 locales), as it could not live in a Windows-1250 text.
// Each backend asks its own system (platform/x11, platform/win32).
char UserLocaleDecimalSeparator();

// Display conversions at the backends' boundaries.
std::string Cp1250ToUtf8(const AnsiString& text);
AnsiString Utf8ToCp1250(const std::string& text);  // unmappable characters become '?'
std::u16string Cp1250ToUtf16(const AnsiString& text);

}  // namespace plat
