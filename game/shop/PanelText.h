#pragma once
// The look of the shop panels' text lines: the "font" (a skin font id) and "color" properties
// of a line, bound so that they apply now and on every later change.
#include <string>

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Color.h"

namespace zorel {
namespace green_vale {

// An empty id, or one that names no font, leaves the line without a font.
template <typename Spot>
void bind_font_and_color(lumora::LumoraPropertyHolder& holder, Spot& spot, const Nimb::Color& default_color) {
  auto set_font = [&spot](const std::string& id) {
    lumora::Skin* skin = lumora::skin();
    spot.set_font(skin && !id.empty() ? skin->find_font(id) : nullptr);
  };
  set_font(holder.get_value("font", "", properties::make_property_value_updater<const std::string&>(set_font)));
  spot.set_color(holder.get_color(
      "color", default_color,
      properties::make_property_value_updater<const Nimb::Color&>([&spot](const Nimb::Color& c) { spot.set_color(c); })));
}

}  // namespace green_vale
}  // namespace zorel
