/*
 * Renders a control at its own origin into a fresh image that the caller shares.
 */
#include "game/shop/ControlSnapshot.h"

#include "core/lumora/gui/Control.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"

namespace zorel {
namespace green_vale {

std::shared_ptr<Nimb::MemoryImage> snapshot_control(lumora::Control& control) {
  auto image = std::make_shared<Nimb::MemoryImage>();
  const math::Dimensions2I size = control.dimensions();
  // Both sides are at least 1: a 0 by 20 control gives a 1 by 20 image.
  image->Create(size.width() > 0 ? size.width() : 1, size.height() > 0 ? size.height() : 1);
  Nimb::Graphics g(image.get());
  control.draw_to(&g, 0, 0);
  return image;
}

}  // namespace green_vale
}  // namespace zorel
