#include "core/lumora/properties/ValueText.h"

#include <locale>
#include <sstream>

namespace zorel {
namespace properties {

std::vector<int> scan_integers(const std::string& text) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  std::vector<int> numbers;
  for (;;) {
    int value = 0;
    if (!(in >> value)) break;  // also a number out of the int range
    numbers.push_back(value);
    char separator = 0;
    if (!(in >> separator)) break;
  }
  return numbers;
}

namespace {

std::string join(std::initializer_list<int> values) {
  std::string text;
  for (int v : values) {
    if (!text.empty()) text += "; ";
    text += std::to_string(v);
  }
  return text;
}

}  // namespace

std::string to_text(const math::Point2I& value) { return join({value.x(), value.y()}); }

std::string to_text(const math::Dimensions2I& value) { return join({value.width(), value.height()}); }

std::string to_text(const math::Vector2I& value) { return join({value.x(), value.y()}); }

std::string to_text(const Nimb::Color& value) { return join({value.red, value.green, value.blue, value.alpha}); }

}  // namespace properties
}  // namespace zorel
