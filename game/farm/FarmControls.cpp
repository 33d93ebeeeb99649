// The farm's heads-up controls while the game screen is up: the field with its hint layer,
// the well, the weather and day-time dial and the statistics panel; and the well itself,
// which is a control of the field.
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "game/farm/Farm.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/hud/FieldControl.h"
#include "game/hud/ItemStatControl.h"
#include "game/hud/WellControl.h"
#include "game/hud/WhetherTimeControl.h"

namespace zorel {
namespace green_vale {

namespace {

// The well stands where the skin places its pail.
void place_well(WellControl& well) {
  lumora::Skin* main = lumora::skin();
  if (!main || well.pail_name().empty()) return;
  const std::string path = "root/game_screen/well_ctrl/" + well.pail_name();
  well.set_position(main->position(path));
  well.set_dimensions(main->dimensions(path));
}

}  // namespace

void Farm::attach_controls(lumora::Control* root) {
  detach_controls();
  field_control_ = new FieldControl(root, this);
  if (well_control_) {
    place_well(*well_control_);
    field_control_->add_child(well_control_);
    well_control_->update(0.0f);
  }
  weather_time_control_ = new WhetherTimeControl(root, "root/game_screen/whether_time_ctrl");
  weather_time_control_->set_day_length(day_length_);
  weather_time_control_->set_time(day_time_left_);
  weather_time_control_->set_weather(weather_);
  item_stat_control_ = new ItemStatControl(root, game_);
  for (const std::shared_ptr<Ridge>& ridge : installed_ridges_) {
    const std::shared_ptr<Vegetation>& plant = ridge->vegetation();
    if (plant && plant->needs_water()) field_control_->show_vegetation_hunger(plant.get());
  }
}

void Farm::detach_controls() {
  delete item_stat_control_;
  item_stat_control_ = nullptr;
  delete weather_time_control_;
  weather_time_control_ = nullptr;
  if (well_control_) well_control_->remove_from_parent();
  delete field_control_;
  field_control_ = nullptr;
}

// The panel, the dial, the field's objects (power-ups, the owl and flying effects move their
// pictures here and nowhere else), then the well.
void Farm::update_controls(float dt) {
  if (item_stat_control_) item_stat_control_->update(dt);
  if (weather_time_control_) {
    weather_time_control_->set_time(day_time_left_);
    weather_time_control_->mark_dirty();
  }
  if (field_control_) {
    field_control_->update_objects(dt);
    field_control_->mark_dirty();
  }
  if (well_control_) well_control_->update(dt);
}

void Farm::start_day_controls() {
  if (well_control_) well_control_->fill_up();
  if (weather_time_control_) {
    weather_time_control_->set_day_length(day_length_);
    weather_time_control_->set_time(day_time_left_);
    weather_time_control_->set_weather(weather_);
  }
}

// Applying a well item builds its control; another well replaces the one standing.
void Farm::install_well(const std::string& pail, int delay, int fill_time, int capacity, int pail_height) {
  ++well_level_;
  delete well_control_;
  well_control_ = new WellControl(this, pail, delay, fill_time, capacity, pail_height);
  if (field_control_) {
    place_well(*well_control_);
    field_control_->add_child(well_control_);
  }
}

bool Farm::game_menu_requested() const { return item_stat_control_ && item_stat_control_->menu_pressed(); }

void Farm::clear_game_menu_request() {
  if (item_stat_control_) item_stat_control_->clear_menu_pressed();
}

}  // namespace green_vale
}  // namespace zorel
