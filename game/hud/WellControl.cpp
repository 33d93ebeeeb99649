/*
 * Draws a well as a pail and turns clicks on it into a request for its water. The constructor
 * builds the picture once, update places and refills it from the well's fraction, and use hands
 * the well the pouring spot. The picture may be absent, so its users check it first.
 */
#include "game/hud/WellControl.h"

#include "core/lumora/gui/Events.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "game/farm/ChangeCapacityObject.h"
#include "game/farm/FarmWell.h"

namespace zorel {
namespace green_vale {

WellControl::WellControl(FarmWell& well) : well_(well) {
  lumora::Skin* main = lumora::skin();
  const std::string& pail_name = well_.pail_name();
  if (!main || pail_name.empty()) return;
  // A pail without its pictures still fills and pays; it only shows nothing.
  Nimb::Image* pail = main->find_image("root/" + pail_name + "/pail");
  Nimb::Image* water = main->find_image("root/" + pail_name + "/water");
  Nimb::Image* mask = main->find_image("root/" + pail_name + "/mask");
  // With one picture missing, neither the pail nor its input mask is set.
  if (!pail || !water || !mask) return;
  picture_ = std::make_unique<ChangeCapacityObject>(pail, water, mask, well_.pail_height());
  set_input_mask(pail);
  show_fraction_();
}

WellControl::~WellControl() = default;

void WellControl::show_fraction_() {
  if (picture_) picture_->set_progress(well_.fraction());
}

void WellControl::update() {
  if (picture_) picture_->set_position(position());
  show_fraction_();
}

bool WellControl::use() {
  // This is where the last update put the picture, not where the control may have moved since.
  const math::Point2I at = picture_ ? picture_->get_position() : position();
  const int width = picture_ ? picture_->get_width() : dimensions().width();
  const bool used = well_.use(at, width);
  show_fraction_();
  return used;
}

// A control at y 300 sorts as 350.
int WellControl::draw_order() { return position().y() + 50; }

void WellControl::draw(Nimb::Graphics* g) {
  if (picture_) picture_->draw(*g);
}

lumora::EventAcceptResult WellControl::accept_event(lumora::events::Event& event) {
  return dynamic_cast<lumora::events::CursorEvent*>(&event) != nullptr;
}

lumora::EventProcessResult WellControl::process_event(lumora::events::Event& event) {
  if (event.acceptor() != nullptr) return false;
  auto* cursor = dynamic_cast<lumora::CursorEvent*>(&event);
  if (cursor == nullptr) return false;
  const bool inside = contains_point(cursor->cursor_position());
  // The cursor changes only when hover_ flips, so a pail gone dry loses the hand at the next
  // cursor event.
  if (inside && well_.available_water() > 0) {
    if (!hover_) set_hand_cursor(true);
    hover_ = true;
  } else if (hover_) {
    set_hand_cursor(false);
    hover_ = false;
  }
  // A press reaches the well even without available water; use then returns its answer.
  if (inside && dynamic_cast<lumora::SelectPressEvent*>(cursor) != nullptr) use();
  return false;
}

}  // namespace green_vale
}  // namespace zorel
