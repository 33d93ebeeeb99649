#pragma once
// The engine's string helpers: case and character-set conversions, number parsing,
// printf-style formatting and XML entity decoding.
//
// Narrow strings are bytes. StringToWString widens them byte for byte; WStringToString
// narrows into the one narrow code page (windows-1251), with '?' for what it cannot hold.
// Wide formats follow the C library here: "%ls" for a wide string argument, "%s" for narrow.
#include <cstdarg>
#include <cstdint>
#include <string>

namespace Nimb {

std::string StringToUpper(const std::string& text);
std::string StringToLower(const std::string& text);
std::wstring WStringToUpper(const std::wstring& text);

// Each byte becomes the character of the same value (0..255); no code page is applied.
std::wstring StringToWString(const std::string& text);
inline std::wstring ToWideString(const std::string& text) { return StringToWString(text); }
inline std::wstring ToWideString(const std::wstring& text) { return text; }

// Wide to narrow in the code page; never fails, whatever the length.
std::string WStringToString(const std::wstring& text);
inline std::string ToNarrowString(const std::wstring& text) { return WStringToString(text); }

// Without leading and trailing white space.
std::string Trim(const std::string& text);

// Replaces "&lt;", "&amp;", "&gt;", "&quot;", "&apos;", "&nbsp;" (a plain space) and "&cr;"
// (a line feed); any other "&name;" becomes "&" alone, and an '&' with no ';' after it stays.
std::wstring DecodeXMLEntities(const std::wstring& text);
// What DecodeXMLEntities turns back: '&', '"', '<', '>', '\'' and the line feed written as
// "&amp;", "&quot;", "&lt;", "&gt;", "&apos;" and "&cr;"; every other character as it is.
std::string EncodeXMLEntities(const std::string& text);
std::wstring EncodeXMLEntities(const std::wstring& text);

// Decimal with an optional leading '-', or "0x"/"0X" and hexadecimal digits. On false the
// value is 0. Values beyond 32 bits wrap.
bool StringToInt(const std::string& text, int& value);
bool WStringToInt(const std::wstring& text, int& value);
// Decimal with an optional leading '-' and an optional fraction; no exponent, no '+'.
bool WStringToDouble(const std::wstring& text, double& value);

// printf-style formatting into a string of any length up to 1 310 720 characters; longer
// results are cut to that many.
std::string VFormat(const char* format, va_list args);
std::string StrFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::wstring WVFormat(const wchar_t* format, va_list args);
std::wstring WStrFormat(const wchar_t* format, ...);

// 1234567 gives "1,234,567"; a negative value gives an empty string.
std::wstring FormatThousands(int value);

// The longest text the formatters produce.
constexpr size_t kMaxFormattedLength = 1310720;

}  // namespace Nimb
