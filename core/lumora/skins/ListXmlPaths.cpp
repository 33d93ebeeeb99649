/*
 * Flattens the parser's nodes into the map in one pass; start elements give their attributes, text
 * nodes their content, and other kinds are skipped.
 */
#include "core/lumora/skins/ListXmlPaths.h"

#include "core/TextConvert.h"
#include "engine/base/XMLParser.h"

namespace zorel {
namespace lumora {

void list_xml_paths(std::map<std::string, std::wstring>& values, Nimb::XMLParser& parser) {
  Nimb::XMLElement node;
  while (parser.NextElement(&node)) {
    if (node.type == Nimb::XMLElement::Start) {
      if (node.attributes.empty()) continue;
      const std::string element = narrow(node.section) + "/" + narrow(node.value) + "/@";
      for (const auto& attribute : node.attributes) values[element + narrow(attribute.first)] = attribute.second;
    } else if (node.type == Nimb::XMLElement::Text) {
      // Without the "/@" part, an element's text keeps a key apart from its attributes.
      values[narrow(node.section)] = node.value;
    }
  }
}

}  // namespace lumora
}  // namespace zorel
