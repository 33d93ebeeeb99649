#pragma once
// Lists a skin file into a skin document: every attribute stands under its element's slash
// path, "/@" and its name ("root/app/@title"; the top-level element's own attributes start
// with "/": "/root/@version"), every text under the path of the element holding it. The
// document only grows: entries are added or replaced, never removed.
#include <map>
#include <string>

namespace Nimb {
class XMLParser;
}

namespace zorel {
namespace lumora {

using SkinDocument = std::map<std::string, std::wstring>;

// Reads the parser (already opened on the file) to its end; an error in the file ends the
// listing like the end of the input, keeping every entry read before it.
void list_xml_paths(SkinDocument& document, Nimb::XMLParser& parser);

}  // namespace lumora
}  // namespace zorel
