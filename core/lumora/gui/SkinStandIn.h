#pragma once
// STAND-IN for the main skin's element lookups (position, size, attribute text) until the
// skins land: answers from the language property manager's record of the element path only,
// without the skin document behind it. Replace the calls by zorel::lumora::skin() lookups.
#include <string>

#include "core/math/Dimensions2.h"
#include "core/math/Point2.h"

namespace zorel {
namespace lumora {
namespace skin_stand_in {

// "position" and "dimensions" of the element; (0, 0) when missing.
math::Point2I position(const std::string& path);
math::Dimensions2I dimensions(const std::string& path);
std::string value(const std::string& path, const std::string& attribute, const std::string& default_value);
bool attribute_exist(const std::string& path, const std::string& attribute);

}  // namespace skin_stand_in
}  // namespace lumora
}  // namespace zorel
