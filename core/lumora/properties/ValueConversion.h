#pragma once
// How updaters turn a value's text into the value they apply. Each conversion says whether
// the text fits; a text that does not fit changes nothing.
#include <functional>
#include <string>

#include "core/math/Dimensions2.h"
#include "core/math/Point2.h"
#include "core/math/Vector2.h"
#include "engine/gfx/Color.h"

namespace Nimb {
class Font;
}

namespace zorel {
namespace properties {

bool convert_text(const std::string& text, int& value);
bool convert_text(const std::string& text, float& value);
bool convert_text(const std::string& text, bool& value);
bool convert_text(const std::string& text, std::string& value);
// Exactly two integers.
bool convert_text(const std::string& text, math::Point2I& value);
bool convert_text(const std::string& text, math::Vector2I& value);
bool convert_text(const std::string& text, math::Dimensions2I& value);
// The variable form: exactly three integers (alpha 255) or exactly four.
bool convert_text(const std::string& text, Nimb::Color& value);
// The main skin's font of that resource id; null when it has none.
bool convert_text(const std::string& text, Nimb::Font*& value);
// The setter form of a colour: three or more integers, the fourth as alpha when present.
bool convert_color_for_setter(const std::string& text, Nimb::Color& value);

// Where font ids are looked up: the main skin installs its lookup; without one every id
// answers null.
using FontFinder = std::function<Nimb::Font*(const std::string& id)>;
void set_font_finder(FontFinder finder);

}  // namespace properties
}  // namespace zorel
