/*
 * Flattens the parser's stream of elements into map entries, with narrowed keys and wide values. A
 * path that occurs again replaces its earlier entry, so the last of several equal siblings wins.
 */
#include "core/lumora/app/ListXmlPaths.h"

#include "core/TextConvert.h"
#include "engine/app/XMLParser.h"

namespace zorel {
namespace lumora {

void list_xml_paths(SkinDocument& document, Nimb::XMLParser& parser) {
  Nimb::XMLElement element;
  while (parser.NextElement(&element)) {
    if (element.type == Nimb::XMLElement::Start && !element.attributes.empty()) {
      const std::string prefix = narrow(element.section) + "/" + narrow(element.value) + "/@";
      // Indexing overwrites an existing key, where an insert would keep the old value.
      for (const auto& attribute : element.attributes) document[prefix + narrow(attribute.first)] = attribute.second;
    } else if (element.type == Nimb::XMLElement::Text) {
      document[narrow(element.section)] = element.value;
    }
  }
}

}  // namespace lumora
}  // namespace zorel
