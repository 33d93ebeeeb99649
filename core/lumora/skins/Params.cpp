/*
 * Substitutes parameters in narrow and wide text through one shared template, and copies the
 * integers found in a text into a caller's array.
 */
#include <string>

#include "core/lumora/properties/ValueText.h"
#include "core/lumora/skins/PathParams.h"
#include "core/lumora/skins/TextParams.h"

namespace zorel {
namespace lumora {
namespace {

template <typename Text, typename Map>
void replace_all(const Map& params, Text& text) {
  for (const auto& param : params) {
    if (param.first.empty()) continue;  // an empty key would match everywhere forever
    size_t at = 0;
    while ((at = text.find(param.first, at)) != Text::npos) {
      text.replace(at, param.first.size(), param.second);
      // Resumes after the inserted value, so key "a" with value "aa" ends instead of matching
      // itself forever. Parameters later in the map still see the inserted text.
      at += param.second.size();
    }
  }
}

}  // namespace

void replace_path_params(const PathParams& params, std::string& text) { replace_all(params, text); }
void replace_text_params(const TextParams& params, std::wstring& text) { replace_all(params, text); }

int parse_values(const std::string& text, int* out, int maximum) {
  std::vector<int> numbers = properties::scan_integers(text);
  int count = 0;
  // Slots of out past the returned count stay untouched.
  for (; count < maximum && count < static_cast<int>(numbers.size()); ++count) out[count] = numbers[count];
  return count;
}

}  // namespace lumora
}  // namespace zorel
