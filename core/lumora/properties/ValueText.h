#pragma once
// The "a; b" text forms of positions, sizes, offsets and colours, and the integer scan that
// reads them back.
#include <string>
#include <vector>

#include "core/math/Dimensions2.h"
#include "core/math/Point2.h"
#include "core/math/Vector2.h"
#include "engine/gfx/Color.h"

namespace zorel {
namespace properties {

// Integers read as an input stream reads them (leading blanks, optional sign), each followed
// by one separator: the next character that is not a blank, whatever it is. The scan stops
// where no integer or no separator can be read, so "10 20" gives 10 and 0.
std::vector<int> scan_integers(const std::string& text);

std::string to_text(const math::Point2I& value);
std::string to_text(const math::Dimensions2I& value);
std::string to_text(const math::Vector2I& value);
// All four channels, alpha included.
std::string to_text(const Nimb::Color& value);

}  // namespace properties
}  // namespace zorel
