#include "core/lumora/app/XmlAttributeMap.h"

#include "core/TextConvert.h"
#include "core/lumora/properties/PaddedString.h"
#include "engine/base/XMLParser.h"

namespace zorel {
namespace lumora {

namespace {

// The element path with the number of every numbered element along it written after its
// dot: "/root/G./I." becomes "/root/G.00001/I.00002".
std::string numbered_path(const std::string& path, const std::map<std::string, int>& counters) {
  std::string result;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('/', start + 1);
    if (end == std::string::npos) end = path.size();
    result.append(path, start, end - start);
    auto counter = counters.find(path.substr(0, end));
    if (counter != counters.end()) result += to_padded_string(counter->second);
    start = end;
  }
  return result;
}

}  // namespace

bool XmlAttributeMap::load(const std::string& path) {
  values_.clear();
  loaded_ = false;
  Nimb::XMLParser parser;
  if (!parser.OpenFile(path)) return false;

  // Per numbered element path (without numbers): the number of the last one seen.
  std::map<std::string, int> counters;
  Nimb::XMLElement element;
  while (parser.NextElement(&element)) {
    if (element.type == Nimb::XMLElement::Start && !element.attributes.empty()) {
      const std::string path_text = narrow(element.section) + "/" + narrow(element.value);
      if (!path_text.empty() && path_text.back() == '.') ++counters[path_text];
      const std::string prefix = numbered_path(path_text, counters) + "/@";
      for (const auto& attribute : element.attributes) {
        std::string key = prefix + narrow(attribute.first);
        key.erase(0, key.find('/') + 1);
        values_[key] = narrow(attribute.second);
      }
    } else if (element.type == Nimb::XMLElement::End) {
      // The numbers below the closing element start again for its next sibling.
      const std::string below = narrow(element.section) + "/";
      for (auto it = counters.begin(); it != counters.end();) {
        if (it->first.compare(0, below.size(), below) == 0)
          it = counters.erase(it);
        else
          ++it;
      }
    }
  }
  loaded_ = true;
  return true;
}

void XmlAttributeMap::extract(const std::string& element_path, Values& target) const {
  target.clear();
  const std::string prefix = element_path + "/@";
  for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
       ++it)
    target[it->first.substr(prefix.size())] = it->second;
}

}  // namespace lumora
}  // namespace zorel
