#include "core/lumora/xml/Writer.h"

#include "core/TextConvert.h"
#include "engine/base/StringUtil.h"

namespace zorel {
namespace lumora {
namespace xml {

void write_escaped(std::string& out, const std::wstring& text, int mode) {
  // The reader decodes the entities, so a raw ampersand or quote would not survive a round trip.
  const std::wstring escaped = Nimb::EncodeXMLEntities(text);
  std::string bytes;
  if (mode == encoding_ansi) {
    to_narrow(escaped.c_str(), static_cast<int>(escaped.size()), bytes, code_page_ansi);
  } else if (mode == encoding_utf8) {
    to_narrow(escaped.c_str(), static_cast<int>(escaped.size()), bytes, code_page_utf8);
  }
  out += bytes;
}

namespace {

std::vector<std::string> split_at(const std::string& path, bool backslash_too) {
  std::vector<std::string> parts(1);
  for (char c : path) {
    if (c == '/' || (backslash_too && c == '\\')) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

}  // namespace

std::vector<std::string> split_path(const std::string& path) { return split_at(path, true); }

std::vector<std::string> split_path_at_slash(const std::string& path) { return split_at(path, false); }

}  // namespace xml
}  // namespace lumora
}  // namespace zorel
