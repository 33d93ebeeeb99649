#pragma once
// Reads a skin file into its map of values: every attribute under its element path, "/@"
// and its name ("root/app/@title"; an attribute of the top element gets a leading '/'),
// every text under the path of its element.
#include <map>
#include <string>

namespace Nimb {
class XMLParser;
}

namespace zorel {
namespace lumora {

// A later value with the same key replaces the earlier one; stops silently at the end of the
// input or at a reader error.
void list_xml_paths(std::map<std::string, std::wstring>& values, Nimb::XMLParser& parser);

}  // namespace lumora
}  // namespace zorel
