#pragma once
// Text encodings at the platform boundary.
// In memory wide text is std::wstring (32-bit wchar_t); files, streams and buffers hold
// 16-bit little-endian UTF-16 units. Narrow text "in the system's code page" is
// windows-1251, converted here and nowhere else.
#include <string>

namespace platform {

// UTF-16 code units to wide text. Surrogate pairs combine; a lone surrogate is kept as
// its own code unit so that nothing is lost.
std::wstring Utf16ToWide(const std::u16string& units);
// Wide text to UTF-16; characters above U+FFFF become surrogate pairs.
std::u16string WideToUtf16(const std::wstring& text);

// UTF-16 little-endian bytes (even length; a trailing odd byte is ignored).
std::wstring Utf16LeBytesToWide(const std::string& bytes);
std::string WideToUtf16LeBytes(const std::wstring& text);

// The one narrow code page (windows-1251). Characters it cannot hold become '?'.
std::string WideToCodePage(const std::wstring& text);
std::wstring CodePageToWide(const std::string& bytes);

// UTF-8 for the platform's own interfaces (file names, SDL, clipboard).
// Invalid UTF-8 bytes decode as U+FFFD.
std::string WideToUtf8(const std::wstring& text);
std::wstring Utf8ToWide(const std::string& bytes);

}  // namespace platform
