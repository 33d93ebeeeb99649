#pragma once
// The engine's XML reader: a pull parser that delivers one node at a time, each labelled
// with the slash-separated path of the elements around it. It reads 8-bit text (each byte
// one character, no code page), UTF-8 with a byte-order mark and UTF-16 of either byte
// order, and it reads through the file layer so archived and loose files read alike.
//
// The accepted syntax is deliberately loose in places (unquoted attribute values, white
// space anywhere inside tags, attributes without values) and strict in others (end tags
// must match, control characters outside quotes are refused); the game's data is written
// to it, so it must not be "corrected" towards standard XML.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/PakInterfaceBase.h"

namespace Nimb {

class XMLElement {
 public:
  enum Type { None = 0, Start = 1, End = 2, Text = 3, Instruction = 4, Comment = 5 };

  Type type = None;
  // Start: the path of the parent; End: the path including the element; Text: the path
  // of the element that holds it.
  std::wstring section;
  // Start and End: the element name; Text: the text; Instruction: the target name.
  std::wstring value;
  // Instruction: what follows the target name up to "?>", undecoded.
  std::wstring instruction;
  std::map<std::wstring, std::wstring> attributes;
};

class XMLParser {
 public:
  XMLParser();
  virtual ~XMLParser();
  XMLParser(const XMLParser&) = delete;
  XMLParser& operator=(const XMLParser&) = delete;

  // Data files are far smaller than this; a bigger one is refused ("File too large: ").
  static constexpr long kMaxDataFileBytes = 16L * 1024 * 1024;
  // False, with the error text naming the file, when it cannot be opened or holds more than
  // maxBytes.
  bool OpenFile(const std::string& path, long maxBytes = kMaxDataFileBytes);
  // Reads from bytes in memory as if they were a file's contents (the bytes are copied);
  // the name is what GetFileName reports.
  bool OpenMemory(const void* data, size_t size, const std::string& name = std::string());

  // The next node; false at the end of the input or on an error (see HasFailed). A start
  // tag broken off by an error still holds the attributes read whole before it, so that a
  // reader of a damaged file can keep them.
  bool NextElement(XMLElement* element);

  bool HasFailed() const { return mHasFailed; }
  std::wstring GetErrorText() const { return mErrorText; }
  std::string GetFileName() const { return mFileName; }
  int GetCurrentLine() const { return mLineNum; }
  // Which character reader the input's byte-order mark chose: with neither, each byte is
  // one character.
  bool UsesUTF8Reader() const { return mGetChar == &XMLParser::ReadUTF8Char; }
  bool UsesUTF16Reader() const { return mGetChar == &XMLParser::ReadUTF16Char; }

 protected:
  void SetError(const std::wstring& text);

 private:
  using CharReader = bool (XMLParser::*)(wchar_t& c, bool& illegal);
  using Attributes = std::map<std::wstring, std::wstring>;

  void Close();
  void ResetForFile();
  // Takes the bytes as the input and lets their byte-order mark choose the reader.
  void ChooseReader();
  // One byte of input, -1 at the end.
  int ReadByte() { return mMemoryPos < mMemory.size() ? mMemory[mMemoryPos++] : -1; }
  bool ReadByteChar(wchar_t& c, bool& illegal);
  bool ReadUTF8Char(wchar_t& c, bool& illegal);
  bool ReadUTF16Char(wchar_t& c, bool& illegal);
  bool ReadUTF16Unit(uint16_t& unit);
  // Stores the value, decoded, under the name (decoded by the caller; a later attribute of
  // the same name replaces it) and answers the entry, none for an empty name. Map entries of
  // earlier elements are reused, so a document's attributes cost no allocation once its
  // first elements have been read.
  Attributes::iterator StoreAttribute(XMLElement* element, const std::wstring& name, const std::wstring& value);
  // Empties the element's attributes into the spare entries.
  void RecycleAttributes(XMLElement* element);

  // The steps of NextElement. The scan holds what the element read so far leaves pending:
  // a space not yet placed, an open quote, and the attribute being read.
  struct ElementScan {
    bool pendingSpace = false, inQuote = false, quoteClosed = false;
    bool inAttributes = false, inAttributeValue = false;
    std::wstring attributeName, attributeValue;
    void Reset();
  };
  // One element, a comment included; false at the end of the input or on an error.
  bool ScanElement(XMLElement* e);
  // The next character, put-back characters first; false at the end of the input, which is
  // an error inside an element or with elements still open.
  bool ReadElementChar(const XMLElement* e, wchar_t& c) {
    // The common case inline: a byte of memory that is its own character.
    if (mByteReader && mPushback.empty() && mMemoryPos < mMemory.size()) {
      c = static_cast<wchar_t>(mMemory[mMemoryPos++]);
      if (c == L'\n') ++mLineNum;
      return true;
    }
    return ReadElementCharSlowly(e, c);
  }
  bool ReadElementCharSlowly(const XMLElement* e, wchar_t& c);
  bool EndOfInput(const XMLElement* e, bool illegal);
  // Runs of characters read at once from memory (bytes that are characters as they stand:
  // any byte with the byte reader, ASCII with the UTF-8 one), where each would only be added
  // to the same text or passed over, as one at a time would have done. Nothing while
  // characters wait to be read again.
  bool CanTakeRuns() const { return mPushback.empty() && mAsciiAsIs; }
  // After a character taken into the element: the plain ones after it.
  void TakeRun(XMLElement* e, const ElementScan& scan);
  // After white space outside quotes: the white space after it.
  void SkipWhiteSpaceRun();
  // After a character of a comment that did not end it: everything up to the next '>'.
  void TakeCommentRun(XMLElement* e);
  // Adds a character to a comment or an instruction; true when it ends the element.
  static bool TakeCommentOrInstructionChar(XMLElement* e, wchar_t c);
  // Adds a character to the tag name, an attribute or the text.
  void TakeChar(XMLElement* e, ElementScan& scan, wchar_t c);
  // The '>' that ends a start tag (storing its last attribute and opening its section, and
  // putting back the end tag of a self-closing one) or an end tag (closing its section).
  bool CloseTag(XMLElement* e, ElementScan& scan);

  std::string mFileName;
  std::wstring mErrorText;
  int32_t mLineNum = 0;
  bool mHasFailed = false;
  std::vector<wchar_t> mPushback;  // read again before the input, last pushed first
  std::wstring mSection;
  CharReader mGetChar = &XMLParser::ReadByteChar;
  bool mByteReader = true;  // each byte one character: read inline, without the call
  bool mAsciiAsIs = true;   // the byte reader or the UTF-8 one: ASCII bytes are characters
  bool mFirstChar = false;
  bool mByteSwap = false;

  // The whole input: a file is read at once when it is opened.
  bool mOpen = false;
  std::vector<uint8_t> mMemory;
  size_t mMemoryPos = 0;

  ElementScan mScan;
  std::wstring mDecoded;
  std::vector<Attributes::node_type> mSpareAttributes;
};

}  // namespace Nimb
