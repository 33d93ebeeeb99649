#pragma once
// The descriptor-script reader: splits a script into commands, each command into values
// (numbers, quoted strings, names of defined values, nested lists) and hands every
// command to the subclass's HandleCommand. It keeps the table of defined values (filled
// by the subclass's own Define command), resolves names against it and reports syntax
// errors through the overridable Error.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/DataElement.h"

namespace Nimb {

class DescParserW {
 public:
  // Option bits.
  enum {
    CMDSEP_SEMICOLON = 1,  // an unquoted ';' ends a command
    CMDSEP_NO_INDENT = 2,  // a line that does not start with a blank starts a new command
  };
  // Lists nested deeper than this are refused, so hostile input cannot exhaust the stack.
  static constexpr int kMaxListDepth = 256;

  DescParserW();
  virtual ~DescParserW();
  DescParserW(const DescParserW&) = delete;
  DescParserW& operator=(const DescParserW&) = delete;

  // Keeps the message and returns false.
  virtual bool Error(const std::wstring& message);
  // The value defined under the name (any case), still owned by the table; null if none.
  virtual DataElement* Dereference(const std::wstring& name);
  // One command: the command word, then the arguments as tokenized (quotes in place,
  // names unresolved). False stops the load.
  virtual bool HandleCommand(const ListDataElement& params) = 0;

  // Reads and runs a whole script; true when the file opened and every command succeeded.
  bool LoadDescriptor(const std::string& fileName);
  // The same over bytes in memory, as if they were a file's contents.
  bool LoadDescriptorFromMemory(const void* data, size_t size);
  bool ParseDescriptorLine(const std::wstring& line);
  // Splits text into values appended to target; pos is shared with nested lists (null
  // means a local position from 0).
  bool ParseToList(const std::wstring& text, ListDataElement* target, bool inList, size_t* pos = nullptr);
  static bool IsLiteralToken(const std::wstring& text);
  static std::wstring StripQuotes(const std::wstring& text);
  bool ResolveList(const ListDataElement& source, ListDataElement* target);
  static std::wstring ElementToText(const DataElement* element);

  // Accessors for HandleCommand, each reading one argument as tokenized.
  bool GetStringArgument(const DataElement* arg, std::wstring* out);
  bool GetStringListArgument(const DataElement* arg, std::vector<std::wstring>* out);
  bool GetListArgument(const DataElement* arg, ListDataElement* target);
  bool GetIntListArgument(const DataElement* arg, std::vector<int>* out);
  bool GetDoubleListArgument(const DataElement* arg, std::vector<double>* out);

  const std::wstring& GetErrorText() const { return mError; }

 protected:
  int32_t mCmdSep = CMDSEP_SEMICOLON;  // option bits
  std::wstring mError;
  int32_t mCurrentLineNum = 0;  // line of the command being collected or run
  std::wstring mCurrentLine;    // the command being collected or run
  // Defined values by upper-cased name.
  std::map<std::wstring, std::unique_ptr<DataElement>> mDefineMap;

 private:
  class Input;
  class FileInput;
  class MemoryInput;
  bool Load(Input& input);

  int mListDepth = 0;
};

}  // namespace Nimb
