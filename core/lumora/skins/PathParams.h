#pragma once
// Replacements applied to path values of a skin before they are used ("%state%" -> "active").
#include <map>
#include <string>

namespace zorel {
namespace lumora {

using PathParams = std::map<std::string, std::string>;

// For each key in order: every occurrence, searching on after each inserted value, so a
// value is never searched again for its own key (later keys see earlier results).
void replace_path_params(const PathParams& params, std::string& text);

// The integers of a pair or colour text, at most `maximum` (see properties::scan_integers);
// the count read.
int parse_values(const std::string& text, int* out, int maximum);

}  // namespace lumora
}  // namespace zorel
