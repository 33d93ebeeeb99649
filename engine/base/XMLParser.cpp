/*
 * XML input is held whole in memory and handed out one element at a time: a start tag, end tag,
 * text or instruction. Opening picks a character reader by the byte-order mark and then resets the
 * reading state. Each scan takes characters from the pushback first and then from the reader, and
 * lets the element's type and the scan flags decide where each one goes. Run methods copy
 * stretches of plain bytes directly, with the same result as the character path. The path of open
 * elements is kept across calls, to match end tags and notice input that stops early.
 */
#include "engine/base/XMLParser.h"

#include <cstdio>
#include <cwctype>

#include "engine/base/LittleEndian.h"
#include "engine/base/StringUtil.h"

namespace Nimb {

namespace {

// ASCII white space answered at once (the same six in every locale); the rest asked of the
// locale as before.
bool IsWhiteSpace(wchar_t c) {
  if (c < 0x80) return c == L' ' || (c >= L'\t' && c <= L'\r');
  return std::iswspace(static_cast<wint_t>(c)) != 0;
}

// Replaces the text by its decoded form when it holds an entity; text without '&' decodes to
// itself, so it is left as it is (no copy).
// Each byte one character, widened in place (append from narrow iterators builds a
// temporary string first).
void AppendBytes(std::wstring& text, const uint8_t* from, const uint8_t* to) {
  const size_t at = text.size();
  text.resize(at + static_cast<size_t>(to - from));
  // For an empty run this refers to the string's terminator, which may be addressed, and the loop
  // writes nothing.
  wchar_t* out = &text[at];
  for (const uint8_t* p = from; p < to; ++p) *out++ = static_cast<wchar_t>(*p);
}

// The texts are short (names, numbers, words): a plain loop beats a library search's call.
void DecodeInPlace(std::wstring& text) {
  for (const wchar_t c : text) {
    if (c == L'&') {
      // The assignment invalidates the loop's iterators, so the return must follow at once.
      text = DecodeXMLEntities(text);
      return;
    }
  }
}

}  // namespace

XMLParser::XMLParser() = default;

XMLParser::~XMLParser() { Close(); }

void XMLParser::Close() {
  mOpen = false;
  mMemory.clear();
  mMemoryPos = 0;
}

void XMLParser::SetError(const std::wstring& text) {
  // A later error replaces the text of an earlier one.
  mHasFailed = true;
  mErrorText = text;
}

void XMLParser::ResetForFile() {
  mSection.clear();
  mErrorText.clear();
  mLineNum = 1;
  mHasFailed = false;
  // Lets the UTF-8 and UTF-16 readers recognise a byte-order mark at the start and drop it.
  mFirstChar = true;
  mByteSwap = false;
  // Characters left from an earlier input would otherwise be read before the new one.
  mPushback.clear();
}

bool XMLParser::OpenFile(const std::string& path, long maxBytes) {
  Close();
  PFILE* file = p_fopen(path.c_str(), "r");
  if (!file) {
    mLineNum = 0;
    SetError(ToWideString("Unable to open file " + path));
    return false;
  }
  // Stays negative when the size cannot be told; the buffer then starts at 4096 bytes, as for an
  // empty file, and grows as needed.
  int size = -1;
  if (p_fseek(file, 0, SEEK_END) == 0) size = p_ftell(file);
  p_fseek(file, 0, SEEK_SET);
  if (size > maxBytes) {
    // Far larger than any file of its kind: refused before its tree takes many times its size.
    p_fclose(file);
    mLineNum = 0;
    SetError(ToWideString("File too large: " + path));
    return false;
  }
  // The file is read whole, in as few reads as its size allows: the parser then takes its
  // characters from memory instead of one read call each. A read that stops early ends the
  // input there, as reading on would have.
  size_t used = 0;
  mMemory.resize(size > 0 ? static_cast<size_t>(size) : 4096);
  for (;;) {
    // A buffer filled exactly is enlarged for one more read, since only a read of nothing shows
    // the end. A 5000-byte file read in one go grows the buffer to 10000, which is cut back to
    // 5000 afterwards.
    if (used == mMemory.size()) mMemory.resize(mMemory.size() * 2);
    const size_t got = p_fread(mMemory.data() + used, 1, static_cast<int>(mMemory.size() - used), file);
    if (got == 0) break;
    used += got;
  }
  mMemory.resize(used);
  p_fclose(file);
  // Must follow the trim, because it looks at the real bytes and their count.
  ChooseReader();
  mFileName = path;
  ResetForFile();
  return true;
}

bool XMLParser::OpenMemory(const void* data, size_t size, const std::string& name) {
  Close();
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  // The bytes are copied, so the caller may release its own once this returns.
  mMemory.assign(bytes, bytes + size);
  ChooseReader();
  mFileName = name;
  ResetForFile();
  return true;
}

void XMLParser::ChooseReader() {
  // The byte-order mark decides the reader; reading starts at the first byte all the same.
  const size_t size = mMemory.size();
  const uint8_t* bytes = mMemory.data();
  mOpen = true;
  // Without a mark each byte is one character from 0 to 255, even if the bytes happen to be UTF-8.
  mGetChar = &XMLParser::ReadByteChar;
  if (size > 1 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF)))
    mGetChar = &XMLParser::ReadUTF16Char;
  else if (size > 2 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
    mGetChar = &XMLParser::ReadUTF8Char;
  mByteReader = mGetChar == &XMLParser::ReadByteChar;
  // In these two encodings a byte below 0x80 is a whole character, so it can be copied directly.
  // In UTF-16 it is only half a unit.
  mAsciiAsIs = mByteReader || mGetChar == &XMLParser::ReadUTF8Char;
}

bool XMLParser::ReadByteChar(wchar_t& c, bool& /*illegal*/) {
  int b = ReadByte();
  if (b < 0) return false;
  c = static_cast<wchar_t>(b);
  return true;
}

bool XMLParser::ReadUTF8Char(wchar_t& c, bool& illegal) {
  for (;;) {
    int b = ReadByte();
    if (b < 0) return false;
    if (b < 0x80) {
      c = static_cast<wchar_t>(b);
      return true;
    }
    // Set before the checks and cleared only once a character is accepted, so every failure from
    // here on counts as illegal, while running out of input at a first byte does not.
    illegal = true;
    if ((b & 0xC0) == 0x80) return false;

    // The lead byte's high bits give the length: 110xxxxx two bytes ... 111110xx five.
    static const int kMasks[] = {0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
    int length = 0, mask = 0;
    for (int i = 0; i < 5; ++i) {
      int m = kMasks[i];
      // The right side is the mask without its lowest bit, so this matches a run of ones followed
      // by a zero. For the bytes E2 82 AC the mask 0xF0 matches and the length is 3; the value
      // goes 0x02, 0x82, 0x20AC.
      if ((b & m) == ((m << 1) & m)) {
        length = i + 1;
        mask = m;
        break;
      }
    }
    // Bytes 0xFC to 0xFF match no mask and leave the length at 0.
    if (length < 2) return false;
    uint32_t value = static_cast<uint32_t>(b & ~mask);
    int second = 0;
    for (int i = 1; i < length; ++i) {
      int next = ReadByte();
      if (next < 0 || (next & 0xC0) != 0x80) return false;
      if (i == 1) second = next;
      value = (value << 6) | static_cast<uint32_t>(next & 0x3F);
    }
    // Refuses a character written in more bytes than it needs, such as C0 AF for '/'.
    bool overlong = (length == 2 && (b & 0x3E) == 0) ||
                    (length == 3 && (b & 0x1F) == 0 && (second & 0x20) == 0) ||
                    (length == 4 && (b & 0x0F) == 0 && (second & 0x30) == 0) ||
                    (length == 5 && (b & 0x07) == 0 && (second & 0x38) == 0);
    if (overlong) return false;
    if ((value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF) return false;
    if (value == 0xFEFF && mFirstChar) {
      mFirstChar = false;  // the byte-order mark is not part of the text
      illegal = false;
      continue;
    }
    illegal = false;
    // Keeps the low 16 bits, as the UTF-16 reader does: U+1F600 becomes 0xF600 from either
    // encoding.
    c = static_cast<wchar_t>(value & 0xFFFF);
    return true;
  }
}

bool XMLParser::ReadUTF16Unit(uint16_t& unit) {
  int lo = ReadByte();
  if (lo < 0) return false;
  int hi = ReadByte();
  if (hi < 0) return false;
  const uint8_t bytes[2] = {static_cast<uint8_t>(lo), static_cast<uint8_t>(hi)};
  unit = LoadU16(bytes);
  if (mByteSwap) unit = static_cast<uint16_t>((unit >> 8) | (unit << 8));
  return true;
}

bool XMLParser::ReadUTF16Char(wchar_t& c, bool& /*illegal*/) {
  uint16_t unit;
  if (!ReadUTF16Unit(unit)) return false;
  if (mFirstChar) {
    mFirstChar = false;
    if (unit == 0xFEFF || unit == 0xFFFE) {
      // Units are read low byte first, so a mark stored as FE FF shows up as 0xFFFE and means the
      // bytes are the other way round. The flag has to be set before the next unit is read.
      mByteSwap = unit == 0xFFFE;
      if (!ReadUTF16Unit(unit)) return false;
    }
  }
  if (unit >= 0xD800 && unit <= 0xDFFF) {
    uint16_t second;
    if (!ReadUTF16Unit(second) || second < 0xDC00 || second > 0xDFFF) return false;
    // Only the low 16 bits of the code point fit a character.
    c = static_cast<wchar_t>(((unit & 0x3F) << 10) | (second & 0x3FF));
    return true;
  }
  c = static_cast<wchar_t>(unit);
  return true;
}

XMLParser::Attributes::iterator XMLParser::StoreAttribute(XMLElement* element, const std::wstring& name,
                                                          const std::wstring& value) {
  Attributes& attributes = element->attributes;
  if (name.empty()) return attributes.end();  // "=" with no name before it
  mDecoded = value;
  DecodeInPlace(mDecoded);
  // One search serves both cases: it finds a repeated name, whose value is then replaced, or the
  // place where the new one goes.
  auto at = attributes.lower_bound(name);
  if (at != attributes.end() && at->first == name) {
    at->second.swap(mDecoded);
    return at;
  }
  if (mSpareAttributes.empty()) return attributes.emplace_hint(at, name, std::move(mDecoded));
  // A node from an earlier element is filled again instead of allocating a new one. Its key may be
  // changed because it is outside the map.
  Attributes::node_type node = std::move(mSpareAttributes.back());
  mSpareAttributes.pop_back();
  node.key().assign(name);
  node.mapped().swap(mDecoded);
  return attributes.insert(at, std::move(node));
}

void XMLParser::RecycleAttributes(XMLElement* element) {
  Attributes& attributes = element->attributes;
  while (!attributes.empty()) mSpareAttributes.push_back(attributes.extract(attributes.begin()));
}

// The flags describe the tag being read. pendingSpace is white space seen but not yet acted on,
// and quoteClosed says a value has ended even when it is empty, as in a="" b="1".
void XMLParser::ElementScan::Reset() {
  pendingSpace = inQuote = quoteClosed = inAttributes = inAttributeValue = false;
  attributeName.clear();
  attributeValue.clear();
}

bool XMLParser::NextElement(XMLElement* e) {
  // Comments are read whole and passed over.
  for (;;) {
    if (!ScanElement(e)) return false;
    if (e->type != XMLElement::Comment) return true;
  }
}

bool XMLParser::ReadElementCharSlowly(const XMLElement* e, wchar_t& c) {
  if (!mPushback.empty()) {
    // Taken from the back, so whatever is pushed must be pushed in reverse order.
    c = mPushback.back();
    mPushback.pop_back();
  } else {
    bool got = false, illegal = false;
    if (mOpen) got = (this->*mGetChar)(c, illegal);
    if (!got) return EndOfInput(e, illegal);
  }
  if (c == L'\n') ++mLineNum;
  return true;
}

// Returns false in every case, so the caller can pass it straight on. Between elements, with none
// left open and nothing illegal, no error is set; that is how a normal end differs from a failure.
bool XMLParser::EndOfInput(const XMLElement* e, bool illegal) {
  if (illegal) SetError(L"Illegal Character");
  if (e->type != XMLElement::None) {
    SetError(L"Unexpected End of File");
  } else if (!illegal && !mSection.empty()) {
    // Elements still open: the file was cut short, which must not pass as complete.
    SetError(L"Unexpected End of File");
  }
  return false;
}

// Copies the bytes that would all be handled like the character just taken. It runs after
// TakeChar, which has by then settled any pending space and the place the text goes to. Line ends
// are counted here because these bytes bypass the normal read.
void XMLParser::TakeRun(XMLElement* e, const ElementScan& scan) {
  if (!CanTakeRuns()) return;
  const uint8_t* bytes = mMemory.data();
  const size_t size = mMemory.size();
  size_t end = mMemoryPos;
  if (scan.inQuote) {
    // Inside quotes everything up to the closing quote is text, line ends included.
    const uint8_t limit = mByteReader ? 0xFF : 0x7F;
    while (end < size && bytes[end] != '"' && bytes[end] <= limit) {
      if (bytes[end] == '\n') ++mLineNum;
      ++end;
    }
  } else {
    // Outside them a run stops at anything that may change the element's state.
    while (end < size) {
      const uint8_t b = bytes[end];
      // Characters from 0x80 up may be white space in the locale, so they go through the full test
      // one at a time.
      if (b <= 0x20 || b >= 0x80 || b == '"' || b == '<' || b == '>' || b == '=' || b == '/' || b == '?') break;
      ++end;
    }
  }
  if (end == mMemoryPos) return;
  // Has to choose the same target as TakeChar. ScanElement passes mScan itself as scan, so writing
  // through the member reaches the same strings.
  std::wstring& target = e->type != XMLElement::Start || !scan.inAttributes ? e->value
                         : scan.inAttributeValue                            ? mScan.attributeValue
                                                                            : mScan.attributeName;
  AppendBytes(target, bytes + mMemoryPos, bytes + end);
  mMemoryPos = end;
}

void XMLParser::SkipWhiteSpaceRun() {
  if (!CanTakeRuns()) return;
  const uint8_t* bytes = mMemory.data();
  const size_t size = mMemory.size();
  while (mMemoryPos < size) {
    const uint8_t b = bytes[mMemoryPos];
    if (b != ' ' && (b < '\t' || b > '\r')) break;
    if (b == '\n') ++mLineNum;
    ++mMemoryPos;
  }
}

void XMLParser::TakeCommentRun(XMLElement* e) {
  if (!CanTakeRuns()) return;
  const uint8_t* bytes = mMemory.data();
  const size_t size = mMemory.size();
  const uint8_t limit = mByteReader ? 0xFF : 0x7F;
  size_t end = mMemoryPos;
  // Stops in front of '>' so that the character path sees it and can check for "-->".
  while (end < size && bytes[end] != '>' && bytes[end] <= limit) {
    if (bytes[end] == '\n') ++mLineNum;
    ++end;
  }
  AppendBytes(e->instruction, bytes + mMemoryPos, bytes + end);
  mMemoryPos = end;
}

bool XMLParser::TakeCommentOrInstructionChar(XMLElement* e, wchar_t c) {
  if (e->type == XMLElement::Comment) {
    std::wstring& text = e->instruction;
    text.push_back(c);
    size_t n = text.size();
    if (c == L'>' && n >= 3 && text[n - 2] == L'-' && text[n - 3] == L'-') {
      text.resize(n - 3);
      return true;
    }
    return false;
  }
  // The name goes to value until the first white space, and all that follows goes to instruction,
  // that space included. "<?xml a?>" gives "xml" and " a".
  std::wstring& target = (!e->instruction.empty() || IsWhiteSpace(c)) ? e->instruction : e->value;
  target.push_back(c);
  size_t n = target.size();
  if (c == L'>' && n >= 2 && target[n - 2] == L'?') {
    target.resize(n - 2);
    return true;
  }
  return false;
}

void XMLParser::TakeChar(XMLElement* e, ElementScan& scan, wchar_t c) {
  if (e->type == XMLElement::None) e->type = XMLElement::Text;
  if (e->type != XMLElement::Start) {
    // White space inside text shrinks to one space, written only when another character follows,
    // so trailing white space disappears.
    if (scan.pendingSpace) {
      e->value.push_back(L' ');
      scan.pendingSpace = false;
    }
    e->value.push_back(c);
    return;
  }
  if (scan.pendingSpace) {
    // After a space a new attribute begins, unless the space stood around '='. In <t a = "1"
    // b="2"> the spaces beside the first '=' store nothing, while the one before b stores a as
    // "1".
    if (!scan.inAttributes || (!scan.inAttributeValue && c != L'=') ||
        (scan.inAttributeValue && (!scan.attributeValue.empty() || scan.quoteClosed))) {
      if (scan.inAttributes) {
        DecodeInPlace(scan.attributeName);
        StoreAttribute(e, scan.attributeName, scan.attributeValue);
        scan.attributeName.clear();
        scan.attributeValue.clear();
      } else {
        scan.inAttributes = true;
      }
      scan.inAttributeValue = false;
    }
    scan.pendingSpace = false;
  }
  if (!scan.inAttributes) {
    e->value.push_back(c);
  } else if (c == L'=' && !scan.inQuote) {
    scan.inAttributeValue = true;
    scan.quoteClosed = false;
  } else if (scan.inAttributeValue) {
    scan.attributeValue.push_back(c);
  } else {
    scan.attributeName.push_back(c);
  }
}

bool XMLParser::CloseTag(XMLElement* e, ElementScan& scan) {
  if (e->type == XMLElement::None || e->type == XMLElement::Text) {
    SetError(L"Unexpected '>'");
    return false;
  }
  if (e->type == XMLElement::End) {
    // mSection holds the open elements as "a/b". An end tag must name the last of them, and
    // removing it leaves "a".
    size_t slash = mSection.rfind(L'/');
    if (slash == std::wstring::npos && mSection.empty()) {
      SetError(L"Unexpected End");
      return false;
    }
    const size_t from = slash == std::wstring::npos ? 0 : slash + 1;
    if (mSection.compare(from, std::wstring::npos, e->value) != 0) {
      SetError(L"End '" + e->value + L"' Doesn't Match Start '" + mSection.substr(from) + L"'");
      return false;
    }
    mSection.erase(slash == std::wstring::npos ? 0 : slash);
    return true;
  }
  // The '/' turns up in one of three places: <a x="1" /> leaves it as an attribute name, <a
  // x="1"/> at the end of the value, and <a/> at the end of the tag name.
  bool selfClosing = false;
  if (scan.attributeName == L"/") {
    selfClosing = true;
  } else {
    // The attribute stored here, the tag's last, may carry the '/' of a self-closing tag.
    auto last = e->attributes.end();
    if (!scan.attributeName.empty()) {
      DecodeInPlace(scan.attributeName);
      last = StoreAttribute(e, scan.attributeName, scan.attributeValue);
      scan.attributeName.clear();
      scan.attributeValue.clear();
    }
    if (last != e->attributes.end() && !last->second.empty() && last->second.back() == L'/') {
      last->second.pop_back();
      selfClosing = true;
    } else if (!e->value.empty() && e->value.back() == L'/') {
      e->value.pop_back();
      selfClosing = true;
    }
  }
  if (selfClosing) {
    // The matching end tag is read next, as if it had been written out.
    std::wstring end = L"</" + e->value + L">";
    // Pushed last character first, so it reads back in order. Callers then get a start and an end
    // for <a/>, just as for <a></a>.
    for (auto it = end.rbegin(); it != end.rend(); ++it) mPushback.push_back(*it);
    scan.attributeName.clear();
  }
  if (!mSection.empty()) mSection.push_back(L'/');
  mSection += e->value;
  return true;
}

bool XMLParser::ScanElement(XMLElement* e) {
  e->type = XMLElement::None;
  // Taken before the tag changes the path: for b inside a, the start tag reports "a" and the end
  // tag "a/b".
  e->section = mSection;
  e->value.clear();
  e->instruction.clear();
  RecycleAttributes(e);
  ElementScan& scan = mScan;
  scan.Reset();
  bool finished = false;
  while (!finished) {
    wchar_t c = 0;
    if (!ReadElementChar(e, c)) return false;
    // The order of these tests matters. Comments and instructions come first because quotes and
    // brackets mean nothing special in them, and the quote state comes before '<', '>' and white
    // space so that those count as text inside quotes.
    if (e->type == XMLElement::Comment || e->type == XMLElement::Instruction) {
      finished = TakeCommentOrInstructionChar(e, c);
      if (!finished && e->type == XMLElement::Comment) TakeCommentRun(e);
    } else if (c == L'"') {
      scan.inQuote = !scan.inQuote;
      if (!scan.inQuote) scan.quoteClosed = true;
      // In text the quote mark is kept as a character; in a tag it only marks the limits of a
      // value.
      if (e->type == XMLElement::None || e->type == XMLElement::Text) TakeChar(e, scan, c);
    } else if (scan.inQuote) {
      TakeChar(e, scan, c);
      TakeRun(e, scan);
    } else if (c == L'<') {
      if (e->type == XMLElement::Text) {
        // The '<' ends the text but belongs to the next tag, so it is put back for the next call.
        mPushback.push_back(L'<');
        finished = true;
      } else if (e->type == XMLElement::Start || e->type == XMLElement::End) {
        SetError(L"Unexpected '<'");
        return false;
      } else {
        e->type = XMLElement::Start;
      }
    } else if (c == L'>') {
      if (!CloseTag(e, scan)) return false;
      finished = true;
    } else if (c == L'/' && e->type == XMLElement::Start && e->value.empty()) {
      e->type = XMLElement::End;
    } else if (c == L'?' && e->type == XMLElement::Start && e->value.empty()) {
      e->type = XMLElement::Instruction;
    } else if (IsWhiteSpace(c)) {
      // White space before any text is dropped, so indentation between tags produces no text
      // element.
      if (!e->value.empty()) scan.pendingSpace = true;
      // A start tag named "!--" so far becomes a comment when white space follows.
      if (e->type == XMLElement::Start && e->value.size() == 3 && e->value == L"!--") e->type = XMLElement::Comment;
      // More white space would do the same again; in a comment it is the comment's.
      if (e->type != XMLElement::Comment) SkipWhiteSpaceRun();
    } else if (c < 0x21) {
      SetError(L"Illegal Character");
      return false;
    } else {
      TakeChar(e, scan, c);
      TakeRun(e, scan);
    }
  }
  // Decoded only once the element is complete, so "&lt;" in text is never taken for the start of a
  // tag.
  DecodeInPlace(e->value);
  return true;
}

}  // namespace Nimb
