#include "game/app/TextLists.h"

#include <sstream>

#include "core/ListText.h"

namespace zorel {
namespace green_vale {

void split_list(std::vector<std::string>& out, const char* text) { zorel::split_list(out, text); }

void parse_numbers(std::vector<int32_t>& out, const char* text) {
  out.clear();
  if (text == nullptr) return;
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  for (;;) {
    int32_t value = 0;
    if (!(in >> value)) return;
    out.push_back(value);
    char separator = 0;
    if (!(in >> separator)) return;
  }
}

}  // namespace green_vale
}  // namespace zorel
