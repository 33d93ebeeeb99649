// The helper's six tasks: where each one leads, when it is done and what it does on arrival.
#include <cmath>

#include "game/app/GameResourceManager.h"
#include "game/pests/Directions.h"
#include "game/farm/Farm.h"
#include "game/farm/ProductOnVegetation.h"
#include "game/farm/ProductStorage.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/farm/Product.h"
#include "game/farm/ProductBonuses.h"
#include "game/pests/Bug.h"
#include "game/farm/Helper.h"
#include "game/farm/HelperTarget.h"
#include "game/progress/CharacterSkills.h"
#include "game/state/Game.h"
#include "engine/base/Random15.h"

namespace zorel {
namespace green_vale {

namespace {

constexpr int kNearLimit = 3;
// Measured from where the pest stood at the last route search, so a pest that shifts a little does
// not cost a new search each frame.
constexpr float kRerouteDistance = 30.0f;

Nimb::Image* helper_icon(const char* name) {
  return ResourceManager::instance().get_image("helper", std::string("data/bugs/helper/") + name);
}

float skill_factor(Farm& farm, const char* effect) {
  // Without a game the factor is 1, which leaves speed and damage unchanged.
  return farm.game() ? farm.game()->get_skills().get_factor(effect) : 1.0f;
}

WayMap::NodeIndex node_of(const WayMap& map, float x, float y) {
  // The casts drop the fraction, while choose_target_ rounds: 99.7 counts as 99 here and as 100
  // there.
  return map.world_to_node(static_cast<int>(x), static_cast<int>(y));
}

// One product from the plant or the ground joins the game: harvest event, the item, its
// bonuses.
void take_product(Farm& farm, Vegetation* plant, const std::shared_ptr<Product>& product) {
  // Needs a game. The tasks get here only after is_finished() returned false, which it cannot do
  // without one.
  Game& game = *farm.game();
  game.get_event_listeners().fire_product_harvest(plant, product.get());
  game.add_item(product);
  apply_product_bonuses(game, product->bonuses());
}

void refresh_storage(Farm& farm) {
  // Refreshes the storage of the game's current farm, which need not be the farm the task works
  // on.
  if (std::shared_ptr<Farm> current = farm.game()->get_current_farm()) current->product_storage().refresh();
}

// No game counts as full, so gathering tasks end by themselves instead of reaching for it.
bool storage_full_for(Farm& farm, const Product& product) { return !farm.game() || product.is_storage_full(*farm.game()); }

// One default product tells whether the product barn has room for one more.
bool storage_full(Farm& farm) {
  static const Product probe;
  return storage_full_for(farm, probe);
}

}  // namespace

bool HelperTarget::route_near_(Farm& farm, WayMap::NodeIndex start, WayMap::NodeIndex place) {
  WayMap::NodeIndex free;
  // Cleared first, so a failed search for a free node leaves no remains of an earlier route to
  // walk on.
  route_.clear();
  if (!find_nearest_free_node(farm.way_map(), place, kNearLimit, free)) return false;
  return WayMap::find_path(route_, farm.way_map(), start, free);
}

HelperTargetOnFarm::HelperTargetOnFarm(Farm& farm, const char* icon) : farm_(farm), icon_(helper_icon(icon)) {}

// ---- fighting a pest

HelperTargetAttackBug::HelperTargetAttackBug(Farm& farm, Helper& helper, WayMap::NodeIndex start,
                                             std::shared_ptr<Bug> bug)
    : HelperTargetOnFarm(farm, "attack_icon"), helper_(helper), bug_(std::move(bug)) {
  make_route_(start);
}

void HelperTargetAttackBug::make_route_(WayMap::NodeIndex start) {
  const math::Point2<float> at = bug_->position();
  has_route_ = route_near_(farm_, start, node_of(farm_.way_map(), at.x(), at.y()));
  // Noted even when no route was found; the next reroute is measured from here.
  bug_x_ = at.x();
  bug_y_ = at.y();
}

bool HelperTargetAttackBug::is_finished() const {
  // Arriving does not end a fight: the task lasts until the pest dies or leaves, or a new route
  // cannot be found.
  return !has_route_ || bug_->is_dead() || bug_->movement().is_leaving();
}

float HelperTargetAttackBug::speed_k() const { return skill_factor(farm_, "helper_attack_speed"); }

void HelperTargetAttackBug::update(float) {
  const math::Point2<float> at = bug_->position();
  const WayMap& map = farm_.way_map();
  if (std::hypot(at.x() - bug_x_, at.y() - bug_y_) > kRerouteDistance) {
    const math::Point2<float> me = helper_.position();
    // A walking helper is between nodes, so the new route starts at the node it is already heading
    // for.
    const WayMap::NodeIndex start = route_.empty() ? node_of(map, me.x(), me.y()) : route_.front();
    // Both obstacles are lifted for the search, as either could block an end of the route. The
    // helper reserves again only after the new route exists, because it marks that route's front
    // node.
    helper_.release_node_();
    bug_->release_obstacle();
    make_route_(start);
    bug_->refresh_obstacle();
    helper_.reserve_node_();
  }
  const math::Point2<float> me = helper_.position();
  // Only the distance counts, not the route, so the helper also hits while still walking. The
  // finished check catches a reroute that has just failed.
  if (std::hypot(at.x() - me.x(), at.y() - me.y()) > helper_.attack_range() || is_finished() || !helper_.is_ready())
    return;
  const WayMap::NodeIndex mine = node_of(map, me.x(), me.y());
  const WayMap::NodeIndex its = node_of(map, at.x(), at.y());
  // On the same node there is no direction to derive, so the helper keeps facing as before.
  if (mine != its) helper_.set_direction(direction_code(mine.column, mine.row, its.column, its.row));
  helper_.start_cooldown();
  // An attack of 1 doubled by a boost, with a skill factor of 1.5, hits for 3.
  bug_->hit(skill_factor(farm_, "helper_attack") * helper_.attack_power(), 1.0f);
  // The pest was alive at the check above, so this hit killed it and the event and experience are
  // given once.
  if (bug_->is_dead() && farm_.game()) {
    farm_.game()->get_event_listeners().fire_bug_die(bug_.get());
    farm_.game()->add_experience(bug_->exp());
  }
}

// ---- picking up a product from the ground

HelperTargetGatherProduct::HelperTargetGatherProduct(Farm& farm, WayMap::NodeIndex start, WayMap::NodeIndex place,
                                                     std::shared_ptr<Product> product, std::shared_ptr<Vegetation> plant)
    : HelperTargetOnFarm(farm, "product_icon"), product_(std::move(product)), plant_(std::move(plant)) {
  has_route_ = route_near_(farm_, start, place);
}

bool HelperTargetGatherProduct::is_finished() const {
  return !has_route_ || product_->is_gathered() || storage_full_for(farm_, *product_);
}

float HelperTargetGatherProduct::speed_k() const { return skill_factor(farm_, "helper_product_speed"); }

void HelperTargetGatherProduct::update(float) {
  // An empty route alone does not prove arrival, since an unreachable place leaves one too;
  // is_finished() rules that out through has_route_.
  if (!route_.empty() || is_finished()) return;
  // Also what makes is_finished() true, so the product is not taken a second time.
  product_->set_gathered(true);
  take_product(farm_, plant_.get(), product_);
  refresh_storage(farm_);
}

// ---- gathering a plant's ripe products

HelperTargetGatherProductOnVegetation::HelperTargetGatherProductOnVegetation(Farm& farm, WayMap::NodeIndex start,
                                                                             std::shared_ptr<Vegetation> plant)
    : HelperTargetOnFarm(farm, "product_icon"), plant_(std::move(plant)) {
  // A plant without a ridge is looked for at the origin.
  const math::Point2I at = plant_->ridge() ? plant_->ridge()->position() : math::Point2I(0, 0);
  has_route_ = route_near_(farm_, start, farm_.way_map().world_to_node(at.x(), at.y()));
}

bool HelperTargetGatherProductOnVegetation::is_finished() const {
  return !has_route_ || plant_->is_dead() || !plant_->has_products() || storage_full(farm_);
}

float HelperTargetGatherProductOnVegetation::speed_k() const { return skill_factor(farm_, "helper_product_speed"); }

void HelperTargetGatherProductOnVegetation::update(float) {
  if (!route_.empty() || is_finished()) return;
  ProductOnVegetation::ProductList products = plant_->products().products();  // a copy: removal edits the holder
  for (const std::shared_ptr<Product>& product : products) {
    // Asked anew for each product, because those just added may have filled the storage; the rest
    // stays on the plant.
    if (storage_full_for(farm_, *product)) continue;
    product->set_gathered(true);
    // Experience is added only here; picking up from the ground adds none of its own.
    farm_.game()->add_experience(product->exp());
    take_product(farm_, plant_.get(), product);
    plant_->products().remove_product(product.get());
  }
  refresh_storage(farm_);
}

// ---- watering

HelperTargetPourVegetation::HelperTargetPourVegetation(Farm& farm, WayMap::NodeIndex start, std::shared_ptr<Ridge> ridge)
    : HelperTargetOnFarm(farm, "pour_icon"), ridge_(std::move(ridge)) {
  has_route_ = route_near_(farm_, start, farm_.way_map().world_to_node(ridge_->position().x(), ridge_->position().y()));
}

bool HelperTargetPourVegetation::is_finished() const {
  // Looks the plant up through the ridge each time, so the task also ends when the ridge has been
  // emptied.
  return !has_route_ || !ridge_->vegetation() || !ridge_->vegetation()->needs_water();
}

float HelperTargetPourVegetation::speed_k() const { return skill_factor(farm_, "helper_pour_speed"); }

void HelperTargetPourVegetation::update(float) {
  if (!route_.empty() || is_finished()) return;
  // If the plant still needs water after this, the task is not finished and pours again on the
  // next update.
  ridge_->vegetation()->pour(false);
}

// ---- strolling and going home

HelperTargetWalk::HelperTargetWalk(Farm& farm, WayMap::NodeIndex start) {
  const WayMap& map = farm.way_map();
  if (map.width() <= 0 || map.height() <= 0) return;
  // When 20 draws hit no free node the route stays empty, the stroll counts as finished at once
  // and the next update chooses again.
  for (int attempt = 0; attempt < 20; ++attempt) {
    const int column = Nimb::Rand15() % map.width();
    const int row = Nimb::Rand15() % map.height();
    if (!map.is_free(column, row)) continue;
    WayMap::find_path(route_, map, start, WayMap::NodeIndex{column, row});
    return;
  }
}

HelperTargetGoHome::HelperTargetGoHome(Farm& farm, WayMap::NodeIndex start, Helper& helper) {
  const WayMap& map = farm.way_map();
  const int home_row = map.height() / 2;
  // Tries the right edge first and steps left until a node in the middle row can be reached: on a
  // map 20 wide, column 19, then 18, down to 1.
  for (int column = map.width() - 1; column >= 1; --column) {
    if (WayMap::find_path(route_, map, start, WayMap::NodeIndex{column, home_row})) {
      home_column_ = column;
      break;
    }
  }
  // This is how the helper leaves: once the way home is used up, choose_target_ builds this task
  // anew from the node reached, and a start in the home column takes the helper off the field.
  // Only the column is compared, not the row.
  if (start.column == home_column_) helper.set_absent(true);
}

}  // namespace green_vale
}  // namespace zorel
