// The typed readers of a skin: the property store takes precedence over the skin file, and
// what the file gave is recorded in the store, where the property files collect it.
#include <cstdlib>

#include "core/Exception.h"
#include "core/Profiler.h"
#include "core/TextConvert.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/ValueText.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"

namespace zorel {
namespace lumora {
namespace {

// A C-locale number with nothing before or after it (no leading blanks).
bool to_float(const std::string& text, float& out) {
  // strtof skips leading blanks by itself, so they have to be refused before the call.
  if (text.empty() || text[0] == ' ' || text[0] == '\t' || text[0] == '\n' || text[0] == '\r' ||
      text[0] == '\v' || text[0] == '\f')
    return false;
  char* end = nullptr;
  float value = std::strtof(text.c_str(), &end);
  // The first test catches text with no number at all, the second catches a tail: "12px" stops at
  // 'p' and is refused. out is written only on success.
  if (end == text.c_str() || *end != '\0') return false;
  out = value;
  return true;
}

[[noreturn]] void report_cast_error(const std::string& element, const std::string& attribute) {
  std::string message = "Attempt to read incorrect value of parameter '" + attribute + "' on a path '" + element + "'";
  throw_runtime_error(ZOREL_HERE("zorel::lumora::report_cast_error"), message.c_str());
}

template <typename Pair>
Pair to_pair(const std::string& text) {
  // There is room for one number more than a pair needs, so a text with three integers counts 3
  // and gives (0, 0) instead of passing as its first two.
  int numbers[3];
  if (parse_values(text, numbers, 3) != 2) return Pair(0, 0);
  return Pair(numbers[0], numbers[1]);
}

Nimb::Color to_color(const std::string& text) {
  int numbers[5];
  int count = parse_values(text, numbers, 5);
  // Fewer than three numbers give opaque black. Three give an opaque colour, a fourth sets alpha,
  // and a fifth is ignored.
  if (count < 3) return Nimb::Color(0, 0, 0, 255);
  return Nimb::Color(numbers[0], numbers[1], numbers[2], count >= 4 ? numbers[3] : 255);
}

std::string lower_case(std::string text) {
  // Only ASCII letters change, so the result does not depend on the locale.
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

std::string Skin::element_path_(const std::string& path) {
  // The last "/@" splits the path: "menu/title/@font" gives "menu/title", and a path without the
  // mark is returned whole.
  size_t at = path.rfind("/@");
  return at == std::string::npos ? path : path.substr(0, at);
}

std::string Skin::attribute_name_(const std::string& path) {
  size_t at = path.rfind("/@");
  // Skips the two characters of "/@"; a path without an attribute gives an empty name.
  return at == std::string::npos ? std::string() : path.substr(at + 2);
}

std::string Skin::xml_value_(const std::string& element, const std::string& attribute,
                             const std::string& default_value) const {
  auto found = values_.find(element + "/@" + attribute);
  // The default stands in only for an absent key. An attribute present but empty is returned as
  // empty text.
  return found == values_.end() ? default_value : narrow(found->second);
}

bool Skin::raw_value_(const std::string& element, const std::string& attribute, const std::string& default_value,
                      std::string& out) {
  // common_ goes to the holder with the element, so the common skin and the main skin each name
  // their own side of the store.
  LumoraPropertyHolder holder(element, common_);
  if (holder.properties()) {
    if (properties::PropertyPtr stored = holder.properties()->find_property(attribute)) {
      out = stored->value();
      return true;
    }
  }
  // False tells the caller that the text did not come from the store and still has to be converted
  // and recorded, even when it is only the default.
  out = xml_value_(element, attribute, default_value);
  return false;
}

std::string Skin::value(const std::string& element, const std::string& attribute, const std::string& default_value) {
  std::string text;
  // The default is handed to the store as well when the file has no value.
  if (!raw_value_(element, attribute, default_value, text)) LumoraPropertyHolder(element, common_).get_value(attribute, text);
  return text;
}

bool Skin::bool_value(const std::string& element, const std::string& attribute, bool default_value) {
  std::string text;
  if (!raw_value_(element, attribute, std::string(), text)) {
    // Empty text from the file counts as missing here, so the default replaces it before it is
    // recorded.
    if (text.empty()) text = default_value ? "true" : "false";
    LumoraPropertyHolder(element, common_).get_value(attribute, text);
  }
  // "True" and "TRUE" are true; any other text, such as "1" or "yes", is false.
  return lower_case(text) == "true";
}

float Skin::float_variator_(const std::string& element, const std::string& attribute, bool has_default,
                            float default_value) {
  ProfileScope scope("Skin::float_variator_()");
  std::string text;
  float result = 0;
  if (raw_value_(element, attribute, std::string(), text)) {
    // Bad text in the store raises even if the caller gave a default; the default covers only the
    // file's text.
    if (!to_float(text, result)) report_cast_error(element, attribute);
    return result;
  }
  if (!to_float(text, result)) {
    if (!has_default) report_cast_error(element, attribute);
    result = default_value;
  }
  // The converted number is recorded, not the raw text, so after bad or missing file text the
  // store receives the default.
  LumoraPropertyHolder(element, common_).get_float(attribute, result);
  return result;
}

float Skin::float_value(const std::string& element, const std::string& attribute) {
  return float_variator_(element, attribute, false, 0);
}

float Skin::float_value(const std::string& element, const std::string& attribute, float default_value) {
  return float_variator_(element, attribute, true, default_value);
}

int Skin::int_value(const std::string& element, const std::string& attribute) {
  // The fraction is cut towards zero: "2.9" reads as 2 and "-2.9" as -2. Passing through float
  // keeps integers exact up to 16777216.
  return static_cast<int>(float_variator_(element, attribute, false, 0));
}

int Skin::int_value(const std::string& element, const std::string& attribute, int default_value) {
  return static_cast<int>(float_variator_(element, attribute, true, static_cast<float>(default_value)));
}

math::Point2I Skin::position(const std::string& element) {
  std::string text;
  // A stored value is read with the holder's own text forms.
  if (raw_value_(element, "position", std::string(), text))
    return LumoraPropertyHolder(element, common_).get_position("position", math::Point2I(0, 0));
  // Missing text, or text without exactly two integers, becomes (0, 0), and that is what gets
  // recorded.
  math::Point2I value = to_pair<math::Point2I>(text);
  LumoraPropertyHolder(element, common_).get_position("position", value);
  return value;
}

math::Dimensions2I Skin::dimensions(const std::string& element) {
  std::string text;
  // A stored value is read with the holder's own text forms.
  if (raw_value_(element, "dimensions", std::string(), text))
    return LumoraPropertyHolder(element, common_).get_dimensions("dimensions", math::Dimensions2I(0, 0));
  // Converted under the same pair rule as position, so unusable text records a size of 0 by 0.
  math::Dimensions2I value = to_pair<math::Dimensions2I>(text);
  LumoraPropertyHolder(element, common_).get_dimensions("dimensions", value);
  return value;
}

math::Vector2I Skin::offset(const std::string& element) {
  std::string text;
  // A stored value is read with the holder's own text forms.
  if (raw_value_(element, "offset", std::string(), text))
    return LumoraPropertyHolder(element, common_).get_offset("offset", math::Vector2I(0, 0));
  // Unusable text means no displacement: (0, 0) is recorded and returned.
  math::Vector2I value = to_pair<math::Vector2I>(text);
  LumoraPropertyHolder(element, common_).get_offset("offset", value);
  return value;
}

Nimb::Color Skin::color(const std::string& element) {
  std::string text;
  // A stored value is read with the holder's own text forms.
  if (raw_value_(element, "color", std::string(), text))
    return LumoraPropertyHolder(element, common_).get_color("color", Nimb::Color(0, 0, 0, 255));
  // Missing text yields opaque black, the same fallback that is passed for a stored colour.
  Nimb::Color value = to_color(text);
  LumoraPropertyHolder(element, common_).get_color("color", value);
  return value;
}

std::string Skin::path_value_(const std::string& element, const PathParams& params) {
  std::string text = value(element, "path", std::string());
  // Replacement works on the returned copy after value() has recorded the text, so the store keeps
  // "%state%" and the next call can fill in another state.
  replace_path_params(params, text);
  return text;
}

std::string Skin::image_path(const std::string& element, const PathParams& params) {
  // The two parts are joined as they are, with no separator added between them.
  return data_folder() + path_value_(element, params);
}

SharedImage Skin::image_by_path(const std::string& element, const PathParams& params, bool do_not_cache) {
  // The cache key is the path after replacement, so each state of a picture has its own entry.
  return get_image(image_path(element, params), do_not_cache);
}

Nimb::Font* Skin::font_by_path(const std::string& element) {
  std::string id = value(element, "id", std::string());
  // An empty id is tested here because font() would raise for it.
  return id.empty() ? nullptr : font(id);
}

}  // namespace lumora
}  // namespace zorel
