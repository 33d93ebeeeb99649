/*
 * Keeps one process-wide, unowned pointer to the services: install replaces it, and get throws a
 * logic error while it is null.
 */
#include "game/session/GameServices.h"

#include "core/Exception.h"

namespace zorel {
namespace green_vale {

namespace {
GameServices* installed = nullptr;
}

GameServices& GameServices::get() {
  if (!installed) throw_logic_error(ZOREL_HERE("GameServices::get"), "No game services are installed.");
  return *installed;
}

void GameServices::install(GameServices* services) { installed = services; }

}  // namespace green_vale
}  // namespace zorel
