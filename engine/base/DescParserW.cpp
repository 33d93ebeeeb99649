/*
 * Reads a descriptor script, cuts it into commands and turns each into a tree of texts and lists
 * for HandleCommand. Load draws characters from an Input, collects one command in mCurrentLine and
 * passes it to ParseDescriptorLine, which has ParseToList build the tree. Quotes stay in the
 * tokens at that stage; ResolveList and GetStringArgument strip them later and replace names by
 * their values from mDefineMap. The first command that fails ends the load.
 */
#include "engine/base/DescParserW.h"

#include <cstdio>

#include "engine/base/PakInterfaceBase.h"
#include "engine/base/StringUtil.h"

namespace Nimb {

// Where a script's bytes come from: a file through the file layer, or memory. Both behave
// like the file layer's calls, including an end-of-file flag that is set by a read that
// runs out and cleared by a seek.
class DescParserW::Input {
 public:
  virtual ~Input() = default;
  virtual size_t Read(void* buffer, size_t size) = 0;
  virtual void Rewind() = 0;
  virtual int GetC() = 0;         // 0..255, -1 at the end
  virtual int GetWC() = 0;        // one little-endian 16-bit unit, 0xFFFF at the end
  virtual bool AtEnd() = 0;

  // Reads a byte-order mark when the text opens with one (the text is then in 16-bit
  // units, in the mark's order); otherwise starts again at the first byte.
  void StartText() {
    uint8_t mark[2];
    if (Read(mark, 2) == 2 && ((mark[0] == 0xFF && mark[1] == 0xFE) || (mark[0] == 0xFE && mark[1] == 0xFF))) {
      mWide = true;
      mBigEndian = mark[0] == 0xFE;
    } else {
      // Needed even for a text shorter than two bytes: the short read has set the end flag, and
      // without the seek Load would skip its loop.
      Rewind();
    }
  }
  // The text's next character; false at the end.
  bool NextChar(wchar_t& c) {
    if (mWide) {
      int unit = GetWC();
      // The end marker is also a possible unit, so a 0xFFFF inside the text ends it too.
      if (unit == 0xFFFF) return false;
      // GetWC puts the first byte low: the bytes 00 41 arrive as 0x4100 and become 0x0041.
      if (mBigEndian) unit = ((unit >> 8) | (unit << 8)) & 0xFFFF;
      c = static_cast<wchar_t>(unit);
      return true;
    }
    int b = GetC();
    if (b < 0) return false;
    // Without a mark each byte becomes the character of the same value; no code page is applied.
    c = static_cast<wchar_t>(b);
    return true;
  }

 private:
  bool mWide = false, mBigEndian = false;
};

class DescParserW::FileInput : public DescParserW::Input {
 public:
  explicit FileInput(PFILE* file) : mFile(file) {}
  size_t Read(void* buffer, size_t size) override { return p_fread(buffer, 1, static_cast<int>(size), mFile); }
  void Rewind() override { p_fseek(mFile, 0, SEEK_SET); }
  int GetC() override { return p_fgetc(mFile); }
  int GetWC() override { return p_fgetwc(mFile); }
  bool AtEnd() override { return p_feof(mFile) != 0; }

 private:
  PFILE* mFile;
};

class DescParserW::MemoryInput : public DescParserW::Input {
 public:
  MemoryInput(const void* data, size_t size) : mData(static_cast<const uint8_t*>(data)), mSize(size) {}
  size_t Read(void* buffer, size_t size) override {
    size_t n = 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    while (n < size) {
      int c = GetC();
      if (c < 0) break;
      out[n++] = static_cast<uint8_t>(c);
    }
    return n;
  }
  void Rewind() override {
    mPos = 0;
    mEnd = false;
  }
  int GetC() override {
    // The flag is set by the read that fails, not by the one that takes the last byte. Load relies
    // on this: a last character it holds back still gets another round of the outer loop.
    if (mPos >= mSize) {
      mEnd = true;
      return -1;
    }
    return mData[mPos++];
  }
  int GetWC() override {
    int lo = GetC();
    if (lo < 0) return 0xFFFF;
    int hi = GetC();
    // An odd byte at the end is dropped.
    if (hi < 0) return 0xFFFF;
    return lo | (hi << 8);
  }
  bool AtEnd() override { return mEnd; }

 private:
  // Borrowed, so the caller's memory must outlast the load.
  const uint8_t* mData;
  size_t mSize;
  size_t mPos = 0;
  bool mEnd = false;
};

DescParserW::DescParserW() = default;

DescParserW::~DescParserW() = default;

bool DescParserW::Error(const std::wstring& message) {
  mError = message;
  return false;
}

DataElement* DescParserW::Dereference(const std::wstring& name) {
  // The name is raised to upper case first, so keys must be stored that way to be found. The map
  // keeps ownership of the result; callers copy it.
  auto it = mDefineMap.find(WStringToUpper(name));
  return it == mDefineMap.end() ? nullptr : it->second.get();
}

bool DescParserW::LoadDescriptor(const std::string& fileName) {
  mError.clear();
  mCurrentLineNum = 0;
  PFILE* file = p_fopen(fileName.c_str(), "rb");
  // The message stays empty here, unlike for a script that fails to parse.
  if (!file) return false;
  FileInput input(file);
  bool ok = Load(input);
  p_fclose(file);
  return ok;
}

bool DescParserW::LoadDescriptorFromMemory(const void* data, size_t size) {
  mError.clear();
  mCurrentLineNum = 0;
  MemoryInput input(data, size);
  return Load(input);
}

// Each round of the outer loop gathers one command, each round of the inner loop handles one
// character. Which separators end a command depends on mCmdSep; the end of the text always does.
bool DescParserW::Load(Input& input) {
  int lineCounter = 0;
  input.StartText();

  bool failed = false;
  bool haveHeld = false;
  wchar_t held = 0;
  while (!failed && !input.AtEnd()) {
    bool inComment = false, atLineStart = true, indented = false;
    bool inSingle = false, inDouble = false, backslash = false;
    for (;;) {
      wchar_t c;
      if (haveHeld) {
        c = held;
        haveHeld = false;
      } else if (!input.NextChar(c)) {
        break;
      }

      if (c == L'\r') continue;
      if (c == L'\n') ++lineCounter;
      if (atLineStart) {
        if (c == L' ' || c == L'\t') {
          indented = true;
          continue;
        }
        if (c == L'\n') {
          indented = false;
          continue;
        }
        // The first other character of the line.
        if ((mCmdSep & CMDSEP_NO_INDENT) && !indented && !mCurrentLine.empty()) {
          // An unindented line starts a new command, but that is known only after its first
          // character is read. The character is held for the next round, where mCurrentLine is
          // empty and it passes this test.
          held = c;
          haveHeld = true;
          break;
        }
        // Only the first character after the indentation can open a comment; a # further along
        // belongs to the command.
        if (c == L'#') inComment = true;
        atLineStart = false;
      }
      if (c == L'\n') {
        atLineStart = true;
        indented = false;
        if (inComment) {
          inComment = false;
          continue;
        }
      }
      if (inComment) continue;

      if (c == L'\\' && (inSingle || inDouble) && !backslash) {
        // The backslash is held back so that a quote after it does not close the text. Both
        // characters are then stored, because ParseToList does the actual unescaping.
        backslash = true;
        continue;
      }
      if (c == L'\'' && !inDouble && !backslash) {
        inSingle = !inSingle;
      } else if (c == L'"' && !inSingle && !backslash) {
        inDouble = !inDouble;
      } else if (c == L';' && !inSingle && !inDouble && (mCmdSep & CMDSEP_SEMICOLON)) {
        break;
      }
      if (backslash) {
        mCurrentLine.push_back(L'\\');
        backslash = false;
      }
      if (mCurrentLine.empty()) mCurrentLineNum = lineCounter + 1;
      mCurrentLine.push_back(c);
    }

    if (!mCurrentLine.empty()) {
      // Also reached for a last command with no separator after it. mCurrentLine must be emptied
      // afterwards, since the indentation test takes a non-empty one for an open command.
      if (!ParseDescriptorLine(mCurrentLine)) failed = true;
      mCurrentLine.clear();
    }
  }

  mCurrentLine.clear();
  mCurrentLineNum = 0;
  return !failed;
}

bool DescParserW::ParseDescriptorLine(const std::wstring& line) {
  ListDataElement params;
  if (!ParseToList(line, &params, false)) return false;
  // A line of nothing but separators is no command and no error.
  if (params.size() == 0) return true;
  if (params.at(0)->mIsList) {
    Error(L"Missing Command");
    return false;
  }
  return HandleCommand(params);
}

// Splits text at blanks, newlines and commas and appends the parts to target. A nested list is
// parsed by a recursive call that shares the position through pos, so the outer call goes on after
// the closing bracket. Runs of separators add no empty elements: a,,b gives two.
bool DescParserW::ParseToList(const std::wstring& text, ListDataElement* target, bool inList, size_t* pos) {
  size_t localPos = 0;
  size_t& at = pos ? *pos : localPos;
  bool inSingle = false, inDouble = false, escape = false;
  // Points into an element that target already owns; null means the next character starts a new
  // one.
  SingleDataElementW* token = nullptr;

  auto store = [&](wchar_t c) {
    if (!token) {
      token = new SingleDataElementW();
      target->Append(token);
    }
    token->mString.push_back(c);
  };

  while (at < text.size()) {
    wchar_t c = text[at++];
    bool separator = c == L' ' || c == L'\t' || c == L'\n' || c == L',';
    if (escape) {
      escape = false;
      store(c);
      continue;
    }
    if (c == L'\'') {
      // A quote inside the other kind is plain text. Both the opening and the closing quote are
      // stored with the token, which later tells quoted text from a name: "a, b" stays one token,
      // quotes included.
      if (!inDouble) inSingle = !inSingle;
    } else if (c == L'"') {
      if (!inSingle) inDouble = !inDouble;
    }
    if (c == L'\\') {
      escape = true;
    } else if (inSingle || inDouble) {
      store(c);
    } else if (c == L')') {
      if (inList) return true;
      Error(L"Unexpected List End");
      return false;
    } else if (c == L'(') {
      // A bracket must follow a separator or another bracket: a(b) fails, a (b) parses.
      if (token) {
        Error(L"Unexpected List Start");
        return false;
      }
      // Each level is a recursive call, so the limit bounds the stack a script can use.
      if (mListDepth >= kMaxListDepth) {
        Error(L"List Nested Too Deeply");
        return false;
      }
      ListDataElement* list = new ListDataElement();
      target->Append(list);
      ++mListDepth;
      bool ok = ParseToList(text, list, true, &at);
      // Lowered before the result is tested, so a failed script leaves the depth balanced for the
      // next load.
      --mListDepth;
      if (!ok) return false;
    } else if (!separator) {
      store(c);
    } else {
      token = nullptr;
    }
  }

  // Checked before the list, because an open quote swallows the closing bracket: (a 'b) is
  // reported as a quote error.
  if (inSingle) {
    Error(L"Unterminated Single Quotes");
    return false;
  }
  if (inDouble) {
    Error(L"Unterminated Double Quotes");
    return false;
  }
  if (inList) {
    Error(L"Unterminated List");
    return false;
  }
  return true;
}

bool DescParserW::IsLiteralToken(const std::wstring& text) {
  if (text.empty()) return false;
  wchar_t c = text[0];
  // Only the first character decides, so -abc counts as a literal too and is not looked up.
  return (c >= L'0' && c <= L'9') || c == L'-' || c == L'+' || c == L'\'' || c == L'"';
}

// Text that does not open with a quote is returned unchanged. Otherwise 'it''s' gives it's: the
// outer quotes go and the doubled one leaves one.
std::wstring DescParserW::StripQuotes(const std::wstring& text) {
  if (text.empty() || (text[0] != L'\'' && text[0] != L'"')) return text;
  const wchar_t quote = text[0];
  std::wstring out;
  bool previousWasQuote = false;
  for (wchar_t c : text) {
    if (c != quote) {
      out.push_back(c);
      previousWasQuote = false;
    } else if (previousWasQuote) {
      // A doubled quote stands for one; the flag stays set, so k quotes give k - 1.
      out.push_back(c);
    } else {
      previousWasQuote = true;
    }
  }
  return out;
}

// Fills target with quotes stripped, literals copied and names replaced by their definitions.
// target must not be source, as it is cleared first. On failure it keeps what was resolved so far.
bool DescParserW::ResolveList(const ListDataElement& source, ListDataElement* target) {
  target->Clear();
  for (size_t i = 0; i < source.size(); ++i) {
    const DataElement* element = source.at(i);
    if (element->mIsList) {
      ListDataElement* list = new ListDataElement();
      target->Append(list);
      if (!ResolveList(*static_cast<const ListDataElement*>(element), list)) return false;
      continue;
    }
    const std::wstring& text = static_cast<const SingleDataElementW*>(element)->mString;
    if (text.empty()) continue;
    if (text[0] == L'\'' || text[0] == L'"') {
      target->Append(new SingleDataElementW(StripQuotes(text)));
    } else if (IsLiteralToken(text)) {
      target->Append(new SingleDataElementW(text));
    } else {
      DataElement* defined = Dereference(text);
      if (!defined) {
        Error(L"Unable to Dereference \"" + text + L"\"");
        return false;
      }
      // Copied because target deletes its elements while the map keeps its own; a defined list
      // goes in as a nested list.
      target->Append(defined->Duplicate());
    }
  }
  return true;
}

// Nested lists come out bracketed, as in (a, (b, c)); quotes are not added.
std::wstring DescParserW::ElementToText(const DataElement* element) {
  if (!element->mIsList) return static_cast<const SingleDataElementW*>(element)->mString;
  const ListDataElement* list = static_cast<const ListDataElement*>(element);
  std::wstring out = L"(";
  for (size_t i = 0; i < list->size(); ++i) {
    if (i > 0) out += L", ";
    out += ElementToText(list->at(i));
  }
  out += L")";
  return out;
}

bool DescParserW::GetStringArgument(const DataElement* arg, std::wstring* out) {
  out->clear();
  if (arg->mIsList) return false;
  const std::wstring& token = static_cast<const SingleDataElementW*>(arg)->mString;
  DataElement* defined = Dereference(token);
  // An unknown name stands for itself here, where ResolveList would fail.
  if (!defined) {
    *out = StripQuotes(token);
    return true;
  }
  if (defined->mIsList) return false;
  *out = StripQuotes(static_cast<const SingleDataElementW*>(defined)->mString);
  return true;
}

// Every failure leaves out empty. A list written in place is resolved first; the elements of a
// defined list are taken as stored, without looking up names or stripping quotes.
bool DescParserW::GetStringListArgument(const DataElement* arg, std::vector<std::wstring>* out) {
  out->clear();
  ListDataElement resolved;
  const ListDataElement* list = nullptr;
  if (arg->mIsList) {
    if (!ResolveList(*static_cast<const ListDataElement*>(arg), &resolved)) return false;
    list = &resolved;
  } else {
    const std::wstring& token = static_cast<const SingleDataElementW*>(arg)->mString;
    DataElement* defined = Dereference(token);
    if (!defined) {
      Error(L"Unable to Dereference \"" + token + L"\"");
      return false;
    }
    if (!defined->mIsList) return false;
    list = static_cast<const ListDataElement*>(defined);
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const DataElement* element = list->at(i);
    if (element->mIsList) {
      out->clear();
      return false;
    }
    out->push_back(static_cast<const SingleDataElementW*>(element)->mString);
  }
  return true;
}

// target receives its own deep copy in both cases. A name that is undefined or not a list fails
// without setting a message.
bool DescParserW::GetListArgument(const DataElement* arg, ListDataElement* target) {
  if (arg->mIsList) return ResolveList(*static_cast<const ListDataElement*>(arg), target);
  DataElement* defined = Dereference(static_cast<const SingleDataElementW*>(arg)->mString);
  if (!defined || !defined->mIsList) return false;
  *target = *static_cast<const ListDataElement*>(defined);
  return true;
}

bool DescParserW::GetIntListArgument(const DataElement* arg, std::vector<int>* out) {
  out->clear();
  std::vector<std::wstring> texts;
  if (!GetStringListArgument(arg, &texts)) return false;
  for (const std::wstring& text : texts) {
    int value = 0;
    // Values before the bad one stay in out: 1, 2, x fails with 1 and 2 stored.
    // GetDoubleListArgument behaves the same way.
    if (!WStringToInt(text, value)) return false;
    out->push_back(value);
  }
  return true;
}

bool DescParserW::GetDoubleListArgument(const DataElement* arg, std::vector<double>* out) {
  out->clear();
  std::vector<std::wstring> texts;
  if (!GetStringListArgument(arg, &texts)) return false;
  for (const std::wstring& text : texts) {
    double value = 0;
    if (!WStringToDouble(text, value)) return false;
    out->push_back(value);
  }
  return true;
}

}  // namespace Nimb
