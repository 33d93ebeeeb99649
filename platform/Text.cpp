/*
 * Converts between 32-bit wide strings and UTF-16, UTF-8 and windows-1251. The byte forms of
 * UTF-16 go through the unit forms, so surrogates are handled in one place for each direction.
 * UTF-8 is coded by hand, while the code page uses a pair of iconv descriptors shared by all
 * threads under one lock. No conversion reports failure: bad input is replaced by '?' or U+FFFD,
 * or a lone surrogate passes through as it is.
 */
#include "platform/Text.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace platform {

std::wstring Utf16ToWide(const std::u16string& units) {
  std::wstring out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size()) {
      char32_t low = units[i + 1];
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Each half carries ten bits: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600.
        out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)));
        ++i;
        continue;
      }
    }
    out.push_back(static_cast<wchar_t>(u));
  }
  return out;
}

std::u16string WideToUtf16(const std::wstring& text) {
  std::u16string out;
  out.reserve(text.size());
  for (wchar_t wc : text) {
    uint32_t c = static_cast<uint32_t>(wc);
    if (c >= 0x10000 && c <= 0x10FFFF) {
      // The reverse split: 0x1F600 less 0x10000 is 0xF600, whose top ten bits 0x3D give 0xD83D and
      // low ten bits 0x200 give 0xDE00.
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else if (c > 0x10FFFF) {
      // UTF-16 cannot express values past U+10FFFF; a negative wchar_t also lands here through the
      // unsigned cast.
      out.push_back(u'?');
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::wstring Utf16LeBytesToWide(const std::string& bytes) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // Low byte first: 0x41 0x04 becomes 0x0441. Without the unsigned casts a byte from 0x80 up
    // would sign-extend and spoil the other half.
    units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  }
  return Utf16ToWide(units);
}

std::string WideToUtf16LeBytes(const std::wstring& text) {
  std::u16string units = WideToUtf16(text);
  std::string out;
  out.reserve(units.size() * 2);
  for (char16_t u : units) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  }
  return out;
}

namespace {

constexpr const char* kCodePage = "WINDOWS-1251";

// iconv descriptors are not thread-safe; one pair guarded by a lock is plenty here.
struct CodePageConverters {
  std::mutex lock;
  // iconv_open returns -1 cast to iconv_t when it fails; both users test for that and then turn
  // every non-ASCII character into '?'. Naming the byte order keeps a byte order mark out of the
  // output, which the length checks of 1 and 4 rely on.
  iconv_t toWide = iconv_open("UTF-32LE", kCodePage);
  iconv_t fromWide = iconv_open(kCodePage, "UTF-32LE");
};

CodePageConverters& Converters() {
  // Built on first use, which C++ makes thread-safe; the descriptors then stay open for the life
  // of the process.
  static CodePageConverters c;
  return c;
}

// Converts one unit at a time so that an unconvertible character becomes '?' without
// relying on iconv's transliteration extensions.
bool ConvertOne(iconv_t cd, const char* in, size_t inLen, char* out, size_t outCap, size_t* outLen) {
  // Returns the descriptor to its initial state, so a character that failed before cannot affect
  // this one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* inPtr = const_cast<char*>(in);
  char* outPtr = out;
  size_t inLeft = inLen, outLeft = outCap;
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return false;
  *outLen = outCap - outLeft;
  return true;
}

}  // namespace

std::string WideToCodePage(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  CodePageConverters& c = Converters();
  std::lock_guard<std::mutex> guard(c.lock);
  for (wchar_t wc : text) {
    uint32_t cp = static_cast<uint32_t>(wc);
    // ASCII is the same in windows-1251, so it skips iconv and survives even when the descriptor
    // could not be opened.
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    // Laid out by shifts to match UTF-32LE whatever the host's byte order.
    char in[4] = {static_cast<char>(cp & 0xFF), static_cast<char>((cp >> 8) & 0xFF),
                  static_cast<char>((cp >> 16) & 0xFF), static_cast<char>((cp >> 24) & 0xFF)};
    char buf[8];
    size_t n = 0;
    if (c.fromWide != reinterpret_cast<iconv_t>(-1) && ConvertOne(c.fromWide, in, 4, buf, sizeof buf, &n) && n == 1)
      out.push_back(buf[0]);
    else
      out.push_back('?');
  }
  return out;
}

std::wstring CodePageToWide(const std::string& bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  CodePageConverters& c = Converters();
  std::lock_guard<std::mutex> guard(c.lock);
  for (char ch : bytes) {
    unsigned char b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out.push_back(static_cast<wchar_t>(b));
      continue;
    }
    char buf[8];
    size_t n = 0;
    if (c.toWide != reinterpret_cast<iconv_t>(-1) && ConvertOne(c.toWide, &ch, 1, buf, sizeof buf, &n) && n == 4) {
      // Byte 0xC0 comes back as 10 04 00 00, which assembles to U+0410.
      uint32_t cp = static_cast<unsigned char>(buf[0]) | (static_cast<unsigned char>(buf[1]) << 8) |
                    (static_cast<unsigned char>(buf[2]) << 16) | (static_cast<uint32_t>(static_cast<unsigned char>(buf[3])) << 24);
      out.push_back(static_cast<wchar_t>(cp));
    } else {
      out.push_back(L'?');  // 0x98 is the one byte windows-1251 leaves undefined
    }
  }
  return out;
}

std::string WideToUtf8(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t wc : text) {
    uint32_t c = static_cast<uint32_t>(wc);
    if (c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      // Two-byte example: U+0416 gives 0xC0 | 0x10 = 0xD0 and 0x80 | 0x16 = 0x96.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::wstring Utf8ToWide(const std::string& bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  size_t i = 0, n = bytes.size();
  auto byteAt = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
  while (i < n) {
    unsigned char b = byteAt(i);
    uint32_t c;
    size_t len;
    // The lead byte sets the length and the first payload bits. A stray continuation byte or a
    // lead from 0xF8 up matches no case and is replaced alone.
    if (b < 0x80) { c = b; len = 1; }
    else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; len = 2; }
    else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; len = 3; }
    else if ((b & 0xF8) == 0xF0) { c = b & 0x07; len = 4; }
    else { out.push_back(0xFFFD); ++i; continue; }
    if (i + len > n) { out.push_back(0xFFFD); ++i; continue; }
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      unsigned char cb = byteAt(i + k);
      if ((cb & 0xC0) != 0x80) { ok = false; break; }
      c = (c << 6) | (cb & 0x3F);
    }
    // Smallest value allowed for each length, indexed by len, to reject overlong forms: C0 AF
    // decodes to 0x2F, below 0x80, and so yields two U+FFFD, one per byte.
    static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out.push_back(0xFFFD);
      // Skips only the lead byte, so a good character after it is kept: C3 41 gives U+FFFD and
      // then 'A'.
      ++i;
      continue;
    }
    out.push_back(static_cast<wchar_t>(c));
    i += len;
  }
  return out;
}

}  // namespace platform
