/*
 * Converts between wide and narrow text through the platform layer and skips whitespace in
 * streams. The pointer forms report failure as -1, which the string forms turn into an empty
 * string.
 */
#include "core/TextConvert.h"

#include <cwchar>
#include <locale>

#include "platform/Text.h"

namespace zorel {

int to_narrow(const wchar_t* text, int length, std::string& target, unsigned code_page) {
  // A null text is accepted only with length 0 and then converts as empty text.
  if (length < 0 || (!text && length > 0)) return -1;
  std::wstring wide(text ? text : L"", static_cast<size_t>(length));
  switch (code_page) {
    case code_page_ansi:
    case code_page_1251:
      target = platform::WideToCodePage(wide);
      break;
    case code_page_utf8:
      target = platform::WideToUtf8(wide);
      break;
    default:
      return -1;
  }
  return static_cast<int>(target.size());
}

int to_narrow(const wchar_t* text, std::string& target, unsigned code_page) {
  return to_narrow(text, text ? static_cast<int>(std::wcslen(text)) : 0, target, code_page);
}

int to_wide(const char* text, int length, std::wstring& target) {
  if (length < 0 || (!text && length > 0)) return -1;
  target = platform::CodePageToWide(std::string(text ? text : "", static_cast<size_t>(length)));
  return static_cast<int>(target.size());
}

std::string narrow(const std::wstring& text) {
  std::string out;
  if (to_narrow(text.data(), static_cast<int>(text.size()), out) < 0) return std::string();
  return out;
}

std::wstring to_wstring(const std::string& text) {
  std::wstring out;
  if (to_wide(text.data(), static_cast<int>(text.size()), out) < 0) return std::wstring();
  return out;
}

void skip_whitespace(std::istream& in) {
  const std::ctype<char>& ctype = std::use_facet<std::ctype<char>>(in.getloc());
  while (in.good()) {
    int c = in.peek();
    // Tested on the int, before the cast: as a char, the byte 0xFF could not be told from the end
    // of the stream.
    if (c == std::char_traits<char>::eof()) break;
    char ch = static_cast<char>(c);
    // Only peeked so far, so the first character that is not a space stays in the stream.
    if (!ctype.is(std::ctype_base::space, ch) && !ctype.is(std::ctype_base::blank, ch)) break;
    in.get();
  }
}

}  // namespace zorel
