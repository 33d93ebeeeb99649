#pragma once
// The localized text at a path of the language skin with its parameters put in; empty while no
// skin is loaded.
#include <string>

#include "core/lumora/skins/TextParams.h"

namespace zorel {
namespace green_vale {

std::wstring hud_text(const std::string& path, const lumora::TextParams& params);

}  // namespace green_vale
}  // namespace zorel
