/*
 * Turns property text into the typed value an updater applies. Points, vectors, sizes and colours
 * go through scan_integers and are judged by how many integers come out; a wrong count returns
 * false and leaves the output untouched. The other conversions report success for whatever text
 * they get.
 */
#include "core/lumora/properties/ValueConversion.h"

#include "core/lumora/properties/PropertyHolder.h"
#include "core/lumora/properties/ValueText.h"

namespace zorel {
namespace properties {

namespace {

FontFinder& font_finder() {
  // Built at first use, so a finder can be installed even during static initialisation elsewhere.
  static FontFinder finder;
  return finder;
}

// A colour channel keeps only the low byte of its integer.
int channel(int value) { return value & 0xFF; }

// Needs at least three integers, which both callers check first. Channels wrap rather than clamp:
// 300 becomes 44 and -1 becomes 255.
Nimb::Color color_of(const std::vector<int>& n) {
  return Nimb::Color(channel(n[0]), channel(n[1]), channel(n[2]), n.size() >= 4 ? channel(n[3]) : 255);
}

}  // namespace

void set_font_finder(FontFinder finder) { font_finder() = std::move(finder); }

bool convert_text(const std::string& text, int& value) {
  value = text_to_int(text);
  return true;
}

bool convert_text(const std::string& text, float& value) {
  value = text_to_float(text);
  return true;
}

bool convert_text(const std::string& text, bool& value) {
  value = text_to_bool(text);
  return true;
}

bool convert_text(const std::string& text, std::string& value) {
  value = text;
  return true;
}

bool convert_text(const std::string& text, math::Point2I& value) {
  std::vector<int> n = scan_integers(text);
  // "10 20" still passes, as (10, 0), because the scan takes the 2 for the separator.
  if (n.size() != 2) return false;
  value = math::Point2I(n[0], n[1]);
  return true;
}

bool convert_text(const std::string& text, math::Vector2I& value) {
  std::vector<int> n = scan_integers(text);
  if (n.size() != 2) return false;
  value = math::Vector2I(n[0], n[1]);
  return true;
}

bool convert_text(const std::string& text, math::Dimensions2I& value) {
  std::vector<int> n = scan_integers(text);
  if (n.size() != 2) return false;
  value = math::Dimensions2I(n[0], n[1]);
  return true;
}

bool convert_text(const std::string& text, Nimb::Color& value) {
  std::vector<int> n = scan_integers(text);
  if (n.size() != 3 && n.size() != 4) return false;
  value = color_of(n);
  return true;
}

bool convert_color_for_setter(const std::string& text, Nimb::Color& value) {
  std::vector<int> n = scan_integers(text);
  // Five integers pass here with the fifth ignored, whereas convert_text refuses them.
  if (n.size() < 3) return false;
  value = color_of(n);
  return true;
}

bool convert_text(const std::string& text, Nimb::Font*& value) {
  // Null still counts as converted, so an updater applies it instead of keeping the previous font.
  value = font_finder() ? font_finder()(text) : nullptr;
  return true;
}

}  // namespace properties
}  // namespace zorel
