/*
 * Text is converted, parsed, formatted and escaped here by functions that keep no state of their
 * own and return new strings or fill an output argument. Where narrow and wide text need the same
 * rules, one template serves both. The formatters with variable arguments only open the list and
 * hand it to the va_list forms, which find the buffer size. Parsers go through the text once and
 * refuse it at the first character that does not fit.
 */
#include "engine/base/StringUtil.h"

#include <cstdint>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <vector>

#include "platform/Text.h"

namespace Nimb {

std::string StringToUpper(const std::string& text) {
  std::string out(text);
  // The C function accepts only values of an unsigned char or EOF, so a negative char must be
  // converted first.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string StringToLower(const std::string& text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::wstring WStringToUpper(const std::wstring& text) {
  std::wstring out(text);
  for (wchar_t& c : out) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return out;
}

std::wstring StringToWString(const std::string& text) {
  std::wstring out;
  out.reserve(text.size());
  // Without the unsigned step a byte such as 0xE9 could widen as a negative number instead of 233.
  for (char c : text) out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  return out;
}

// Units 0..255 come back as the bytes StringToWString made them from, so narrow names
// (paths in any encoding) survive the round trip; other characters go through the one
// code page, and what it cannot hold becomes '?'.
std::string WStringToString(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  std::wstring pending;
  // Converts the waiting run of characters above 0xFF in one call. It has to run before a byte is
  // appended, or the output would lose the order of the input, and once more after the loop for a
  // run that ends the text.
  auto flush = [&] {
    if (!pending.empty()) out += platform::WideToCodePage(pending);
    pending.clear();
  };
  for (wchar_t c : text) {
    if (static_cast<uint32_t>(c) <= 0xFF) {
      flush();
      out.push_back(static_cast<char>(c));
    } else {
      pending.push_back(c);
    }
  }
  flush();
  return out;
}

std::string Trim(const std::string& text) {
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  size_t begin = 0, end = text.size();
  while (begin < end && space(text[begin])) ++begin;
  while (end > begin && space(text[end - 1])) --end;
  // Text of white space alone leaves begin equal to end, which gives an empty string.
  return text.substr(begin, end - begin);
}

std::wstring DecodeXMLEntities(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    wchar_t c = text[i];
    // The search for ';' has no length limit, so "a & b; c" takes " b" as a name and becomes "a &
    // c".
    size_t semi = c == L'&' ? text.find(L';', i + 1) : std::wstring::npos;
    if (semi == std::wstring::npos) {
      out.push_back(c);
      ++i;
      continue;
    }
    std::wstring name = text.substr(i + 1, semi - i - 1);
    if (name == L"lt") out.push_back(L'<');
    else if (name == L"amp") out.push_back(L'&');
    else if (name == L"gt") out.push_back(L'>');
    else if (name == L"quot") out.push_back(L'"');
    else if (name == L"apos") out.push_back(L'\'');
    else if (name == L"nbsp") out.push_back(L' ');
    else if (name == L"cr") out.push_back(L'\n');
    else out.push_back(L'&');
    // Decoding continues after the ';' and never looks at its own output, so "&amp;lt;" becomes
    // "&lt;" and not "<".
    i = semi + 1;
  }
  return out;
}

namespace {

template <class Text>
Text EncodeEntities(const Text& text) {
  Text out;
  out.reserve(text.size());
  for (auto c : text) {
    switch (c) {
      // Lists of single characters, unlike a string literal, fit both the narrow and the wide
      // string.
      case '&': out += {'&', 'a', 'm', 'p', ';'}; break;
      case '"': out += {'&', 'q', 'u', 'o', 't', ';'}; break;
      case '<': out += {'&', 'l', 't', ';'}; break;
      case '>': out += {'&', 'g', 't', ';'}; break;
      case '\'': out += {'&', 'a', 'p', 'o', 's', ';'}; break;
      case '\n': out += {'&', 'c', 'r', ';'}; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::string EncodeXMLEntities(const std::string& text) { return EncodeEntities(text); }
std::wstring EncodeXMLEntities(const std::wstring& text) { return EncodeEntities(text); }

namespace {

int HexDigit(uint32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

// Shared by the narrow and wide forms; units are compared as code values.
template <typename Text>
bool ParseInt(const Text& text, int& value) {
  // Cleared before any check, so that every false return leaves 0 behind.
  value = 0;
  if (text.empty()) return false;
  uint32_t result = 0;  // wraps as a 32-bit register would
  bool negative = false, hex = false;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = static_cast<uint32_t>(text[i]);
    // Removes the sign extension of a negative char, so that byte 0xE0 compares as 224.
    if (sizeof(text[i]) == 1) c &= 0xFF;
    if (i == 0 && c == '-') {
      // The 'x' counts only at index 1 with nothing but zero read so far: "0x1F" gives 31, while
      // "1x5" and "-0x1F" are refused.
      negative = true;
    } else if (i == 1 && (c == 'x' || c == 'X') && result == 0 && !hex) {
      hex = true;
    } else if (hex && HexDigit(c) >= 0) {
      result = result * 16 + static_cast<uint32_t>(HexDigit(c));
    } else if (!hex && c >= '0' && c <= '9') {
      result = result * 10 + (c - '0');
    } else {
      return false;
    }
  }
  // Negating while unsigned keeps "-2147483648" in range: 2147483648 negates to itself and
  // converts to the lowest int.
  if (negative) result = 0u - result;
  value = static_cast<int>(result);
  return true;
}

}  // namespace

bool StringToInt(const std::string& text, int& value) { return ParseInt(text, value); }
bool WStringToInt(const std::wstring& text, int& value) { return ParseInt(text, value); }

bool WStringToDouble(const std::wstring& text, double& value) {
  value = 0;
  if (text.empty()) return false;
  // Each fraction digit is added at its own worth, a tenth of the one before. "-2.75" builds 2,
  // 2.7 and 2.75, and the sign is applied last so that all digits add the same way.
  double result = 0, digitWorth = 0.1;
  bool negative = false, fraction = false;
  for (size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    if (i == 0 && c == L'-') {
      negative = true;
    } else if (c == L'.' && !fraction) {
      fraction = true;
    } else if (c >= L'0' && c <= L'9') {
      if (fraction) {
        result += (c - L'0') * digitWorth;
        digitWorth /= 10;
      } else {
        result = result * 10 + (c - L'0');
      }
    } else {
      return false;
    }
  }
  value = negative ? -result : result;
  return true;
}

std::string VFormat(const char* format, va_list args) {
  // Results of up to 160 characters and their terminator fit here, without a heap buffer for the
  // formatting.
  char local[161];
  va_list copy;
  // Formatting uses up an argument list, so each pass works on its own copy and the second one
  // starts again at the first argument.
  va_copy(copy, args);
  int needed = std::vsnprintf(local, sizeof local, format, copy);
  va_end(copy);
  if (needed < 0) return std::string();
  if (static_cast<size_t>(needed) < sizeof local) return std::string(local, static_cast<size_t>(needed));
  // The buffer has one more place than the length, for the terminator, so a cut result still holds
  // the full maximum.
  size_t length = std::min(static_cast<size_t>(needed), kMaxFormattedLength);
  std::vector<char> buffer(length + 1);
  va_copy(copy, args);
  std::vsnprintf(buffer.data(), buffer.size(), format, copy);
  va_end(copy);
  return std::string(buffer.data(), length);
}

std::string StrFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = VFormat(format, args);
  va_end(args);
  return out;
}

std::wstring WVFormat(const wchar_t* format, va_list args) {
  // The wide formatter only says "did not fit", so the buffer doubles until it does.
  size_t size = 160;
  for (;;) {
    std::vector<wchar_t> buffer(size + 1, L'\0');
    va_list copy;
    va_copy(copy, args);
    int written = std::vswprintf(buffer.data(), buffer.size(), format, copy);
    va_end(copy);
    if (written >= 0) return std::wstring(buffer.data(), static_cast<size_t>(written));
    // Doubling from 160 reaches 1310720 after 13 rounds, which is the formatters' maximum, and
    // stops there. An error other than lack of room also comes back negative and ends here, with
    // whatever text precedes the first null.
    if (size > 999999) {
      buffer[size] = L'\0';
      return std::wstring(buffer.data(), std::wcslen(buffer.data()));
    }
    size *= 2;
  }
}

std::wstring WStrFormat(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  std::wstring out = WVFormat(format, args);
  va_end(args);
  return out;
}

std::wstring FormatThousands(int value) {
  if (value < 0) return std::wstring();
  std::wstring digits = std::to_wstring(value);
  std::wstring out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: for 1234567 before the '2'
    // (six left) and the '5' (three left). The test on i keeps 123456 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(L',');
    out.push_back(digits[i]);
  }
  return out;
}

}  // namespace Nimb
