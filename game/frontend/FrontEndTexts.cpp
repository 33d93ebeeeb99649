/*
 * Works out a dialog's default size from the picture behind its root control.
 */
#include "game/frontend/FrontEndTexts.h"

#include "core/lumora/screens/BasicScreen.h"
#include "core/lumora/screens/ScreenControl.h"
#include "engine/gfx/Image.h"

namespace zorel {
namespace green_vale {

math::Dimensions2I default_dialog_size(lumora::BasicScreen& screen) {
  // The cast gives null for any other kind of root control, which then gets the fixed size too.
  if (auto* root = dynamic_cast<lumora::ScreenControl*>(screen.control()))
    if (Nimb::Image* background = root->background_image())
      return math::Dimensions2I(background->GetWidth(), background->GetHeight());
  return math::Dimensions2I(800, 600);
}

}  // namespace green_vale
}  // namespace zorel
