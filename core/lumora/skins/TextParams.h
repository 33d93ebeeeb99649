#pragma once
// Placeholder values of a localised text: keys carry their percent signs ("%price%").
#include <map>
#include <string>

namespace zorel {
namespace lumora {

using TextParams = std::map<std::wstring, std::wstring>;

// For each key in order: every exact occurrence, searching on after each inserted value.
// Placeholders without a key stay as they are; nothing is escaped.
void replace_text_params(const TextParams& params, std::wstring& text);

}  // namespace lumora
}  // namespace zorel
