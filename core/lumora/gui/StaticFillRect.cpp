#include "core/lumora/gui/StaticFillRect.h"

#include "engine/gfx/Graphics.h"
#include "engine/widget/Widget.h"

namespace zorel {
namespace lumora {

void StaticFillRect::set_color(const Nimb::Color& color) {
  color_ = color;
  widget()->MarkAllDirty();
}

void StaticFillRect::set_rect(const Nimb::Rect& rect) {
  rect_ = rect;
  set_dimensions(math::Dimensions2I(rect.width, rect.height));
  widget()->MarkAllDirty();
}

void StaticFillRect::on_draw(Nimb::Graphics* g) {
  Control::on_draw(g);
  g->SetDrawMode(0);
  g->SetColor(color_);
  // The shade covers what lies outside the widget too.
  g->ClearClipRect();
  g->FillRect(rect_);
}

}  // namespace lumora
}  // namespace zorel
