// Stand-in for the custom cursor until the in-game screens and HUD bring its pictures. With
// no pictures to draw it never reports itself enabled, so the system cursor stays in place
// and the player always sees a pointer; the wish is kept for when the pictures come.
#include "game/hud/CursorManager.h"

#include "game/app/GameResourceManager.h"

namespace zorel {
namespace green_vale {

CursorManager::CursorManager() = default;
CursorManager::~CursorManager() = default;

void CursorManager::set_enabled(bool enabled) {
  wanted_ = enabled;
  if (!enabled) ResourceManager::instance().release_group("cursor");
}

bool CursorManager::is_enabled() const { return false; }

void CursorManager::set_position(const math::Point2I& position) { position_ = position; }

void CursorManager::draw(Nimb::Graphics*) {}

void CursorManager::set_mode(int mode) { mode_ = mode; }

void CursorManager::set_cursor(const std::string& name) { weapon_cursor_ = name; }

}  // namespace green_vale
}  // namespace zorel
