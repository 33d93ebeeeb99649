/*
 * Asks for the current skin at each call and keeps no pointer, so a later call follows a changed
 * skin.
 */
#include "game/hud/HudText.h"

#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"

namespace zorel {
namespace green_vale {

std::wstring hud_text(const std::string& path, const lumora::TextParams& params) {
  lumora::Skin* s = lumora::skin();
  return s != nullptr ? s->format_text(path, params) : std::wstring();
}

}  // namespace green_vale
}  // namespace zorel
