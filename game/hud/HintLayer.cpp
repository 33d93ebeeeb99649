/*
 * Turns game events into floating texts over the field, and carries out the payments and the water
 * refill tied to some of them. A handler works out a text, a colour and a point and passes them to
 * add_text_, which queues an entry that update_texts_ lifts and drops after about a second. Each
 * update first prunes records of vanished objects, because the heart update after it reads pests,
 * plants and the helper through the raw pointers that key the maps. Drawing prunes again, then
 * paints hearts below texts. Handlers, updates and drawing share the state held in Impl.
 */
#include "game/hud/HintLayer.h"

#include <set>
#include <sstream>

#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Graphics.h"
#include "game/farm/Farm.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/farm/WaterStorage.h"
#include "game/items/DroppedItem.h"
#include "game/farm/PowerUps.h"
#include "game/items/QuestItem.h"
#include "game/farm/Water.h"
#include "game/pests/Bug.h"
#include "game/farm/Helper.h"
#include "game/session/GameRoot.h"
#include "game/state/GameServices.h"
#include "game/state/Locations.h"

namespace zorel {
namespace green_vale {

namespace {

const char* const kBonusFont = HintLayer::bonus_font;
const char* const kPointsFont = HintLayer::points_font;
const Nimb::Color kNoRoom(255, 55, 59);
const Nimb::Color kNoWater(155, 55, 255);
const Nimb::Color kCombo(232, 102, 102);
const Nimb::Color kTaskDone(55, 255, 59);
const Nimb::Color kTaskOpen(255, 55, 59);
// Both first-time hints, for no room and for no water, are queued with the tutorial manager under
// this group.
const char kHintGroup[] = "farm_location_1";


std::wstring skin_value_text(const std::string& path, const std::wstring& name, const std::wstring& value) {
  lumora::TextParams params;
  params[name] = value;
  return lumora::skin_text(path, params);
}

// Null when no skin is loaded, so callers have to cope with a missing font.
Nimb::Font* skin_font(const char* id) {
  lumora::Skin* main = lumora::skin();
  return main ? main->find_font(id) : nullptr;
}

std::wstring number(int value) { return std::to_wstring(value); }

std::wstring plus(int value) { return L"+" + number(value); }

// A null plant, or one without a ridge, falls back to the field's origin, so handlers can place a
// text without checking first.
math::Point2I ridge_point(Vegetation* plant) {
  return plant && plant->ridge() ? plant->ridge()->position() : math::Point2I(0, 0);
}

}  // namespace

// Works on the left edge, so centring has to be done beforehand. With width 100, x 720 would end
// at 820 and becomes 700, while x 90 becomes 150.
int keep_on_screen(int x, int width) {
  if (x + width >= 800) return 800 - width;
  if (x <= 150) return 150;
  return x;
}

// ---- the layer

HintLayer::HintLayer(lumora::Control* parent, Farm* farm)
    : lumora::Control(parent, std::string(), lumora::lang_property_manager_id), impl_(std::make_unique<Impl>(farm)) {
  set_position(math::Point2I(0, 0));
  if (parent) set_dimensions(parent->dimensions());
}

HintLayer::~HintLayer() = default;

HintLayer::Impl::Impl(Farm* farm)
    : farm_(farm),
      exp_props_("root/dropped_items/exp", lumora::lang_property_manager_id),
      gold_props_("root/dropped_items/gold", lumora::lang_property_manager_id),
      water_props_("root/dropped_items/water", lumora::lang_property_manager_id) {
  // Ties one property holder to the two members it feeds, so that the loop below can treat
  // experience, gold and water alike.
  struct Binding {
    lumora::LumoraPropertyHolder* holder;
    Nimb::Color* color;
    int* value;
  };
  for (const Binding& b : {Binding{&exp_props_, &exp_color_, &exp_value_}, Binding{&gold_props_, &gold_color_, &gold_value_},
                           Binding{&water_props_, &water_color_, &water_value_}}) {
    // The pointers are copied into locals because the updaters capture them by value and may run
    // after the loop's Binding is gone. They point into this Impl, which therefore has to stay at
    // one address while the holders can still call them.
    Nimb::Color* color = b.color;
    int* value = b.value;
    *color = b.holder->get_color("float_string_color", *color,
                                 properties::make_property_value_updater<const Nimb::Color&>(
                                     [color](const Nimb::Color& c) { *color = c; }));
    *value = b.holder->get_int("value", *value,
                               properties::make_property_value_updater<int>([value](int v) { *value = v; }));
  }
}

Game* HintLayer::Impl::game_() const { return farm_->game(); }

// ---- floating texts

void HintLayer::Impl::add_text_(const std::wstring& text, const char* font_id, const Nimb::Color& color,
                                math::Point2I at, bool centred, bool clamp) {
  // The font and text must be set before the size is measured, and the size must be known before
  // centring and clamping. A text 100 wide centred on x 790 starts at 740, would end at 840, and
  // is moved to 700.
  auto spot = std::make_shared<lumora::StringSpot>();
  spot->set_font(skin_font(font_id));
  spot->set_color(color);
  spot->set_text(text);
  const math::Dimensions2I size = spot->text_size();
  spot->set_dimensions(size);
  if (centred) at = math::Point2I(at.x() - size.width() / 2, at.y() - size.height() / 2);
  if (clamp) at = math::Point2I(keep_on_screen(at.x(), size.width()), at.y());
  spot->set_position(at);
  texts_.push_back(FloatText{spot, 1.0f, 0.0f});
}

void HintLayer::Impl::update_texts_(float dt) {
  for (auto it = texts_.begin(); it != texts_.end();) {
    // Texts rise 50 pixels a second in whole pixels, with the fraction carried over to the next
    // frame. A dt of 0.05 adds 2.5, which moves the text two pixels and keeps 0.5, so slow and
    // fast frame rates climb at the same speed.
    it->rise += 50.0f * dt;
    math::Point2I at = it->spot->position();
    while (it->rise > 1.0f) {
      at = math::Point2I(at.x(), at.y() - 1);
      it->rise -= 1.0f;
    }
    it->spot->set_position(at);
    it->time -= dt;
    // Erasing returns the next element, so the loop must not advance again after a removal.
    it = it->time <= 0.0f ? texts_.erase(it) : std::next(it);
  }
}

// ---- hints that the first time teach instead of telling

bool HintLayer::Impl::hint_shows_text_(const std::string& flag) {
  // True means the caller shows its plain text. It returns false only when the user lacks the
  // flag, the queue call reports success and tutorials are enabled; with tutorials off the player
  // still gets the text.
  Game& game = *game_();
  if (GameServices::get().user_has_flag(game.get_session(), flag)) return true;
  const bool queued = game.get_tutorial_manager().queue(kHintGroup, flag);
  return !(queued && game.get_tutorial_manager().is_enabled());
}

// ---- events

void HintLayer::Impl::on_update(float dt) {
  forget_gone_objects_();
  update_hearts_(dt);
  update_texts_(dt);
  update_timers_(dt);
  update_refill_(dt);
}

void HintLayer::Impl::on_bug_die(Bug* bug) {
  // A pest without a farm of its own is judged by the layer's farm.
  Farm* farm = bug->farm() ? bug->farm() : farm_;
  bool planted = false;
  // One planted ridge is enough to withhold the coin, which is paid only when no installed ridge
  // holds vegetation.
  for (const std::shared_ptr<Ridge>& ridge : farm->installed_ridges()) planted = planted || ridge->vegetation();
  if (!planted) game_()->add_money(1);
  bug->stop_sound();
  // This may create a record for a pest that was never recorded as hit, and such a record has no
  // heart. The flag keeps update_hearts_ from reading the pest and makes draw erase the record
  // before touching its heart.
  bug_hits_[bug].removed = true;
  // Only the number is shown here; this handler adds no experience itself.
  add_text_(plus(bug->exp()), kPointsFont, Nimb::Color(255, 255, 255), bug->rounded_position(), true, true);
}

void HintLayer::Impl::on_dropped_item_gather(InventoryItem* item, Game* game) {
  auto* prize = dynamic_cast<DroppedItem*>(item);
  if (!prize || !game) return;
  const std::string name = prize->name();
  const std::wstring amount = number(prize->amount());
  std::wstring text;
  Nimb::Color color;
  // The kind of prize is decided by the first matching part of its name, so a name holding both
  // "exp" and "gold" counts as experience. A name matching none of the three leaves without text
  // or payment.
  if (name.find("exp") != std::string::npos) {
    text = skin_value_text("root/events/@dropped_item_exp", L"%value%", amount);
    color = exp_color_;
    farm_->add_item_effect(prize->position(), prize->image_name());
    game->add_experience(prize->amount());
  } else if (name.find("gold") != std::string::npos) {
    // The location changes only the wording; the payment is add_money in both cases.
    const bool crystals = game->get_current_location().name == kCrystalLocation;
    text = skin_value_text(crystals ? "root/events/@dropped_item_crystal" : "root/events/@dropped_item_gold",
                           L"%value%", amount);
    color = gold_color_;
    farm_->add_prize_effect(prize->position(), prize->image_name());
    game->add_money(prize->amount());
  } else if (name.find("water") != std::string::npos) {
    color = water_color_;
    int added = 0;
    for (int i = 0; i < prize->amount(); ++i) {
      // A fresh item is made for each unit because the storage check is asked of the item itself.
      // The check comes before adding, so with an amount of 5 and room for 2 the loop stops after
      // two.
      std::shared_ptr<InventoryItem> water = GameServices::get().create_item(*game, Water().name());
      if (!water || water->is_storage_full(*game)) break;
      game->add_item(water);
      ++added;
    }
    if (added > 0) {
      text = skin_value_text("root/events/@dropped_item_water", L"%value%", amount);
      farm_->add_well_water_effect(prize->position());
    }
    // Refreshed even when nothing fitted, while the text and the well effect need at least one
    // unit added.
    farm_->water_storage().refresh();
  } else {
    return;
  }
  if (!text.empty()) add_text_(text, kBonusFont, color, prize->position(), true, true);
}

void HintLayer::Impl::on_quest_item_gather(InventoryItem* item, Game* game) {
  auto* quest_item = dynamic_cast<QuestItem*>(item);
  if (!quest_item || !game || !game->is_task_item(item->name())) return;
  const int total = game->get_task_items_total(item->name());
  const int left = game->get_task_items_left(item->name());
  // The item in hand is not yet counted, hence the plus one here and the minus one for what is
  // left. With a total of 5 and 3 left, the text gets current 3 and left 2; with 1 left, current
  // reaches 5 and the finished colour is used.
  const int current = total - left + 1;
  lumora::TextParams params;
  params[L"%total%"] = number(total);
  params[L"%left%"] = number(left - 1);
  params[L"%current%"] = number(current);
  const std::wstring text = lumora::skin_text("root/events/@gather_quest_item", params);
  add_text_(text, kBonusFont, current == total ? kTaskDone : kTaskOpen, quest_item->drop_data(), true, true);
}

void HintLayer::Impl::on_combo_hits(Bug* bug, int hits, float factor) {
  // The first two hits leave before the factor is remembered, so a change of factor during them is
  // still announced by a later hit.
  if (hits <= 2) return;
  std::wstring text = lumora::skin_text("root/bonus_events/@combo_hits") + number(hits);
  // The factor is written only when it changes to something other than 1. For 1.5, 1.5, 1, 1.5 it
  // appears on the first and last hit, because the return to 1 is remembered without being shown.
  if (factor != last_damage_factor_) {
    last_damage_factor_ = factor;
    if (factor != 1.0f) {
      std::wostringstream written;
      written << factor;
      text += L" " + lumora::skin_text("root/bonus_events/@damages") + written.str();
    }
  }
  add_text_(text, kBonusFont, kCombo, bug->rounded_position(), true, true);
}

void HintLayer::Impl::on_no_room(void* source, InventoryItem*) {
  // The cast is unchecked, so whoever fires this event must pass a Vegetation pointer or null as
  // the source.
  auto* plant = static_cast<Vegetation*>(source);
  if (!hint_shows_text_("first_no_room")) return;
  // Repeated failures show at most one text per three seconds. The watch is reset only when a text
  // is really shown, so suppressed calls do not prolong the silence.
  if (room_watch_.elapsed_ms() <= 2999) return;
  room_watch_.reset();
  const math::Point2I r = plant ? ridge_point(plant) : math::Point2I(0, 0);
  add_text_(lumora::skin_text("root/events/@no_room"), kBonusFont, kNoRoom, math::Point2I(r.x(), r.y() - 80), true, true);
}

void HintLayer::Impl::on_no_water(Vegetation* plant) {
  if (!hint_shows_text_("first_no_water")) {
    // When the tutorial takes over, the storage is filled instead of showing the text. The farm is
    // remembered because the filling is spread over later updates.
    refill_farm_ = plant && plant->farm() ? plant->farm() : farm_;
    refill_left_ = refill_farm_->water_storage().capacity_of(0);
    refill_acc_ = 0.0f;
    // Twice the capacity per second fills the storage in half a second whatever its size: a
    // capacity of 10 gives 20 units a second.
    refill_rate_ = 2.0f * static_cast<float>(refill_left_);
    return;
  }
  if (water_watch_.elapsed_ms() <= 2999) return;
  water_watch_.reset();
  add_text_(lumora::skin_text("root/events/@no_water"), kBonusFont, kNoWater, ridge_point(plant), true, true);
}

void HintLayer::Impl::on_helper_no_water(Helper* helper) {
  // Shares its watch with on_no_water, so the helper and the player together cause one such text
  // per three seconds.
  if (water_watch_.elapsed_ms() <= 2999) return;
  water_watch_.reset();
  add_text_(lumora::skin_text("root/events/@no_water"), kBonusFont, kNoWater, math::Point2I(static_cast<int>(helper->position().x() + 0.5f), static_cast<int>(helper->position().y() + 0.5f)), true, true);
}

void HintLayer::Impl::on_owl_action(Farm* farm, const math::Point2I& point) {
  Owl& owl = (farm ? farm : farm_)->owl();
  // The fraction is cut off and one added, so an owl worth 10 at a fraction of 0.35 gives 3 and
  // pays 4. A fraction of zero still pays 1.
  const int base = static_cast<int>(static_cast<float>(owl.exp()) * owl.active_time_fraction());
  if (base < 0) return;
  const int value = base + 1;
  const std::wstring text = skin_value_text("root/events/@dropped_item_exp", L"%value%", number(value));
  game_()->add_experience(value);
  if (!text.empty()) add_text_(text, kBonusFont, exp_color_, point, true, true);
}

void HintLayer::Impl::on_well_used(int water, const math::Point2I* position) {
  const std::wstring text = skin_value_text("root/events/@dropped_item_water", L"%value%", number(water));
  // Only reports the amount; the water itself is not added here. A null position means no text.
  if (!text.empty() && position) add_text_(text, kBonusFont, water_color_, *position, true, true);
}

void HintLayer::Impl::on_day_end() {
  bug_hits_.clear();
  plant_hits_.clear();
  plant_hungers_.clear();
  texts_.clear();
  gather_combo_ = 2;
  pour_combo_ = 2;
}

void HintLayer::Impl::update_refill_(float dt) {
  if (refill_left_ <= 0) return;
  refill_acc_ += dt * refill_rate_;
  // A long frame can owe several units, so the loop pays them all and keeps the remainder for the
  // next update.
  while (refill_acc_ >= 1.0f && refill_left_ > 0) {
    // Counted down before the item is tried, so a full storage or a failed creation cannot keep
    // the refill running forever.
    --refill_left_;
    refill_acc_ -= 1.0f;
    if (refill_farm_) {
      Game& game = *refill_farm_->game();
      std::shared_ptr<InventoryItem> water = GameServices::get().create_item(game, Water().name());
      if (water && !water->is_storage_full(game)) {
        game.add_item(water);
        refill_farm_->water_storage().refresh();
      }
    }
  }
  if (refill_left_ <= 0) refill_farm_ = nullptr;
}

// ---- drawing

void HintLayer::Impl::draw(Nimb::Graphics* g) {
  forget_gone_objects_();
  const Nimb::Color before = g->GetColor();
  for (auto it = bug_hits_.begin(); it != bug_hits_.end();) {
    // Dead pests lose their hearts at the first draw after death, without fading. This test must
    // precede the draw call, since a record made by on_bug_die may have no heart.
    if (it->second.removed) {
      it = bug_hits_.erase(it);
      continue;
    }
    it->second.heart->draw(g);
    ++it;
  }
  for (auto& entry : plant_hits_) entry.second.heart->draw(g);
  for (auto& entry : plant_hungers_) entry.second.heart->draw(g);
  // The hearts may leave another colour set, so it is put back before the next group and again
  // before the texts.
  g->SetColor(before);
  for (auto& entry : helper_hungers_) entry.second.heart->draw(g);
  g->SetColor(before);
  for (FloatText& text : texts_) text.spot->draw(g);
}

}  // namespace green_vale
}  // namespace zorel
