#pragma once
// Narrow text in the system's code page (windows-1251 here) and wide text.
#include <istream>
#include <string>

namespace zorel {

constexpr unsigned code_page_ansi = 0;
constexpr unsigned code_page_utf8 = 65001;
constexpr unsigned code_page_1251 = 1251;

// The number of bytes, or -1 for a code page that is not served (target unchanged).
// Characters the code page lacks become "?".
int to_narrow(const wchar_t* text, int length, std::string& target, unsigned code_page = code_page_ansi);
int to_narrow(const wchar_t* text, std::string& target, unsigned code_page = code_page_ansi);
// From the system's code page; the number of characters, or -1.
int to_wide(const char* text, int length, std::wstring& target);

std::string narrow(const std::wstring& text);
std::wstring to_wstring(const std::string& text);

// Skips spaces and blanks while the stream is good.
void skip_whitespace(std::istream& in);

}  // namespace zorel
