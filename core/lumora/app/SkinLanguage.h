#pragma once
// STAND-IN for the skins' language code until the skins land: the game sets it from its
// language file; "en" until then. Replace the calls by zorel::lumora::skin_language().
#include <string>

namespace zorel {
namespace lumora {
namespace skin_stand_in {

const std::string& language();
void set_language(const std::string& language);

}  // namespace skin_stand_in
}  // namespace lumora
}  // namespace zorel
