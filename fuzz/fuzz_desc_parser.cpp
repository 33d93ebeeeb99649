// Feeds arbitrary bytes to the descriptor-script reader as a file's contents. The commands
// are run by a parser that defines values and reads every argument through each accessor.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/DescParserW.h"
#include "engine/base/StringUtil.h"

namespace {

class FuzzParser : public Nimb::DescParserW {
 public:
  explicit FuzzParser(int options) { mCmdSep = options; }

  bool HandleCommand(const Nimb::ListDataElement& params) override {
    (void)ElementToText(&params);
    const auto* word = static_cast<const Nimb::SingleDataElementW*>(params.at(0));
    if (Nimb::WStringToUpper(word->mString) == L"DEFINE" && params.size() == 3 && !params.at(1)->mIsList) {
      std::wstring name = Nimb::WStringToUpper(static_cast<const Nimb::SingleDataElementW*>(params.at(1))->mString);
      const Nimb::DataElement* value = params.at(2);
      std::unique_ptr<Nimb::DataElement> entry;
      if (value->mIsList) {
        auto list = std::make_unique<Nimb::ListDataElement>();
        if (!ResolveList(*static_cast<const Nimb::ListDataElement*>(value), list.get())) return false;
        entry = std::move(list);
      } else {
        Nimb::DataElement* defined = Dereference(static_cast<const Nimb::SingleDataElementW*>(value)->mString);
        entry.reset(defined ? defined->Duplicate() : value->Duplicate());
      }
      mDefineMap[name] = std::move(entry);
      return true;
    }
    for (size_t i = 1; i < params.size(); ++i) {
      const Nimb::DataElement* arg = params.at(i);
      std::wstring text;
      std::vector<std::wstring> strings;
      std::vector<int> ints;
      std::vector<double> doubles;
      Nimb::ListDataElement list;
      GetStringArgument(arg, &text);
      GetStringListArgument(arg, &strings);
      GetListArgument(arg, &list);
      GetIntListArgument(arg, &ints);
      GetDoubleListArgument(arg, &doubles);
      (void)StripQuotes(ElementToText(arg));
    }
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the command separators; the rest is the script.
  FuzzParser parser(data[0] & 3);
  parser.LoadDescriptorFromMemory(data + 1, size - 1);
  return 0;
}
