/*
 * Runs the life of one plant: it dries out, asks for water, bears products, takes damage and asks
 * to be replaced by its next or previous stage. update drives the timers, while on_click, pour and
 * hit change the state between ticks. A water level of exactly zero is the shared signal for a
 * refill, which the next update carries out. Stage changes are only noted as pending names, which
 * the owner collects through take_upgrade and take_degrade. Settings come from the property store
 * through load_config_, which set_kind, read and the copy constructor all run.
 */
#include "game/farm/Vegetation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/sound/SoundCache.h"
#include "core/lumora/config/ConfigKeys.h"
#include "core/lumora/gui/AnimationSpot.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/base/Random15.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/CursorModes.h"
#include "game/farm/Farm.h"
#include "game/farm/FarmViewHost.h"
#include "game/farm/ProductStorage.h"
#include "game/farm/ThirstPictures.h"
#include "game/farm/WaterStorage.h"
#include "game/farm/FlyingProduct.h"
#include "game/farm/Ridge.h"
#include "game/farm/Items.h"
#include "game/pests/Pests.h"
#include "game/progress/CharacterSkills.h"
#include "game/progress/TutorialManager.h"
#include "game/state/Game.h"
#include "game/state/GameServices.h"

namespace zorel {
namespace green_vale {

namespace {

// A thirsty plant is watered, and shows the pouring can, within this many pixels of its bed.
constexpr int kWateringReach = 25;

bool fast_upgrade() { return lumora::config_keys::debug_fast_upgrade.get(); }

// Drops the fraction. Offsets 20 and 15 give 25, which is already out of reach, since the callers
// compare with a strict less-than.
int truncated_distance(const math::Point2I& a, const math::Point2I& b) {
  const double dx = a.x() - b.x(), dy = a.y() - b.y();
  return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

}  // namespace

// Gives the first unit without taking it; the caller marks it removed. A missing group, a missing
// entry and an empty entry all give null.
std::shared_ptr<InventoryItem> find_water_item(InventoryManager& inventory) {
  InventoryGroup* group = inventory.find_group("water");
  if (!group) return nullptr;
  auto entry = group->items().find(GameServices::get().water_item_name());
  if (entry == group->items().end() || entry->second.empty()) return nullptr;
  return entry->second.front();
}

Vegetation::Vegetation() : products_(this) {}

Vegetation::~Vegetation() = default;

// The shared-from-this base starts fresh, because the copy has its own owner, and the products are
// told of their new plant. The pending stage names and the ridge are carried over as they are.
Vegetation::Vegetation(const Vegetation& other)
    : InventoryItem(other),
      VisualObject(other),
      std::enable_shared_from_this<Vegetation>(),
      name_(other.name_),
      image_offset_(other.image_offset_),
      upgrade_pours_(other.upgrade_pours_),
      pours_left_(other.pours_left_),
      reserved_int_(other.reserved_int_),
      upgrade_to_(other.upgrade_to_),
      degrade_to_(other.degrade_to_),
      product_after_upgrade_(other.product_after_upgrade_),
      min_product_delay_(other.min_product_delay_),
      max_product_delay_(other.max_product_delay_),
      hunger_min_(other.hunger_min_),
      hunger_max_(other.hunger_max_),
      life_(other.life_),
      life_left_(other.life_left_),
      exp_for_pour_(other.exp_for_pour_),
      price_sell_(other.price_sell_),
      price_buy_(other.price_buy_),
      reserved_text_(other.reserved_text_),
      image_(other.image_),
      waterpot_image_(other.waterpot_image_),
      product_timer_(other.product_timer_),
      water_left_(other.water_left_),
      water_total_(other.water_total_),
      dead_(other.dead_),
      wilting_(other.wilting_),
      forced_next_product_(other.forced_next_product_),
      ridge_(other.ridge_),
      thirsty_(other.thirsty_),
      can_attack_(other.can_attack_),
      last_pour_flag_(other.last_pour_flag_),
      pending_upgrade_(other.pending_upgrade_),
      pending_degrade_(other.pending_degrade_),
      products_(other.products_, this),
      thirst_image_holder_(other.thirst_image_holder_) {
  // A source without properties has had no configuration loaded, so there is nothing to bind.
  if (!other.properties_) return;
  // The copy needs its own holder, since the source's callbacks write into the source. Loading may
  // also change both pour counts, which is why they are restored below.
  load_config_();
  // The pour count follows the pace the source was made at.
  upgrade_pours_ = other.upgrade_pours_;
  pours_left_ = other.pours_left_;
}

std::shared_ptr<lumora::AnimationSpot> Vegetation::create_icon() const {
  auto spot = std::make_shared<lumora::AnimationSpot>();
  lumora::load_animation_spot(*spot, "root/shop_items/" + name_);
  return spot;
}

// Makes a new plant of the same kind, not a copy of this one: full life, no ridge, no water used.
// The copy constructor is the one that keeps the current state.
std::shared_ptr<InventoryItem> Vegetation::clone() const {
  auto plant = std::make_shared<Vegetation>();
  plant->set_kind(name_);
  return plant;
}

// A plant is stored on a ridge, so full means that the current farm has no free one, or that there
// is no farm.
bool Vegetation::is_storage_full(Game& game) const {
  std::shared_ptr<Farm> farm = game.get_current_farm();
  return !farm || !farm->has_free_ridge();
}

Game* Vegetation::game() const { return ridge_ && ridge_->farm() ? ridge_->farm()->game() : nullptr; }

Farm* Vegetation::farm() const { return ridge_ ? ridge_->farm() : nullptr; }

math::Point2I Vegetation::base_point() const {
  const math::Point2I centre = ridge_ ? ridge_->position() : math::Point2I(0, 0);
  return math::Point2I(centre.x() + image_offset_.x(), centre.y() + image_offset_.y());
}

int Vegetation::draw_order() { return ridge_ ? ridge_->position().y() : 0; }

void Vegetation::set_kind(const std::string& name) {
  image_offset_ = math::Vector2I(0, 0);
  upgrade_to_.clear();
  life_ = life_left_ = 0;
  min_product_delay_ = max_product_delay_ = hunger_min_ = hunger_max_ = 0;
  exp_for_pour_ = 1;
  price_sell_ = price_buy_ = 0;
  reserved_text_.clear();
  product_timer_ = water_left_ = water_total_ = 0;
  image_ = waterpot_image_ = nullptr;
  products_.reset();
  thirsty_ = dead_ = false;
  can_attack_ = true;
  // Has to be cleared before the load: load_config_ offers the current value as the default, so
  // the old kind's product would otherwise pass to a kind without that key.
  product_after_upgrade_.clear();
  forced_next_product_ = true;
  name_ = name;
  thirst_image_holder_.reset();
  // -1 means not counted yet and makes load_config_ take the full pour count of the new kind.
  pours_left_ = -1;
  load_config_();
  // life_ is known only after the load, so the remaining life is set here.
  life_left_ = life_;
  products_.reload();
}

void Vegetation::load_config_() {
  properties_ = std::make_shared<lumora::LumoraPropertyHolder>("root/vegetations/" + name_, true);
  lumora::LumoraPropertyHolder& p = *properties_;
  using properties::make_value_updater;
  p.get_offset("image_offset", math::Vector2I(0, 0), make_value_updater(&image_offset_));
  // Scales the count by the difficulty and rounds: 5 pours at 1.5 give 7.5 + 0.5 = 8. A missing
  // key at factor 1 gives -1 + 0.5 = -0.5, which the cast turns into 0, and with 0 left pour does
  // not count towards an upgrade.
  p.get_int("upgrade", -1, properties::make_property_value_updater<int>([this](int value) {
              const DifficultParams* difficulty = DifficultParams::current();
              const float k = difficulty ? difficulty->get_pour_count_k() : 1.0f;
              upgrade_pours_ = static_cast<int>(static_cast<float>(value) * k + 0.5f);
            }));
  p.get_value("upgrade_to_vegetation", "", make_value_updater(&upgrade_to_));
  p.get_int("min_product_delay", 5, make_value_updater(&min_product_delay_));
  p.get_int("max_product_delay", 25, make_value_updater(&max_product_delay_));
  p.get_int("hunger_min", 25, make_value_updater(&hunger_min_));
  p.get_int("hunger_max", 70, make_value_updater(&hunger_max_));
  // Sets the full life alone; the remaining life stays with the plant when the property is edited.
  p.get_int("life", 10, properties::make_property_value_updater<int>([this](int value) { life_ = static_cast<float>(value); }));
  p.get_int("exp_for_pour", 2, make_value_updater(&exp_for_pour_));
  p.get_int("price_sell", 5, make_value_updater(&price_sell_));
  p.get_int("price_buy", 10, make_value_updater(&price_buy_));
  p.get_value("degrade_to_vegetation", "", make_value_updater(&degrade_to_));
  p.get_bool("can_attack", true, make_value_updater(&can_attack_));
  p.get_value("product_after_upgrate", product_after_upgrade_, make_value_updater(&product_after_upgrade_));
  // Caps a count carried over from a save: 6 left against 4 configured becomes 4, while 2 left
  // stays 2.
  if (upgrade_pours_ < pours_left_ || pours_left_ == -1) pours_left_ = upgrade_pours_;
}

// Hands the pending name over once; a second call gives false until a new one is set. The clear
// after the swap drops whatever text the caller passed in.
bool Vegetation::take_upgrade(std::string& name) {
  if (pending_upgrade_.empty()) return false;
  name.swap(pending_upgrade_);
  pending_upgrade_.clear();
  return true;
}

bool Vegetation::take_degrade(std::string& name) {
  if (pending_degrade_.empty()) return false;
  name.swap(pending_degrade_);
  pending_degrade_.clear();
  return true;
}

// Both bounds are scaled and rounded before the draw, so they are whole while the result may have
// a fraction: 25 and 70 at 0.8 become 20 and 56. Each call takes one number from the shared
// generator.
float Vegetation::random_between_(int low, int high, float k) const {
  const int lo = static_cast<int>(static_cast<float>(low) * k + 0.5f);
  const int hi = static_cast<int>(static_cast<float>(high) * k + 0.5f);
  const float r = static_cast<float>(Nimb::Rand15()) / static_cast<float>(Nimb::kRand15Max);
  return static_cast<float>(lo) + r * static_cast<float>(hi - lo);
}

void Vegetation::reset_water_() {
  thirsty_ = false;
  float k = 1.0f;
  // game() is non-null only when there is a ridge with a farm, so farm() needs no check of its own
  // here. Without a game the factor stays 1.
  if (Game* g = game()) k = g->get_skills().get_factor("hungry") * g->get_weather().hungry_k(farm()->weather());
  water_left_ = water_total_ = random_between_(hunger_min_, hunger_max_, k);
}

float Vegetation::next_product_delay_() const {
  float k = 1.0f;
  if (Game* g = game())
    k = g->get_skills().get_factor("new_product") * g->get_skills().get_factor("new_product_specific_" + name_) *
        g->get_weather().product_k(farm()->weather());
  return random_between_(min_product_delay_, max_product_delay_, k);
}

void Vegetation::update(float dt) {
  Game* g = game();
  if (dead_ || !g) return;
  // With every product place taken the timer stands still and goes on from the same value once a
  // place is free.
  if (products_.has_free_node()) {
    product_timer_ -= dt;
    if (product_timer_ <= 0) {
      grow_product();
      // Comes after grow_product, which leaves the timer at zero.
      product_timer_ = next_product_delay_();
    }
  }
  // Exactly zero is the refill request left by pour and by the tutorial rescue below, and also the
  // state of a plant fresh from set_kind. The pour event is therefore fired here, not in pour,
  // with the flag that pour stored.
  if (water_left_ == 0) {
    reset_water_();
    g->get_event_listeners().fire_vegetation_pour(this, last_pour_flag_);
    wilting_ = false;
  }
  // With the debug setting on, plants do not dry out.
  if (!fast_upgrade()) water_left_ -= dt;
  if (water_left_ <= 0) {
    if (!degrade_to_.empty()) {
      // A plant with an earlier stage does not die. The request is set again on each dry update
      // until the owner takes it.
      pending_degrade_ = degrade_to_;
      wilting_ = true;
    } else {
      // Ends later updates at the check on top, so the die event is not repeated.
      dead_ = true;
      g->get_event_listeners().fire_vegetation_die(this);
    }
  } else {
    TutorialManager& tutorials = g->get_tutorial_manager();
    // The level has already been lowered, so this asks whether another step of the same length
    // would empty it: with dt 0.05 and 0.04 left it does, and the zero set below makes the next
    // update refill the plant.
    if (dt >= water_left_ && !GameServices::get().user_has_flag(g->get_session(), "first_vegetation_dead") &&
        tutorials.is_enabled()) {
      // The first plant that would run dry is saved once, with a hint.
      const std::string group = "farm_" + farm()->location();
      tutorials.queue(group, "first_vegetation_dead");
      tutorials.set_position(group, "first_vegetation_dead", ridge_->position());
      water_left_ = 0;
    } else if (!thirsty_ && water_total_ * 0.5f > water_left_) {
      thirsty_ = true;
      g->get_event_listeners().fire_vegetation_hunger(this);
      const std::string group = "farm_" + farm()->location();
      const bool queued = tutorials.queue(group, "water");
      tutorials.set_position(group, "water", ridge_->position());
      // The tutorial's object moves to this plant only if the hint was accepted; otherwise it
      // stays as it was.
      if (queued) g->set_tutorial_object(this);
    }
  }
  products_.update(dt);
}

// Each branch is built as a temporary item, because the inventory to search and the count in it
// are looked up by item. One branch of any colour is enough.
bool Vegetation::owns_branch_(Game& g) const {
  GameServices& services = GameServices::get();
  for (const char* branch : {"green_branch_0", "blue_branch_0", "red_branch_0", "yellow_branch_0"}) {
    if (!services.has_item(g, branch)) continue;
    std::shared_ptr<InventoryItem> item = services.create_item(g, branch);
    if (item && g.get_inventory_for(*item).count(*item) >= 1) return true;
  }
  return false;
}

void Vegetation::grow_product() {
  // update sets a new delay right after its call. After a call from elsewhere the timer stays at
  // zero, so the next update with a free place grows another product.
  product_timer_ = 0;
  if (name_ != "idol_tree") {
    // The first product after a new kind or a completed upgrade is the configured one; later ones
    // leave the choice to the product list with an empty name.
    if (forced_next_product_) {
      forced_next_product_ = false;
      products_.add_product(product_after_upgrade_);
    } else {
      products_.add_product("");
    }
    return;
  }
  Game* g = game();
  // The idol tree bears only after the end_day3 mark, and only while the player has neither a
  // branch nor the mega_fruit mark.
  if (g && !owns_branch_(*g) && !g->has_mark("mega_fruit") && g->has_mark("end_day3")) products_.add_product("");
}

// Does nothing on a plant that is not thirsty, so it cannot be brought on to its upgrade by
// watering early.
void Vegetation::pour(bool by_player) {
  if (!thirsty_) return;
  lumora::play_sound("data/sounds/vegetation_pour", false, true);
  // Requests the refill from the next update. The zero total also makes thirst_alpha 0, so the red
  // overlay is gone at once.
  water_left_ = water_total_ = 0;
  thirsty_ = false;
  last_pour_flag_ = by_player;
  if (pours_left_ > 0) {
    --pours_left_;
    if (fast_upgrade()) pours_left_ = 0;
    // The last counted pour asks for the next stage. A kind without one stores an empty name,
    // which take_upgrade reads as nothing pending; with the count at 0 later pours skip this
    // block.
    if (pours_left_ == 0) {
      pending_upgrade_ = upgrade_to_;
      forced_next_product_ = true;
    }
  }
}

// One click can both gather and water. The ridge must belong to a farm, since that pointer is used
// unchecked, and the positions come from the ridge passed in, not from ridge_.
bool Vegetation::on_click(const math::Point2I& p, Ridge* ridge, Game* g) {
  const math::Point2I centre = ridge->position();
  const math::Point2I base(centre.x() + image_offset_.x(), centre.y() + image_offset_.y());
  bool result = false;
  Farm* f = ridge->farm();
  // Gathering needs at least one barn level; without it the products stay on the plant, but the
  // watering below still works.
  if (f->product_storage_capacity() >= 1) result = products_.gather(p, base);
  if (!thirsty_) return result;
  if (truncated_distance(centre, p) >= kWateringReach) return result;
  // The shared pointer keeps the unit alive through the purge. It is marked before the purge, and
  // the barrel is refreshed last, once the inventory has settled.
  if (std::shared_ptr<InventoryItem> water = find_water_item(f->inventory())) {
    water->mark_removed();
    g->purge_inventories();
    pour(true);
    f->water_storage().refresh();
  } else {
    g->get_event_listeners().fire_no_water(this);
  }
  // Also true when there was no water: the click was still answered, by the no-water event.
  return true;
}

// Follows the tests of on_click in the same order without changing anything, so keep the two in
// step. A thirsty plant with no water at hand gives no special cursor, although a click would
// still fire the no-water event.
int Vegetation::click_mode(const math::Point2I& p, Ridge* ridge, InventoryManager* inventory) {
  const math::Point2I centre = ridge->position();
  const math::Point2I base(centre.x() + image_offset_.x(), centre.y() + image_offset_.y());
  if (products_.hit_test(p, base) != 0 && ridge->farm()->product_storage_capacity() > 0) return kCursorGatherProduct;
  if (thirsty_ && truncated_distance(centre, p) < kWateringReach && inventory && find_water_item(*inventory))
    return kCursorPour;
  return kCursorNone;
}

void Vegetation::hit(float damage) {
  Game* g = game();
  life_left_ -= damage;
  if (g) g->get_event_listeners().fire_vegetation_hit(this, damage);
  // A plant with life left ends here; below, the remaining life is held at zero, so damage 3 on
  // life 2 leaves 0 and not -1.
  if (life_left_ > 0) return;
  life_left_ = 0;
  // Out of life, the plant either asks for its earlier stage, with fresh water so that it does not
  // dry out meanwhile, or dies. The kill event follows in both cases, after the state is set, so
  // listeners see the outcome.
  if (!degrade_to_.empty()) {
    pending_degrade_ = degrade_to_;
    thirsty_ = false;
    reset_water_();
  } else {
    dead_ = true;
  }
  if (g) g->get_event_listeners().fire_vegetation_kill(this);
}

// Brings the plant back in its current stage, with no products and a full water level. The skill
// factor goes to the remaining life alone: 10 at 1.5 gives 15, above life_.
void Vegetation::renew() {
  products_.clear();
  product_timer_ = next_product_delay_();
  dead_ = false;
  const float k = game() ? game()->get_skills().get_factor("vegetation_life") : 1.0f;
  life_left_ = k * life_;
  reset_water_();
}

void Vegetation::drop_product(const math::Point2I& start, const std::shared_ptr<Product>& product) {
  Farm* f = farm();
  if (!f || !product) return;
  WayMap& map = f->way_map();
  // The landing area reaches 200 to each side of the start, and from the ridge's centre down to
  // 200 below the start.
  const int c0 = map.world_to_node(start.x() - 200, start.y()).column;
  const int c1 = map.world_to_node(start.x() + 200, start.y()).column;
  const int r0 = map.world_to_node(start.x(), ridge_->position().y()).row;
  const int r1 = map.world_to_node(start.x(), start.y() + 200).row;
  const int columns = std::abs(c1 - c0), rows = std::abs(r1 - r0);
  // Both counts are divisors in the draws below, so an empty range has to leave here.
  if (columns == 0 || rows == 0) return;
  int column = -1, row = -1;
  // Each try takes two numbers from the shared generator. If 20 tries find no free cell, the
  // product is not dropped.
  for (int attempt = 0; attempt < 20; ++attempt) {
    const int c = c0 + Nimb::Rand15() % columns;
    const int r = r0 + Nimb::Rand15() % rows;
    if (map.is_free(c, r)) {
      column = c;
      row = r;
      break;
    }
  }
  if (column < 0 || row < 0) return;
  const math::Point2I end = map.node_to_world(column, row);
  // Takes the landing cell at once, so that another drop does not pick it while this one is in the
  // air; the flying product receives the obstacle's number.
  const int obstacle = map.add_obstacle(end, Product::info(product->name()));
  auto controller = std::make_shared<DropProductController>(start, end);
  f->controllers().push_back(controller);
  // The farm's list and the flying product share the controller. Locking the weak pointer gives
  // null for a plant not held by a shared pointer, where shared_from_this would throw.
  f->add_flying_product(std::make_shared<FlyingProduct>(obstacle, controller, product, weak_from_this().lock()));
}

std::set<std::string> Vegetation::product_names() const {
  std::set<std::string> names = products_.choice_names();
  if (!product_after_upgrade_.empty()) names.insert(product_after_upgrade_);
  return names;
}

// Looked up at first use and then kept; set_kind and read clear it because the name may have
// changed.
Nimb::Image* Vegetation::image() {
  if (!image_) image_ = lumora::skin()->image("root/vegetations/" + name_);
  return image_;
}

// The tint starts at the last quarter of the water, later than thirst itself. With a total of 40,
// 10 left gives 0, 5 left gives (1 - 0.125 - 0.75) x 3 = 0.375, and 0 left gives 0.75.
float Vegetation::thirst_alpha() const {
  if (water_total_ <= 0) return 0;
  const float a = (1.0f - water_left_ / water_total_ - 0.75f) * 3.0f;
  return std::min(1.0f, std::max(0.0f, a));
}

Nimb::MemoryImage* Vegetation::thirst_image_() {
  if (!thirst_image_holder_) {
    // The day's view shares one per stage, made as the day starts; a plant shown without one
    // makes its own.
    FarmViewHost* view = farm() ? farm()->view() : nullptr;
    thirst_image_holder_ = view ? view->thirst_picture(name_, image()) : make_thirst_picture(image());
  }
  return thirst_image_holder_.get();
}

void Vegetation::draw(Nimb::Graphics* g) {
  const math::Point2I base = base_point();
  g->DrawImage(image(), base.x(), base.y());
  if (water_total_ > 0) {
    const int alpha = static_cast<int>(thirst_alpha() * 255);
    // At zero the overlay is skipped, so the red picture is not requested before it is needed.
    if (alpha > 0) {
      g->SetColorizeImages(true);
      g->SetColor(Nimb::Color(255, 255, 255, alpha));
      g->DrawImage(thirst_image_(), base.x(), base.y());
      // Switched off again before the products and the pouring can are drawn, or they would be
      // tinted too.
      g->SetColorizeImages(false);
    }
  }
  products_.draw(g, base);
  if (thirsty_) {
    if (!waterpot_image_) waterpot_image_ = lumora::skin()->image("root/waterpot");
    const math::Point2I centre = ridge_ ? ridge_->position() : math::Point2I(0, 0);
    g->DrawImage(waterpot_image_, centre.x() - waterpot_image_->GetWidth() / 2,
                 centre.y() - waterpot_image_->GetHeight() / 2);
  }
}

// The ridge, the pending stage names and the bindings are not in the record, so the owner has to
// attach the ridge again after read. The order here is the format: read takes the same fields one
// by one.
void Vegetation::write(io::OStream& out) const {
  write_int32(out, 1);
  InventoryItem::write(out);
  write_string(out, name_);
  write_int32(out, image_offset_.x());
  write_int32(out, image_offset_.y());
  write_int32(out, pours_left_);
  write_string(out, upgrade_to_);
  write_int32(out, min_product_delay_);
  write_int32(out, max_product_delay_);
  write_int32(out, hunger_min_);
  write_int32(out, hunger_max_);
  write_int32(out, life_left_);
  write_int32(out, life_);
  write_int32(out, exp_for_pour_);
  write_int32(out, price_sell_);
  write_int32(out, price_buy_);
  write_string(out, reserved_text_);
  products_.write(out);
  write_int32(out, product_timer_);
  write_int32(out, water_left_);
  write_int32(out, water_total_);
  write_bool(out, thirsty_);
  write_bool(out, dead_);
  write_int32(out, reserved_int_);
  write_bool(out, forced_next_product_);
}

void Vegetation::read(io::IStream& in) {
  int32_t version = 0, x = 0, y = 0;
  read_int32(in, version);
  InventoryItem::read(in);
  in.read_string(name_);
  read_int32(in, x);
  read_int32(in, y);
  image_offset_ = math::Vector2I(x, y);
  read_int32(in, pours_left_);
  in.read_string(upgrade_to_);
  read_int32(in, min_product_delay_);
  read_int32(in, max_product_delay_);
  read_int32(in, hunger_min_);
  read_int32(in, hunger_max_);
  read_int32(in, life_left_);
  read_int32(in, life_);
  read_int32(in, exp_for_pour_);
  read_int32(in, price_sell_);
  read_int32(in, price_buy_);
  in.read_string(reserved_text_);
  products_.read(in);
  read_int32(in, product_timer_);
  read_int32(in, water_left_);
  read_int32(in, water_total_);
  read_bool(in, thirsty_);
  read_bool(in, dead_);
  read_int32(in, reserved_int_);
  // Records of version 0 end before this field, and the plant keeps the value it had.
  if (version >= 1) read_bool(in, forced_next_product_);
  // A broken record stops here, before a partly read name is used to look up properties.
  if (in.failed()) return;
  image_ = waterpot_image_ = nullptr;
  thirst_image_holder_.reset();
  // Store values replace the saved settings and bring back those not in the record, such as
  // degrade_to_. The remaining life and water stay as read, and the pours left may be capped.
  load_config_();
}

}  // namespace green_vale
}  // namespace zorel
