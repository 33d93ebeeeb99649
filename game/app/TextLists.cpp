#include "game/app/TextLists.h"

#include "core/ListText.h"
#include "core/lumora/properties/ValueText.h"

namespace zorel {
namespace green_vale {

void split_list(std::vector<std::string>& out, const char* text) { zorel::split_list(out, text); }

// The properties' integer scan reads the same format, by hand and fast.
void parse_numbers(std::vector<int32_t>& out, const char* text) {
  out.clear();
  if (text == nullptr) return;
  out = zorel::properties::scan_integers(text);
}

}  // namespace green_vale
}  // namespace zorel
