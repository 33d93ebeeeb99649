#include "game/hud/TimeControl.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"

namespace zorel {
namespace green_vale {

TimeControl::TimeControl(lumora::Control* parent, const std::string& path)
    : lumora::Control(parent, path, lumora::lang_property_manager_id) {
  // A skin without the font leaves the clock without text, as a spot without a font draws none.
  if (lumora::Skin* s = lumora::skin()) spot_.set_font(s->find_font("root/time/font"));
  spot_.set_color(Nimb::Color(255, 255, 255, 255));
}

void TimeControl::set_time(float seconds) {
  time_ = seconds;
  // Worked in double: in float a large time's minutes round up past it (1e9 s made 16666667
  // minutes and -20 seconds). A time below zero, or not a number, shows 0:00; minutes stop at
  // the largest int.
  const double t = seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
  const double whole = std::min(std::trunc(t / 60.0), static_cast<double>(std::numeric_limits<int>::max()));
  const int minutes = static_cast<int>(whole);
  const int rest = static_cast<int>(std::min(59.0, std::max(0.0, std::trunc(t - whole * 60.0))));
  if (minutes == minutes_ && rest == seconds_) return;
  minutes_ = minutes;
  seconds_ = rest;
  std::wstring text = std::to_wstring(minutes) + L":";
  if (rest < 10) text += L"0";
  text += std::to_wstring(rest);
  spot_.set_text(text);
  const math::Dimensions2I size = spot_.text_size();
  spot_.set_dimensions(size);
  spot_.set_position(math::Point2I(dimensions().width() / 2 - size.width() / 2, 0));
  mark_dirty();
}

void TimeControl::on_draw(Nimb::Graphics* g) { spot_.draw(g); }

}  // namespace green_vale
}  // namespace zorel
