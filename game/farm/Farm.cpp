/*
 * Runs a farm's day: the frame step, the start and end of the day, the ridge queries and the list
 * of pests in a save. A frame first moves the farm's own objects, then fires the update event and
 * steps the controllers, the helper, the controls and the hints. The day is over when the time
 * left is exactly zero; the object step then returns early until the end of the day refills the
 * timer. That step also clears away what has finished: dead or gone pests, dead plants and
 * products already targeted.
 */
#include "game/farm/Farm.h"

#include <cmath>
#include <stdexcept>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/sound/SoundCache.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "engine/base/Random15.h"
#include "game/farm/EffectsObject.h"
#include "game/farm/FlyingProduct.h"
#include "game/farm/Obstacle.h"
#include "game/farm/ProductStorage.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/farm/WaterStorage.h"
#include "game/farm/Items.h"
#include "game/progress/MedalManagers.h"
#include "game/progress/TutorialManager.h"
#include "game/farm/Helper.h"
#include "game/state/Game.h"
#include "game/state/GameServices.h"
#include "game/state/SavedContainers.h"
#include "game/farm/FarmBouquets.h"
#include "game/state/Locations.h"

namespace zorel {
namespace green_vale {

namespace {

// The pests' hint and the prize hint are queued in the group of the farm's own location.
std::string hint_group(const std::string& location) { return "farm_" + location; }

// Adds a half and truncates, so 2.5 gives 3 and 2.4 gives 2; the cut goes toward zero, so this is
// rounding to nearest only for values that aren't negative.
int rounded(float value) { return static_cast<int>(value + 0.5f); }

}  // namespace

// Zero while the farm has no storage, where the reference getter would dereference a null pointer.
int Farm::product_storage_capacity() const { return product_storage_ ? product_storage_->capacity() : 0; }

int Farm::water_storage_capacity() const { return water_storage_ ? water_storage_->capacity() : 0; }

// A bad index throws std::out_of_range; a negative one becomes a huge size_t and throws as well.
FarmBouquets& Farm::bouquet(int index) { return bouquets_.at(static_cast<size_t>(index)); }

const FarmBouquets& Farm::bouquet(int index) const { return bouquets_.at(static_cast<size_t>(index)); }

// A removed plant still on its ridge counts here, so the same ridge can be both planted and free
// for has_free_ridge().
int Farm::planted_ridges_count() const {
  int count = 0;
  for (const std::shared_ptr<Ridge>& ridge : installed_ridges_)
    if (ridge->vegetation()) ++count;
  return count;
}

bool Farm::has_thirsty_vegetation() const {
  for (const std::shared_ptr<Ridge>& ridge : installed_ridges_)
    if (ridge->vegetation() && ridge->vegetation()->needs_water()) return true;
  return false;
}

// Products lying on the ground count as work even when no plant bears any.
bool Farm::has_gather_work() const {
  if (!flying_products_.empty()) return true;
  for (const std::shared_ptr<Ridge>& ridge : installed_ridges_)
    if (ridge->vegetation() && ridge->vegetation()->has_products()) return true;
  return false;
}

// Stops at the first usable ridge, so one call clears at most one removed plant and leaves later
// ones in place.
bool Farm::has_empty_ridge() {
  for (const std::shared_ptr<Ridge>& ridge : installed_ridges_) {
    if (!ridge->vegetation()) return true;
    if (ridge->vegetation()->is_removed()) {
      ridge->remove_vegetation();
      return true;
    }
  }
  return false;
}

// Gives the same answer as has_empty_ridge() but changes nothing, so it suits callers that only
// ask.
bool Farm::has_free_ridge() const {
  for (const std::shared_ptr<Ridge>& ridge : installed_ridges_)
    if (!ridge->vegetation() || ridge->vegetation()->is_removed()) return true;
  return false;
}

bool Farm::grows_product(const std::string& product) const {
  for (const std::shared_ptr<Ridge>& ridge : installed_ridges_)
    if (ridge->vegetation() && ridge->vegetation()->products().has_product(product)) return true;
  return false;
}

// The pointers don't own the ridges: they hold only as long as the ridges themselves live.
std::vector<PlantBed*> Farm::installed_beds() {
  std::vector<PlantBed*> beds;
  beds.reserve(installed_ridges_.size());
  for (const std::shared_ptr<Ridge>& ridge : installed_ridges_) beds.push_back(ridge.get());
  return beds;
}

PlantBed* Farm::bed_of(const Vegetation& plant) { return plant.ridge(); }

// ---- frame

void Farm::update(float dt) {
  update_objects_(dt);
  combo_timer_ -= dt;
  game_->get_event_listeners().fire_update(dt);
  update_controllers(controllers_, dt);
  if (const std::shared_ptr<Helper>& helper = game_->get_helper()) helper->update(dt);
  update_controls(dt);
  // start_day() only raises this flag; the sound waits for the first frame of the new day.
  if (day_start_sound_pending_) {
    lumora::play_sound("data/sounds/day_start", false, true);
    day_start_sound_pending_ = false;
  }
  if (const std::shared_ptr<Helper>& helper = game_->get_helper()) {
    // The hint is offered only after the delay has run out, and its position is set in the frame
    // in which the queue accepts it.
    if (helper_tutorial_delay_ > 0.0f) {
      helper_tutorial_delay_ -= dt;
    } else if (game_->get_tutorial_manager().queue(hint_group(location_), "helper")) {
      const math::Point2<float> at = helper->position();
      game_->get_tutorial_manager().set_position(hint_group(location_), "helper",
                                                 math::Point2I(rounded(at.x()), rounded(at.y())));
    }
  }
  GameServices& services = GameServices::get();
  if (prize_dropped_ && !services.user_has_flag(game_->get_session(), "prize_tutorial")) {
    if (prize_tutorial_delay_ > 0.0f) {
      prize_tutorial_delay_ -= dt;
    } else if (game_->get_tutorial_manager().queue(hint_group(location_), "prize") && !dropped_items_.empty()) {
      // The map is ordered by its key, so this is the item with the highest one; the check for an
      // empty map above makes the access valid.
      const math::Point2I at = dropped_items_.rbegin()->second->position();
      game_->get_tutorial_manager().set_position(hint_group(location_), "prize", at);
      services.set_user_flag(game_->get_session(), "prize_tutorial");
    }
  }
  // Kept as the game has always run it: the marks obstacle steps here and in the objects'
  // step, the current farm's arrival schedule in the objects' step and through the events.
  marks_obstacle_.update(dt);
}

void Farm::update_objects_(float dt) {
  day_time_left_ -= dt;
  if (day_time_left_ <= 0.0f) {
    // The day ends in this frame and nothing else moves.
    bug_speed_k_ = 1.0f;
    // Set to exactly zero, because is_day_over() compares for equality and a negative remainder
    // would never match.
    day_time_left_ = 0.0f;
    effects_.clear();
    return;
  }
  owl_->update_state(dt);
  for (PowerUpObject* power : power_ups_in_order_()) power->update_state(dt);
  marks_obstacle_.update(dt);
  for (const std::shared_ptr<Ridge>& ridge : installed_ridges_) {
    // A copy of the pointer, not a reference: it keeps the plant alive to the end of the pass even
    // if the ridge lets go of it below.
    const std::shared_ptr<Vegetation> plant = ridge->vegetation();
    if (!plant) continue;
    // Upgrade is asked first, then degrade, so a plant with both pending goes through both in one
    // frame and ends with the degraded kind.
    for (int step = 0; step < 2; ++step) {
      std::string kind;
      if (!(step == 0 ? plant->take_upgrade(kind) : plant->take_degrade(kind))) continue;
      lumora::play_sound(step == 0 ? "data/sounds/vegetation_upgrade" : "data/sounds/vegetation_degrade", false, true);
      // The group must be looked up before set_kind(), while the plant still has the kind it is
      // filed under; rekey() then follows the change.
      InventoryGroup* group = game_->get_inventory_for(*plant).find_group(plant->kind());
      plant->set_kind(kind);
      if (group) group->rekey();
    }
    plant->update(dt);
    if (plant->is_dead()) ridge->remove_vegetation();
  }
  // A pest is tested before it is updated, so one that dies in its own update is dropped by this
  // loop on the next frame.
  for (auto it = bugs_.begin(); it != bugs_.end();) {
    if ((*it)->is_dead() || (*it)->is_gone()) {
      it = bugs_.erase(it);
    } else {
      (*it)->update(dt);
      ++it;
    }
  }
  release_flying_products_(true);
  // Besides the update event: the current farm's schedule moves on twice a frame, as the
  // game's pest timings have always been tuned.
  bug_arriver_.on_update(dt);
}

void Farm::release_flying_products_(bool only_taken) {
  for (auto it = flying_products_.begin(); it != flying_products_.end();) {
    FlyingProduct& product = **it;
    // With only_taken, products that nobody has targeted stay; without it, the whole list is
    // emptied.
    if (only_taken && !(product.product() && product.product()->is_targeted())) {
      ++it;
      continue;
    }
    // The obstacle and the controller are dealt with before the erase, since the reference may
    // dangle after it.
    way_map_.remove_obstacle(product.obstacle_id());
    if (product.controller()) product.controller()->finish();
    it = flying_products_.erase(it);
  }
}

// ---- day cycle

void Farm::start_day() {
  bug_speed_k_ = 1.0f;
  inventory_.on_new_day();
  if (const std::shared_ptr<Helper>& helper = game_->get_helper()) helper->drop_target();
  if (water_storage_) water_storage_->refresh();
  if (product_storage_) product_storage_->refresh();
  // The owl is never reset.
  PowerUpObject* day_powers[] = {horn_.get(), neptun_.get(), clock_.get(), altar_.get()};
  // Level 0 power-ups are left alone.
  for (PowerUpObject* power : day_powers)
    if (power->level() > 0) power->reset();
  weather_chosen_ = false;
  day_start_sound_pending_ = true;
  start_day_controls();
  game_->get_event_listeners().fire_day_start();
  bug_arriver_.next_wave();
  // With "finish_quest" set, three day starts in a row set "end_day1", "end_day2" and "end_day3";
  // after that the block is skipped.
  if (location_ == kCrystalLocation && !game_->has_mark("end_day3")) {
    // Later marks first, so the chain moves at most one mark a day.
    if (game_->has_mark("end_day2")) game_->set_mark("end_day3");
    if (game_->has_mark("end_day1") && !game_->has_mark("end_day2")) game_->set_mark("end_day2");
    if (!game_->has_mark("end_day1") && game_->has_mark("finish_quest")) game_->set_mark("end_day1");
  }
  ++days_on_farm_;
  // The session saves the progress here once it exists.
}

void Farm::end_day() {
  combo_count_ = 0;
  // The timer takes the length before it grows: with length 60, step 5 and maximum 62, the next
  // day lasts 60 and the one after it 62.
  day_time_left_ = day_length_;
  day_length_ += day_length_step_;
  if (day_length_ > max_day_length_) day_length_ = max_day_length_;
  bugs_.clear();
  bug_arriver_.hurry_next_group();
  // The map keys are the obstacle ids, so the walk grid is freed before the map is cleared;
  // otherwise the ids would be lost and the places stay blocked.
  for (const auto& entry : quest_items_) way_map_.remove_obstacle(entry.first);
  quest_items_.clear();
  for (const auto& entry : dropped_items_) way_map_.remove_obstacle(entry.first);
  dropped_items_.clear();
  for (const std::shared_ptr<Ridge>& ridge : installed_ridges_) {
    const std::shared_ptr<Vegetation> plant = ridge->vegetation();
    if (!plant) continue;
    if (plant->is_removed()) {
      ridge->remove_vegetation();
    } else {
      plant->renew();
    }
  }
  release_flying_products_(false);
  if (water_storage_) water_storage_->refresh();
  if (product_storage_) product_storage_->refresh();
  // Chosen once until start_day() lowers the flag, so a repeated call doesn't draw again.
  if (!weather_chosen_) {
    weather_chosen_ = true;
    // From day 5 on the draw gives 0, 1 or 2; before that it is 0 and no random number is used up.
    weather_ = game_->get_day() >= 5 ? Nimb::Rand15() % 3 : 0;
  }
}

// ---- pests in the save

void Farm::write_bugs(io::OStream& out, const BugList& bugs) {
  // The count goes first, because read_bugs() needs it to know how many records follow.
  io::write_int32(out, static_cast<int32_t>(bugs.size()));
  for (const std::shared_ptr<Bug>& bug : bugs) bug->write(out);
}

void Farm::read_bugs(io::IStream& in, Farm* farm, BugList& bugs) {
  bugs.clear();
  // Each pest takes at least its version word.
  const int32_t count = io::read_container_count(in, 4);
  // Stops as soon as the stream fails, so the list may end up shorter than the count.
  for (int32_t i = 0; i < count && in.good(); ++i) {
    auto bug = std::make_shared<Bug>(farm);
    bug->read(in);
    bugs.push_back(bug);
  }
}

}  // namespace green_vale
}  // namespace zorel
