/*
 * Holds one program-wide language code, built on first use.
 */
#include "core/lumora/app/SkinLanguage.h"

namespace zorel {
namespace lumora {
namespace skin_stand_in {

namespace {
std::string& stored_language() {
  static std::string language = "en";
  return language;
}
}  // namespace

// A kept reference sees later set_language calls; copy the string to hold on to a value.
const std::string& language() { return stored_language(); }

void set_language(const std::string& language) { stored_language() = language; }

}  // namespace skin_stand_in
}  // namespace lumora
}  // namespace zorel
