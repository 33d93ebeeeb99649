// The hint layer's heart rows and its gathering and watering bonuses.
#include <algorithm>
#include <set>

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Font.h"
#include "game/farm/Farm.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/hud/HintLayer.h"
#include "game/farm/Product.h"
#include "game/pests/Bug.h"
#include "game/farm/Helper.h"
#include "game/session/GameRoot.h"

namespace zorel {
namespace green_vale {

namespace {

const char* const kHeartsBonusFont = HintLayer::bonus_font;
const char* const kHeartsPointsFont = HintLayer::points_font;
const Nimb::Color kBonusBest(232, 102, 102);
const Nimb::Color kBonusGood(210, 165, 55);
const Nimb::Color kBonusPlain(121, 215, 129);

// One row holds the skin text names for both gathering and watering, so the two bonuses share
// their thresholds, multipliers and colours.
struct Tier {
  const char* gather;
  const char* pour;
  int multiplier;
  Nimb::Color color;
};

// The tier of a fast action by the seconds still left on its one-second timer.
Tier tier_of(float left) {
  // Timers start at 1.0, so 0.6 left means the player acted within 0.4 seconds and earns four
  // times the experience. The comparisons are strict: exactly 0.5 falls to the middle tier and
  // exactly 0.25 to the lowest.
  if (left > 0.5f) return Tier{"fast_gather_best", "fast_pour_best", 4, kBonusBest};
  if (left > 0.25f) return Tier{"fast_gather_good", "fast_pour_good", 3, kBonusGood};
  return Tier{"fast_gather", "fast_pour", 2, kBonusPlain};
}

// A combo of 0 or 1 adds no suffix, so callers without a combo pass 0; a combo of 3 appends " x3".
std::wstring bonus_title(const char* name, int combo) {
  lumora::Skin* main = lumora::skin();
  std::wstring title = main ? main->text(std::string("root/bonus_events/@") + name) : std::wstring();
  if (combo > 1) title += L" x" + std::to_wstring(combo);
  return title;
}

int font_height(const char* id) {
  lumora::Skin* main = lumora::skin();
  Nimb::Font* font = main ? main->find_font(id) : nullptr;
  return font ? font->GetHeight() : 0;
}

// Without a skin or font the width is 0, and a text meant to be centred simply starts at its
// anchor.
int text_width(const char* id, const std::wstring& text) {
  lumora::Skin* main = lumora::skin();
  Nimb::Font* font = main ? main->find_font(id) : nullptr;
  return font ? font->StringWidth(text) : 0;
}

math::Vector2I skin_offset(const std::string& path) {
  lumora::Skin* main = lumora::skin();
  return main ? main->offset(path) : math::Vector2I(0, 0);
}

int hearts_rounded(float value) { return static_cast<int>(value + 0.5f); }

math::Point2I hearts_rounded(const math::Point2<float>& p) { return math::Point2I(hearts_rounded(p.x()), hearts_rounded(p.y())); }

math::Point2I ridge_point(const Vegetation& plant) {
  return plant.ridge() ? plant.ridge()->position() : math::Point2I(0, 0);
}

// Fading: the alpha falls by two a second; true when the record is gone.
template <typename Record>
bool faded(Record& record, float dt) {
  // From the usual starting value of 1.0 the fade takes half a second. The heart is checked
  // because a pest's record can be created by its death alone.
  record.time -= 2.0f * dt;
  if (record.heart) record.heart->set_alpha(record.time);
  return record.time <= 0.0f;
}

}  // namespace

// Pests leave through the farm's list, plants and the helper through their owners; a record
// whose object is gone goes too, before anything reads the object.
void HintLayer::Impl::forget_gone_objects_() {
  // Pests are compared by address only, so an entry whose pest has already been destroyed can be
  // dropped without reading it.
  std::set<const Bug*> on_field;
  for (const std::shared_ptr<Bug>& bug : farm_->bugs()) on_field.insert(bug.get());
  for (auto it = bug_hits_.begin(); it != bug_hits_.end();)
    it = on_field.count(it->first) ? std::next(it) : bug_hits_.erase(it);
  for (auto it = plant_hits_.begin(); it != plant_hits_.end();)
    it = it->second.plant.expired() ? plant_hits_.erase(it) : std::next(it);
  for (auto it = plant_hungers_.begin(); it != plant_hungers_.end();)
    it = it->second.plant.expired() ? plant_hungers_.erase(it) : std::next(it);
  // A helper that is still alive but no longer the current one loses its hearts too, so the weak
  // reference alone would not be enough.
  const Helper* current = game_()->get_helper().get();
  for (auto it = helper_hungers_.begin(); it != helper_hungers_.end();)
    it = (it->second.helper.expired() || it->first != current) ? helper_hungers_.erase(it) : std::next(it);
}

void HintLayer::Impl::update_hearts_(float dt) {
  for (auto it = bug_hits_.begin(); it != bug_hits_.end();) {
    BugHit& hit = it->second;
    // A pest moves, so its hearts follow it every update. Once it is marked removed, its pointer
    // is no longer read.
    if (!hit.removed) {
      const math::Point2I at = it->first->rounded_position();
      hit.x = at.x();
      hit.y = at.y();
      if (hit.heart) hit.heart->set_position(at);
    }
    // Hearts hold for a second after the last hit and then fade for half a second, so a single hit
    // shows for about one and a half seconds.
    if (hit.delay > 0.0f) {
      hit.delay -= dt;
      ++it;
    } else {
      it = faded(hit, dt) ? bug_hits_.erase(it) : std::next(it);
    }
  }
  for (auto it = plant_hits_.begin(); it != plant_hits_.end();) {
    PlantHit& hit = it->second;
    // A dead plant may still be owned by its ridge or others, so the weak reference does not catch
    // this case.
    if (it->first->is_dead()) {
      it = plant_hits_.erase(it);
    } else if (hit.delay > 0.0f) {
      hit.delay -= dt;
      ++it;
    } else {
      it = faded(hit, dt) ? plant_hits_.erase(it) : std::next(it);
    }
  }
  for (auto it = plant_hungers_.begin(); it != plant_hungers_.end();) {
    PlantHunger& hunger = it->second;
    if (it->first->is_dead()) {
      it = plant_hungers_.erase(it);
    } else if (hunger.fading) {
      // A fading row keeps its last value, while the branch below follows the plant's water as it
      // runs down. on_vegetation_pour relies on that stored value to judge how late the plant was
      // watered.
      it = faded(hunger, dt) ? plant_hungers_.erase(it) : std::next(it);
    } else {
      hunger.value = it->first->water_time_left();
      hunger.heart->set_value(hunger.value);
      ++it;
    }
  }
  for (auto it = helper_hungers_.begin(); it != helper_hungers_.end();) {
    HelperHunger& hunger = it->second;
    if (hunger.fading) {
      it = faded(hunger, dt) ? helper_hungers_.erase(it) : std::next(it);
      continue;
    }
    hunger.value = it->first->food();
    // The helper walks about, so its row is moved each update, whereas a plant's row stays where
    // it was placed.
    const math::Point2I at = hearts_rounded(it->first->position());
    hunger.x = at.x();
    hunger.y = at.y();
    hunger.heart->set_value(hunger.value);
    hunger.heart->set_position(at);
    ++it;
  }
}

void HintLayer::Impl::update_timers_(float dt) {
  // The keys are raw pointers used only for lookup and never read through, so an entry may outlive
  // its product or plant until its second runs out.
  for (auto it = gather_timers_.begin(); it != gather_timers_.end();) {
    it->second -= dt;
    if (it->second <= 0.0f) {
      it = gather_timers_.erase(it);
      // One missed product ends the whole series, even if other timers are still running. Products
      // gathered in time are erased by the harvest and never reach this point.
      gather_combo_ = 1;
    } else {
      ++it;
    }
  }
  for (auto it = pour_timers_.begin(); it != pour_timers_.end();) {
    it->second -= dt;
    if (it->second <= 0.0f) {
      it = pour_timers_.erase(it);
      pour_combo_ = 1;
    } else {
      ++it;
    }
  }
}

void HintLayer::Impl::on_bug_hit(Bug* bug, float damage) {
  auto found = bug_hits_.find(bug);
  const math::Point2I at = bug->rounded_position();
  // A record without a heart is rebuilt like a missing one, so the update path below can use the
  // heart freely.
  if (found == bug_hits_.end() || !found->second.heart) {
    lumora::LumoraPropertyHolder progresses("root/progresses", lumora::common_property_manager_id);
    // The limit belongs to the strong kind: with a limit of 10, a pest of 10 maximum life gets
    // strong hearts and one of 9 does not. The choice is made once, when the record is built.
    const bool strong = bug->max_life() >= static_cast<float>(progresses.get_int("strong_heart", 10));
    BugHit hit;
    hit.x = at.x();
    hit.y = at.y();
    hit.life = bug->life();
    // The event is taken to come after the damage was applied, so adding it back gives the earlier
    // life: 4 left after a hit of 2 means 6 before.
    hit.life_before = bug->life() + damage;
    hit.max_life = bug->max_life();
    hit.heart = std::make_shared<HeartProgress>(strong ? kAttackStrongBugHearts : kAttackBugHearts);
    hit.heart->set_total(hit.max_life);
    hit.heart->set_value(hit.life);
    bug_hits_[bug] = hit;
    return;
  }
  BugHit& hit = found->second;
  // A further hit restarts both the hold and the fade time, so hearts stay up while the pest is
  // under attack.
  hit.delay = 1.0f;
  hit.time = 1.0f;
  hit.x = at.x();
  hit.y = at.y();
  hit.life = bug->life();
  hit.max_life = bug->max_life();
  hit.removed = false;
  hit.heart->set_value(hit.life);
}

void HintLayer::Impl::on_vegetation_hit(Vegetation* plant, float damage) {
  const std::weak_ptr<Vegetation> watched = plant->weak_from_this();
  // A plant not owned by a shared pointer cannot be watched for its end, so it gets no record at
  // all.
  if (watched.expired()) return;
  const math::Point2I at = ridge_point(*plant);
  auto found = plant_hits_.find(plant);
  if (found == plant_hits_.end()) {
    PlantHit hit;
    hit.plant = watched;
    hit.x = at.x();
    hit.y = at.y();
    hit.life = plant->life_left();
    hit.life_before = plant->life_left() + damage;
    hit.max_life = plant->life();
    hit.heart = std::make_shared<HeartProgress>(kAttackPlantHearts);
    hit.heart->set_total(hit.max_life);
    hit.heart->set_value(hit.life);
    hit.heart->set_position(at);
    plant_hits_[plant] = hit;
    return;
  }
  PlantHit& hit = found->second;
  hit.delay = 1.0f;
  hit.time = 1.0f;
  hit.x = at.x();
  hit.y = at.y();
  hit.life = plant->life_left();
  hit.max_life = plant->life();
  hit.heart->set_value(hit.life);
}

void HintLayer::Impl::show_vegetation_hunger(Vegetation* plant) {
  const std::weak_ptr<Vegetation> watched = plant->weak_from_this();
  if (watched.expired()) return;
  const math::Point2I at = ridge_point(*plant);
  // Creates an empty record for a new plant or finds the old one; a missing heart tells the two
  // apart.
  PlantHunger& hunger = plant_hungers_[plant];
  if (!hunger.heart) {
    hunger.plant = watched;
    hunger.heart = std::make_shared<HeartProgress>(kPlantHungerHearts);
  }
  hunger.x = at.x();
  hunger.y = at.y();
  hunger.value = plant->water_time_left();
  hunger.total = plant->water_total();
  // Showing the row again cancels a fade in progress, so a plant that turns thirsty anew keeps its
  // record.
  hunger.time = 1.0f;
  hunger.fading = false;
  hunger.heart->set_total(hunger.total);
  hunger.heart->set_value(hunger.value);
  hunger.heart->set_position(at);
}

void HintLayer::Impl::on_vegetation_hunger(Vegetation* plant) {
  show_vegetation_hunger(plant);
  // Only the event opens the one-second window for a fast watering bonus; calling
  // show_vegetation_hunger directly shows the hearts without it.
  pour_timers_[plant] = 1.0f;
}

void HintLayer::Impl::show_helper_hunger(Helper* helper) {
  const std::shared_ptr<Helper>& current = game_()->get_helper();
  // Only the current helper gets hearts. The pointers are compared before the helper is read, so a
  // stale one ends here.
  if (!helper || current.get() != helper) return;
  const math::Point2I at = hearts_rounded(helper->position());
  HelperHunger& hunger = helper_hungers_[helper];
  if (!hunger.heart) {
    // Taken from the shared pointer the game holds, which lets forget_gone_objects_ notice when
    // the helper is gone.
    hunger.helper = current;
    hunger.heart = std::make_shared<HeartProgress>(kHelperHungerHearts);
  }
  hunger.x = at.x();
  hunger.y = at.y();
  hunger.value = helper->food();
  hunger.total = helper->food_max();
  hunger.time = 1.0f;
  hunger.fading = false;
  hunger.heart->set_total(hunger.total);
  hunger.heart->set_value(hunger.value);
  hunger.heart->set_position(at);
}

void HintLayer::Impl::on_helper_hunger(Helper* helper) { show_helper_hunger(helper); }

void HintLayer::Impl::on_helper_starve(Helper* helper) {
  auto found = helper_hungers_.find(helper);
  // Starving only ends a row already on screen; it never opens a new one.
  if (found == helper_hungers_.end() || game_()->get_helper().get() != helper) return;
  found->second.value = helper->food();
  found->second.total = helper->food_max();
  // update_hearts_ stops reading the food from here on, so the values just stored are the last
  // ones.
  found->second.fading = true;
}

void HintLayer::Impl::on_product_appear(Vegetation*, InventoryItem* product) { gather_timers_[product] = 1.0f; }

void HintLayer::Impl::on_product_harvest(void*, InventoryItem* item) {
  auto* product = dynamic_cast<Product*>(item);
  // Anything that is not a Product is ignored, and its timer, if it has one, is left to run out.
  if (!product) return;
  const math::Point2I p = product->offset();
  const int e = product->exp();
  Game& game = *game_();
  auto timer = gather_timers_.find(item);
  // No timer means the second has passed: the player gets the plain experience, with no title and
  // no step in the combo.
  if (timer == gather_timers_.end()) {
    const std::wstring text = L"+" + std::to_wstring(e);
    add_text_(text, kHeartsPointsFont, Nimb::Color(255, 255, 255),
              math::Point2I(p.x() - text_width(kHeartsPointsFont, text) / 2, p.y() - font_height(kHeartsPointsFont) / 2), false,
              true);
    game.add_experience(e);
    farm_->add_product_effect(p, product->name());
    return;
  }
  game.get_event_listeners().fire_fast_gather();
  // The tier has to be worked out before the erase on the next line, which invalidates the
  // iterator.
  const Tier tier = tier_of(timer->second);
  gather_timers_.erase(timer);
  const std::wstring title = bonus_title(tier.gather, gather_combo_);
  add_text_(title, kHeartsBonusFont, tier.color,
            math::Point2I(p.x() - text_width(kHeartsBonusFont, title) / 2, p.y() - font_height(kHeartsBonusFont)), false, true);
  // Raised after the title is built, so the first fast gather shows no suffix and the second shows
  // " x2".
  ++gather_combo_;
  // The combo affects the title only. A product worth 5 gathered with 0.6 seconds left pays 20,
  // whatever the length of the series.
  const int points = tier.multiplier * e;
  const std::wstring text = L"+" + std::to_wstring(points);
  const math::Vector2I o = skin_offset("root/hint_layer/gather_offset");
  add_text_(text, kHeartsBonusFont, tier.color,
            math::Point2I(p.x() - text_width(kHeartsBonusFont, text) / 2 + o.x(), p.y() - 10 + o.y()), false, false);
  farm_->add_product_effect(p, product->name());
  game.add_experience(points);
}

void HintLayer::Impl::show_pour_bonus_(Vegetation* plant, const std::wstring& title, const Nimb::Color& color,
                                       int points) {
  // Shared by the economical and the fast bonus. It shows both texts and pays the points, so
  // callers must not add the experience again; the water effect is left to them.
  const math::Point2I r = ridge_point(*plant);
  const math::Vector2I o = skin_offset("root/hint_layer/pour_offset");
  add_text_(title, kHeartsBonusFont, color,
            math::Point2I(r.x() - text_width(kHeartsBonusFont, title) / 2 + o.x(), r.y() - font_height(kHeartsBonusFont) + o.y()),
            false, true);
  const std::wstring text = L"+" + std::to_wstring(points);
  add_text_(text, kHeartsBonusFont, color, math::Point2I(r.x() - text_width(kHeartsBonusFont, text) / 2, r.y() - 10), false,
            false);
  game_()->add_experience(points);
}

void HintLayer::Impl::on_vegetation_pour(Vegetation* plant, bool by_player) {
  auto hunger = plant_hungers_.find(plant);
  // Watering a wilting plant earns nothing and only lets its thirst row fade.
  if (plant->is_wilting()) {
    if (hunger != plant_hungers_.end()) hunger->second.fading = true;
    return;
  }
  const math::Point2I r = ridge_point(*plant);
  const int e = plant->exp_for_pour();
  if (hunger != plant_hungers_.end()) {
    // The stored value is still the one from before this pour, so it tells how long the plant
    // could have held out. It must be read before the lines below overwrite it with the refilled
    // time.
    const bool economical = hunger->second.value <= 3.0f;
    if (economical) {
      // Pays double: a plant worth 3 that was down to 2.5 gives 6 points. The 0 keeps a combo
      // suffix off the title.
      show_pour_bonus_(plant, bonus_title("econom_pour", 0), kBonusPlain, 2 * e);
      farm_->add_water_effect(r);
    }
    hunger->second.value = plant->water_time_left();
    hunger->second.total = plant->water_total();
    hunger->second.heart->set_total(hunger->second.total);
    hunger->second.heart->set_value(hunger->second.value);
    // A pour that does not quench the plant leaves the row up, now showing the new value.
    if (!plant->needs_water()) hunger->second.fading = true;
    // The economical bonus replaces the plain and fast rewards, so one pour is never paid twice.
    if (economical) return;
  }
  // Pours in the first second of the day earn no plain or fast reward. With a day of 120, nothing
  // is paid at 119.5 left, but 118.9 passes. The economical bonus above is not bound by this.
  if (!(farm_->day_time_left() < farm_->day_length() - 1.0f)) return;
  auto timer = pour_timers_.find(plant);
  // The plant either never reported thirst or did so over a second ago, so the pour pays its plain
  // experience.
  if (timer == pour_timers_.end()) {
    add_text_(L"+" + std::to_wstring(e), kHeartsPointsFont, Nimb::Color(255, 255, 255), r, true, true);
    game_()->add_experience(e);
    // In this branch and the fast one, the water effect is drawn only for the player's own pours,
    // though the experience is paid either way.
    if (by_player) farm_->add_water_effect(r);
    return;
  }
  game_()->get_event_listeners().fire_fast_pour();
  const Tier tier = tier_of(timer->second);
  pour_timers_.erase(timer);
  const std::wstring title = bonus_title(tier.pour, pour_combo_);
  // As with gathering, the title already holds the old count, so the series starts without a
  // suffix.
  ++pour_combo_;
  show_pour_bonus_(plant, title, tier.color, tier.multiplier * e);
  if (by_player) farm_->add_water_effect(r);
}

}  // namespace green_vale
}  // namespace zorel
