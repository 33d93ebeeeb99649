// The farm's bouquet orders: the location's fixed sets first, in order, then random orders
// drawn with weights among the products the player has had; payment and refilling.
#include <algorithm>

#include "core/lumora/sound/SoundCache.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PaddedString.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "engine/base/Random15.h"
#include "game/app/TextLists.h"
#include "game/state/DifficultParams.h"
#include "game/farm/Farm.h"
#include "game/farm/Items.h"
#include "game/progress/CharacterSkills.h"
#include "game/state/Game.h"
#include "game/state/GameServices.h"
#include "game/farm/FarmBouquets.h"

namespace zorel {
namespace green_vale {

namespace {

// Orders that binding the fixed sets creates at most.
constexpr size_t bound_orders = 4;

// Both operands are cast first, since an integer division would give 0 for every draw below the
// maximum.
float next_fraction() { return static_cast<float>(Nimb::Rand15()) / static_cast<float>(Nimb::kRand15Max); }

}  // namespace

void Farm::bind_bouquet_set() {
  bouquet_set_properties_ = std::make_shared<lumora::LumoraPropertyHolder>("root/locations/" + location_ + "/bouquet_set", true);
  bouquet_set_properties_->get_int(
      "bouquet_count", 0, properties::make_property_value_updater<int>([this](int count) { load_bouquet_sets(count); }));
}

// Rebuilds the whole list whenever the count is delivered. The sets are numbered from 1, and
// orders already made keep their flowers because they hold products of their own.
void Farm::load_bouquet_sets(int count) {
  bouquet_sets_.clear();
  for (int n = 1; n <= count; ++n) {
    auto set = std::make_shared<BouquetData>();
    // The set joins the list before its text is bound, so a refill started by that binding can
    // already draw from it.
    bouquet_sets_.push_back(set);
    set->properties =
        std::make_shared<lumora::LumoraPropertyHolder>(bouquet_set_properties_->name() + "/bouquet." + lumora::to_padded_string(n), true);
    // The set owns the holder that is given this callback, so capturing a shared pointer could
    // keep the set alive through itself. Once the list has been cleared, lock() fails and a late
    // change is ignored.
    std::weak_ptr<BouquetData> weak = set;
    set->properties->get_value("bouquet", "",
                               properties::make_property_value_updater<const std::string&>([this, weak](const std::string& text) {
                                 if (std::shared_ptr<BouquetData> held = weak.lock()) on_bouquet_set_changed(text, held);
                               }));
  }
}

// The products are stored before an order is opened, because the refill may copy this very set.
// The refill takes whichever set is next in turn, not necessarily the one that changed. An empty
// text leaves a set without products and opens no order.
void Farm::on_bouquet_set_changed(const std::string& text, const std::shared_ptr<BouquetData>& set) {
  set->products.clear();
  split_list(set->products, text.c_str());
  if (text.empty() || bouquets_.size() >= bound_orders) return;
  bouquets_.emplace_back();
  refill_bouquet(static_cast<int>(bouquets_.size()) - 1);
}

void Farm::bind_random_bouquet_set() {
  random_bouquet_properties_ =
      std::make_shared<lumora::LumoraPropertyHolder>("root/locations/" + location_ + "/bouquet_random_set", true);
  // The product list must be complete before the count is bound, because loading the sets reads
  // one weight for each product in it.
  random_bouquet_products_.clear();
  split_list(random_bouquet_products_, random_bouquet_properties_->get_value("products", "").c_str());
  random_bouquet_properties_->get_int(
      "bouquet_count", 0, properties::make_property_value_updater<int>([this](int count) { load_random_bouquet_sets(count); }));
}

void Farm::load_random_bouquet_sets(int count) {
  random_bouquet_sets_.clear();
  for (int n = 1; n <= count; ++n) {
    auto set = std::make_shared<RandomBouqetData>();
    set->properties = std::make_shared<lumora::LumoraPropertyHolder>(
        random_bouquet_properties_->name() + "/bouquet." + lumora::to_padded_string(n), true);
    lumora::LumoraPropertyHolder& holder = *set->properties;
    // The day and the three size weights have updaters that write into the set, while the product
    // weights below are read once per load and default to 0.
    set->day = holder.get_int("day", 0, properties::make_value_updater(&set->day));
    set->p_size3 = holder.get_float("p_size3", 0.0f, properties::make_value_updater(&set->p_size3));
    set->p_size4 = holder.get_float("p_size4", 0.0f, properties::make_value_updater(&set->p_size4));
    set->p_size5 = holder.get_float("p_size5", 0.0f, properties::make_value_updater(&set->p_size5));
    for (const std::string& product : random_bouquet_products_)
      set->entries.push_back(RandomBouqetData::Entry{product, holder.get_float(product, 0.0f)});
    random_bouquet_sets_.push_back(set);
  }
}

// Returns false when there is no random set or no product can be taken. By then names may have
// been cleared, so callers use it only on true.
bool Farm::draw_random_bouquet(std::vector<std::string>& names) {
  GameServices& services = GameServices::get();
  // Products held now are added to those seen at earlier draws, so one that has since run out can
  // still be ordered. The set is emptied only by reset_bouquets().
  for (const std::string& name : random_bouquet_products_) {
    if (!services.has_item(*game_, name)) continue;
    std::shared_ptr<InventoryItem> item = services.create_item(*game_, name);
    if (item && game_->get_inventory_for(*item).count(*item) > 0) known_products_.insert(name);
  }
  if (random_bouquet_sets_.empty()) return false;
  // The first set whose day has been reached wins, so the sets work as stages when listed from the
  // latest day down. With days 10, 5 and 0 on day 7, the set of day 5 is taken. If none has been
  // reached, the last one serves.
  std::shared_ptr<RandomBouqetData> set = random_bouquet_sets_.back();
  for (const std::shared_ptr<RandomBouqetData>& candidate : random_bouquet_sets_) {
    if (candidate->day <= days_on_farm_) {
      set = candidate;
      break;
    }
  }
  // The size weights need not add up to 1. With 0.5, 0.3 and 0.2, a fraction of 0.6 gives m = 0.6,
  // which is above 0.5 but within 0.8, so the order has four flowers. If all are 0, it has three.
  const float m = next_fraction() * (set->p_size3 + set->p_size4 + set->p_size5);
  const int size = m <= set->p_size3 ? 3 : m <= set->p_size3 + set->p_size4 ? 4 : 5;
  names.clear();
  // Each flower is drawn independently, so a product can appear more than once.
  for (int i = 0; i < size; ++i) {
    const float r = next_fraction();
    float total = 0.0f;
    for (const RandomBouqetData::Entry& entry : set->entries)
      if (!entry.product.empty() && known_products_.count(entry.product)) total += entry.weight;
    // Walks the known products, using up t by their weights. With weights 2, 1 and 1 and r = 0.6,
    // t starts at 2.4, passes the first with 0.4 left and stops at the second.
    float t = total * r;
    const std::string* taken = nullptr;
    for (const RandomBouqetData::Entry& entry : set->entries) {
      if (entry.product.empty() || !known_products_.count(entry.product)) continue;
      if (t <= entry.weight) {
        taken = &entry.product;
        break;
      }
      t -= entry.weight;
    }
    if (!taken) return false;
    names.push_back(*taken);
  }
  return true;
}

// After the last fixed set the index stays at the end, so random draws go on for as long as they
// succeed. When one fails, five sets resume at index 2 and run through 2, 3 and 4 before a random
// draw is tried again.
bool Farm::next_bouquet_products(std::vector<std::string>& names) {
  if (next_bouquet_set_ >= static_cast<int>(bouquet_sets_.size())) {
    if (!random_bouquet_sets_.empty() && draw_random_bouquet(names)) return true;
    // The fixed sets come round again from their middle.
    next_bouquet_set_ = static_cast<int>(bouquet_sets_.size()) / 2;
  }
  if (bouquet_sets_.empty()) return false;
  names = bouquet_sets_[static_cast<size_t>(next_bouquet_set_++)]->products;
  return true;
}

// Builds a new order and assigns it over the old one, which also drops the flowers placed in its
// slots. The position is carried over because a new order starts at (0, 0), and recompute() must
// follow the last add_item() since layout and price depend on the flower count.
void Farm::fill_order_(int index, const std::vector<std::string>& names) {
  FarmBouquets order;
  for (const std::string& name : names) {
    auto product = std::make_shared<Product>();
    product->set_name(name);
    order.add_item(std::make_shared<ProductBouquetItem>(product));
  }
  order.set_position(bouquet(index).position());
  order.recompute();
  bouquet(index) = order;
}

// When neither a fixed nor a random set can be had, the order stays as it is.
void Farm::refill_bouquet(int index) {
  std::vector<std::string> names;
  if (next_bouquet_products(names)) fill_order_(index, names);
}

// Skips the fixed sets and leaves their turn unchanged; on false the order is untouched.
bool Farm::make_random_bouquet(int index) {
  std::vector<std::string> names;
  if (!draw_random_bouquet(names)) return false;
  fill_order_(index, names);
  return true;
}

// Rounds to the nearest whole amount: a price of 25 with a skill factor of 1.25 and a difficulty
// factor of 0.9 gives 28.125, paid as 28.
int Farm::bouquet_payment(Game& game, const FarmBouquets& order) {
  const float sell_k = DifficultParams::current() ? DifficultParams::current()->get_sell_price_k() : 1.0f;
  return static_cast<int>(sell_k * (static_cast<float>(order.price()) * game.get_skills().get_factor("sell_goods")) + 0.5f);
}

void Farm::submit_bouquet(FarmBouquets& order) {
  auto_bouquet_level_.add_points(order.item_count());
  // The order is recognised by its address, so callers must pass the farm's own object; a copy
  // earns level points but is neither paid nor refilled.
  auto found = std::find_if(bouquets_.begin(), bouquets_.end(), [&order](const FarmBouquets& held) { return &held == &order; });
  if (found == bouquets_.end()) return;
  const int index = static_cast<int>(found - bouquets_.begin());
  lumora::play_sound("data/sounds/bouquet_submited", false, true);
  // The payment is worked out before the refill, which overwrites the object that order refers to.
  const int money = bouquet_payment(*game_, order);
  game_->add_money(money);
  game_->get_event_listeners().fire_money_earned(money);
  refill_bouquet(index);
}

void Farm::reset_bouquets() {
  known_products_.clear();
  next_bouquet_set_ = 0;
  // The turn is already back at the first set, so the refills start from there. Slots are emptied
  // separately because a refill that finds no products leaves the old order standing.
  for (size_t i = 0; i < bouquets_.size(); ++i) {
    for (int slot = 0; slot < bouquets_[i].item_count(); ++slot) bouquets_[i].clear_item(slot);
    refill_bouquet(static_cast<int>(i));
  }
}

// Only orders without wanted flowers are filled, so those already under way keep their flowers and
// slots.
void Farm::prepare_bouquets() {
  if (bouquets_.empty()) bouquets_.resize(bound_orders);
  for (size_t i = 0; i < bouquets_.size(); ++i)
    if (bouquets_[i].item_count() == 0) refill_bouquet(static_cast<int>(i));
}

}  // namespace green_vale
}  // namespace zorel
