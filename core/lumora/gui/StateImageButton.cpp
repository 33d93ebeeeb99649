/*
 * Draws a button's image from the control's own origin, stretched to its current size; a null
 * image draws nothing.
 */
#include "core/lumora/gui/StateImageButton.h"

#include "engine/gfx/Graphics.h"

namespace zorel {
namespace lumora {

void draw_button_image(Control& button, Nimb::Graphics* g, Nimb::Image* image) {
  if (image != nullptr) g->DrawImageStretched(image, 0, 0, button.dimensions().width(), button.dimensions().height());
}

}  // namespace lumora
}  // namespace zorel
