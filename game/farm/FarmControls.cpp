// The farm's well and what shows the farm's day while the game screen is up: the day screen's
// controls, which the farm drives through FarmViewHost.
#include "game/farm/Farm.h"
#include "game/farm/FarmViewHost.h"
#include "game/farm/FarmWell.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"

namespace zorel {
namespace green_vale {

void Farm::attach_view(std::unique_ptr<FarmViewHost> view) {
  detach_view();
  view_ = std::move(view);
  if (!view_) return;
  for (const std::shared_ptr<Ridge>& ridge : installed_ridges_) {
    const std::shared_ptr<Vegetation>& plant = ridge->vegetation();
    if (plant && plant->needs_water()) view_->show_vegetation_hunger(plant.get());
  }
}

void Farm::detach_view() { view_.reset(); }

// The well fills, then the view steps: the panel, the dial, the field's objects (power-ups,
// the owl and flying effects move their pictures there and nowhere else) and the well's picture.
void Farm::update_controls(float dt) {
  if (well_) well_->update(dt);
  if (view_) view_->update(dt);
}

void Farm::start_day_controls() {
  if (well_) well_->fill_up();
  if (view_) view_->start_day();
}

void Farm::replace_well_(std::unique_ptr<FarmWell> well) {
  well_ = std::move(well);
  if (view_) view_->well_changed();
}

// Applying a well item builds the well; another well replaces the one standing.
void Farm::install_well(const std::string& pail, int delay, int fill_time, int capacity, int pail_height) {
  ++well_level_;
  replace_well_(std::make_unique<FarmWell>(this, pail, delay, fill_time, capacity, pail_height));
}

bool Farm::game_menu_requested() const { return view_ && view_->menu_pressed(); }

void Farm::clear_game_menu_request() {
  if (view_) view_->clear_menu_pressed();
}

}  // namespace green_vale
}  // namespace zorel
