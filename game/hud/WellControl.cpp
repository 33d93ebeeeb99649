#include "game/hud/WellControl.h"

#include <algorithm>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/lumora/sound/SoundCache.h"
#include "engine/base/Random15.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "game/farm/ChangeCapacityObject.h"
#include "game/farm/Farm.h"
#include "game/farm/WaterStorage.h"
#include "game/items/Water.h"
#include "game/session/Game.h"
#include "game/session/GameServices.h"

namespace zorel {
namespace green_vale {

WellControl::WellControl(Farm* farm, const std::string& pail, int delay, int fill_time, int capacity, int pail_height)
    : farm_(farm), pail_(pail), delay_(delay), fill_time_(fill_time), capacity_(capacity), pail_height_(pail_height) {
  rebuild_picture_();
}

WellControl::WellControl(Farm* farm) : farm_(farm) {}

WellControl::~WellControl() = default;

float WellControl::fraction() const {
  // A well that takes no time to fill holds nothing to give rather than a division by zero.
  if (fill_time_ <= 0) return 0.0f;
  return fill_ / static_cast<float>(fill_time_);
}

int WellControl::available_water() const { return static_cast<int>(fraction() * capacity_ + 0.5f); }

void WellControl::show_fraction_() {
  if (picture_) picture_->set_progress(fraction());
}

void WellControl::rebuild_picture_() {
  lumora::Skin* main = lumora::skin();
  if (!main || pail_.empty()) return;
  Nimb::Image* pail = main->image("root/" + pail_ + "/pail");
  Nimb::Image* water = main->image("root/" + pail_ + "/water");
  Nimb::Image* mask = main->image("root/" + pail_ + "/mask");
  picture_ = std::make_unique<ChangeCapacityObject>(pail, water, mask, pail_height_);
  set_input_mask(pail);
  show_fraction_();
}

void WellControl::update(float dt) {
  if (picture_) picture_->set_position(position());
  if (cooldown_ > 0.0f) {
    cooldown_ -= dt;
  } else {
    fill_ = std::min(fill_ + dt, static_cast<float>(fill_time_));
  }
  show_fraction_();
}

void WellControl::fill_up() {
  fill_ = static_cast<float>(fill_time_);
  cooldown_ = 0.0f;
  show_fraction_();
}

bool WellControl::use() {
  int count = available_water();
  if (count <= 0) return false;
  Game* game = farm_->game();
  InventoryManager& inventory = game->get_inventory_for(Water());
  count = std::min(count, farm_->water_storage_capacity() - inventory.count(Water()));
  if (count <= 0) return false;
  const math::Point2I at = picture_ ? picture_->get_position() : position();
  const int width = picture_ ? picture_->get_width() : dimensions().width();
  for (int i = 0; i < count; ++i) {
    if (std::shared_ptr<InventoryItem> water = GameServices::get().create_item(*game, Water().name()))
      game->add_item(water);
    const int side = (Nimb::Rand15() & 1) ? -1 : 1;
    const int d = i * side;
    farm_->add_well_water_effect(math::Point2I(at.x() + width / 2 + d, at.y() + d));
  }
  fill_ = 0.0f;
  cooldown_ = static_cast<float>(delay_);
  show_fraction_();
  farm_->water_storage().refresh();
  lumora::play_sound("data/sounds/well_use", false, true);
  game->get_event_listeners().fire_well_used(count, &at);
  return true;
}

void WellControl::save(io::OStream& out) const {
  io::write_int32(out, static_cast<int32_t>(0));
  io::write_string(out, pail_);
  for (int value : {delay_, fill_time_, capacity_, pail_height_}) io::write_int32(out, static_cast<int32_t>(value));
  io::write_int32(out, cooldown_);
  io::write_int32(out, fill_);
}

void WellControl::load(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  in.read_string(pail_);
  int32_t values[4] = {0, 0, 0, 0};
  for (int32_t& value : values) io::read_int32(in, value);
  delay_ = values[0];
  fill_time_ = values[1];
  capacity_ = values[2];
  pail_height_ = values[3];
  io::read_int32(in, cooldown_);
  io::read_int32(in, fill_);
  rebuild_picture_();
}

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
  if (inside && available_water() > 0) {
    if (!hover_) set_hand_cursor(true);
    hover_ = true;
  } else if (hover_) {
    set_hand_cursor(false);
    hover_ = false;
  }
  if (inside && dynamic_cast<lumora::SelectPressEvent*>(cursor) != nullptr) use();
  return false;
}

}  // namespace green_vale
}  // namespace zorel
