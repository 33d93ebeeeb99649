/*
 * Keeps the front-end screens in one shared object, made on first use.
 */
#include "game/app/ScreenHolders.h"

#include "core/lumora/screens/Screen.h"

namespace zorel {
namespace green_vale {

void FrontEndScreens::delete_all() {
  // Resetting an empty holder does nothing, so a repeated call is harmless.
  logo.reset();
  loading.reset();
  bugs_loading.reset();
  main_menu.reset();
  credits.reset();
}

FrontEndScreens& front_end_screens() {
  static FrontEndScreens holders;
  return holders;
}

}  // namespace green_vale
}  // namespace zorel
