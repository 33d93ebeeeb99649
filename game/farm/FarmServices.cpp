// What the other parts of the game call to change what stands on the field: pests, drops,
// ridges and plants, obstacles by name, wells, power-ups and the shop's plant list. Each
// operation keeps the walk grid in step with what it puts on or takes off the field.
#include <algorithm>
#include <vector>

#include "core/lumora/sound/SoundCache.h"
#include "engine/base/Random15.h"
#include "game/farm/Farm.h"
#include "game/farm/FlyingProduct.h"
#include "game/farm/Obstacle.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/farm/FarmWell.h"
#include "game/farm/Items.h"
#include "game/items/VisualObject.h"
#include "game/state/Game.h"
#include "game/state/GameServices.h"

namespace zorel {
namespace green_vale {

namespace {

// A dropped quest item or prize keeps this radius of the walk grid to itself.
constexpr int drop_radius = 20;
// How far from the pest, in nodes, a dropped thing may land.
constexpr int drop_search_nodes = 3;

}  // namespace

// Any exception while the pest is built or loaded is reported and turned into a null result, which
// the caller must expect. The pest joins bugs_ only after loading, so a half-made one does not get
// onto the field.
std::shared_ptr<Bug> Farm::add_bug(const std::string& kind, const math::Point2I& point) {
  try {
    auto bug = std::make_shared<Bug>(kind, math::Point2<float>(static_cast<float>(point.x()), static_cast<float>(point.y())),
                                     this);
    bug->reinit_and_load(kind);
    bugs_.push_back(bug);
    return bug;
  } catch (...) {
    GameServices::report_error("Error", "Can't init bug: " + kind, true);
    return nullptr;
  }
}

// Drops the farm's hold on the pest. If nobody else shares it, the pest is destroyed here and the
// pointer passed in must not be used afterwards. An unknown pointer is ignored.
void Farm::remove_bug(Bug* bug) {
  auto found = std::find_if(bugs_.begin(), bugs_.end(), [bug](const std::shared_ptr<Bug>& held) { return held.get() == bug; });
  if (found != bugs_.end()) bugs_.erase(found);
}

void Farm::add_flying_product(std::shared_ptr<FlyingProduct> product) { flying_products_.push_back(std::move(product)); }

bool Farm::find_free_node_near(WayMap::NodeIndex& out, const WayMap& map, const math::Point2I& point, int size,
                               int radius) {
  // The namespace qualifier is needed: inside the class the plain name would find this method
  // instead of the free function. The result also moves from first argument to last.
  return green_vale::find_free_node_near(map, point, size, radius, out);
}

void Farm::drop_quest_items(const std::vector<std::string>& names, const math::Point2I& point) {
  for (const std::string& name : names) {
    if (!game_->is_task_item(name)) continue;
    auto item = std::make_shared<QuestItem>();
    item->set_name(name);
    WayMap::NodeIndex node;
    // Lack of room skips this item alone; the other names are still tried.
    if (!find_free_node_near(node, way_map_, point, drop_radius, drop_search_nodes)) continue;
    const math::Point2I target = way_map_.node_to_world(node.column, node.row);
    controllers_.push_back(std::make_shared<DropBugItemController>(point, target, item));
    // Each item enters the walk grid before the next search begins, so later items of the same
    // drop are searched for with the earlier ones in place.
    quest_items_[way_map_.add_obstacle(target, drop_radius)] = item;
  }
}

// Unlike the other drops, this one makes no search for a free node: start and target are the same
// point, and the item is entered in the grid right there.
void Farm::drop_altar_prize(const math::Point2I& point) {
  const std::string name = altar_ ? altar_->random_item() : std::string();
  if (name.empty()) return;
  auto item = std::make_shared<DroppedItem>();
  item->set_name(name);
  item->set(true);
  controllers_.push_back(std::make_shared<DropBugPrizeController>(point, point, item));
  dropped_items_[way_map_.add_obstacle(point, drop_radius)] = item;
}

// The list and the walk grid change together here, so that a bed in installed_ridges_ has its
// cells blocked. install_ridge and arrange_ridges both rely on it.
void Farm::put_installed_(const std::shared_ptr<Ridge>& ridge) {
  installed_ridges_.push_back(ridge);
  change_ridge_grid_(*ridge, +1);
}

// A bed that is not waiting in not_installed_ridges_ is ignored, so a repeated call cannot install
// it twice.
void Farm::install_ridge(const std::shared_ptr<Ridge>& ridge) {
  auto found = std::find(not_installed_ridges_.begin(), not_installed_ridges_.end(), ridge);
  if (found == not_installed_ridges_.end()) return;
  lumora::play_sound("data/sounds/ridge_install", false, true);
  put_installed_(ridge);
  ridge->set_installed(true);
  // Erased last because the ridge parameter is a reference and may refer to this very list
  // element; after the erase it could no longer be used.
  not_installed_ridges_.erase(found);
}

// Deals all beds out again, planted ones first. With five beds, two of them planted,
// arrange_ridges(3, 1) installs both planted beds and the first empty one, puts the next in
// not_installed_ridges_ and hides the last.
void Farm::arrange_ridges(int installed, int not_installed) {
  const size_t all = installed_ridges_.size() + hidden_ridges_.size() + not_installed_ridges_.size();
  // An impossible request is turned down before anything changes. The negative tests come first,
  // because a negative number cast to size_t would become huge.
  if (installed < 0 || not_installed < 0 || all < static_cast<size_t>(installed) + static_cast<size_t>(not_installed)) return;
  // The cells must be freed while installed_ridges_ still tells which beds block them; after the
  // splices below, all beds are in one list.
  for (const std::shared_ptr<Ridge>& ridge : installed_ridges_) change_ridge_grid_(*ridge, -1);
  RidgeList work;
  work.splice(work.end(), installed_ridges_);
  work.splice(work.end(), hidden_ridges_);
  work.splice(work.end(), not_installed_ridges_);
  for (auto it = work.begin(); it != work.end() && installed > 0;) {
    if (!(*it)->vegetation()) {
      ++it;
      continue;
    }
    put_installed_(*it);
    it = work.erase(it);
    --installed;
  }
  // The remaining places are filled from the front. The formerly installed beds were spliced in
  // first, then the hidden ones, so empty beds already on the field are preferred.
  while (installed > 0 && !work.empty()) {
    put_installed_(work.front());
    work.pop_front();
    --installed;
  }
  // Beds left over lose their plants, which happens when there were more planted beds than places.
  // The first not_installed of them can be installed later and the others are hidden.
  for (const std::shared_ptr<Ridge>& ridge : work) {
    if (ridge->vegetation()) ridge->remove_vegetation();
    if (not_installed > 0) {
      not_installed_ridges_.push_back(ridge);
      --not_installed;
    } else {
      hidden_ridges_.push_back(ridge);
    }
  }
  game_->purge_inventories();
}

bool Farm::add_vegetation(const std::shared_ptr<Vegetation>& vegetation) {
  // Beds whose plant is already marked as removed are cleared first, so that they count as empty
  // in the search below.
  for (const std::shared_ptr<Ridge>& ridge : installed_ridges_)
    if (ridge->vegetation() && ridge->vegetation()->is_removed()) ridge->remove_vegetation();
  const std::string name = vegetation->name();
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<std::shared_ptr<Ridge>> candidates(installed_ridges_.begin(), installed_ridges_.end());
    while (!candidates.empty()) {
      // Drawing from a copy and striking out each bed tried gives a random order without repeats
      // and leaves installed_ridges_ as it is.
      const size_t picked = static_cast<size_t>(Nimb::Rand15()) % candidates.size();
      const std::shared_ptr<Ridge> ridge = candidates[picked];
      // The first pass looks for a ridge meant for this plant, the second takes any other ridge
      // meant for no plant: a ridge kept for one plant (the Heartwood's bed) is never lost to
      // another, or that plant would find no place when it comes.
      const bool kept_for_another = !ridge->veg_name().empty() && ridge->veg_name() != name;
      // For a plant named rose and empty beds meant for rose, for lily and for none, the first
      // pass takes the rose bed. If that one is occupied, the second takes the bed meant for none,
      // and the lily bed stays empty.
      if (!ridge->vegetation() && (pass == 1 ? !kept_for_another : ridge->veg_name() == name)) {
        ridge->set_vegetation(vegetation);
        // Bed and plant must point at each other. The plant gets a plain pointer, which
        // settle_loaded_ has to set again after a load.
        vegetation->set_ridge(ridge.get());
        return true;
      }
      candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(picked));
    }
  }
  return false;
}

void Farm::pour_all() {
  for (const std::shared_ptr<Ridge>& ridge : installed_ridges_)
    if (ridge->vegetation()) ridge->vegetation()->pour(true);
}

void Farm::new_product_all() {
  for (const std::shared_ptr<Ridge>& ridge : installed_ridges_)
    if (ridge->vegetation()) ridge->vegetation()->grow_product();
}

std::shared_ptr<Obstacle> Farm::named_obstacle(const std::string& name) const {
  auto found = named_obstacles_.find(name);
  return found == named_obstacles_.end() ? nullptr : found->second;
}

// Returns true only if an obstacle was really taken off the field, which callers use to decide
// whether to show its replacement.
bool Farm::hide_obstacle(const std::string& name) {
  auto registered = named_obstacles_.find(name);
  if (registered == named_obstacles_.end() || !registered->second) return false;
  const Obstacle& wanted = *registered->second;
  // Compared by place and not by pointer: after a load, obstacles_ holds the objects read from the
  // save, while the registry holds new ones made from the document.
  auto found = std::find_if(obstacles_.begin(), obstacles_.end(),
                            [&wanted](const std::shared_ptr<Obstacle>& held) { return held->same_place(wanted); });
  if (found == obstacles_.end()) return false;
  // The cells are freed first, since the iterator is no longer valid after the erase.
  way_map_.remove_rect((*found)->position(), (*found)->dimensions());
  obstacles_.erase(found);
  return true;
}

void Farm::show_obstacle(const std::string& name) {
  // Taking off a standing copy first keeps a repeated call from adding the obstacle and its cells
  // twice.
  hide_obstacle(name);
  auto registered = named_obstacles_.find(name);
  if (registered == named_obstacles_.end() || !registered->second) return;
  obstacles_.push_back(registered->second);
  way_map_.add_rect(registered->second->position(), registered->second->dimensions());
}

// Lists the obstacles that do not stand in the place of a named one, sorted for drawing. The
// pointers are borrowed from obstacles_ and hold only as long as the obstacles stay there.
std::vector<VisualObject*> Farm::scenery() const {
  std::vector<VisualObject*> found;
  for (const std::shared_ptr<Obstacle>& obstacle : obstacles_) {
    const bool named = std::any_of(named_obstacles_.begin(), named_obstacles_.end(), [&obstacle](const auto& entry) {
      return entry.second && entry.second->same_place(*obstacle);
    });
    if (!named) found.push_back(obstacle.get());
  }
  sort_for_drawing(found);
  return found;
}

void Farm::add_well() {
  // A farm that has a well, or whose configuration names none, gets nothing.
  if (well_ || well_name_.empty()) return;
  if (std::shared_ptr<InventoryItem> item = GameServices::get().create_item(*game_, well_name_)) game_->add_item(item);
}

void Farm::remove_well() {
  if (well_name_.empty() || pail_name_.empty() || !well_) return;
  std::shared_ptr<InventoryItem> item = GameServices::get().create_item(*game_, well_name_);
  // The item is created before anything is taken away, so if that fails the well, its item and
  // both obstacles stay as they were.
  if (!item) return;
  replace_well_(nullptr);
  game_->remove_item(*item, 1);
  hide_obstacle(well_name_);
  hide_obstacle(pail_name_);
}

// Forbidding the purchase also takes away a well the farm already has, while allowing it again
// does not bring one back.
void Farm::set_can_buy_well(bool can) {
  can_buy_well_ = can;
  if (!can) remove_well();
}

// The save record depends on this order. The owl is not in the list, so code that walks it, such
// as saving and the first constructor, handles the owl separately.
std::vector<PowerUpObject*> Farm::power_ups_in_order_() const {
  return {altar_.get(), neptun_.get(), horn_.get(), clock_.get()};
}

namespace {

// Quests take a power-up back to level 0 and raise it again level by level.
template <typename P>
void back_to_level_0(P& power) {
  power.set_level(0);
  power.load_levels();
}

}  // namespace

void Farm::add_owl() { owl_->level_up(); }
void Farm::add_neptun() { neptun_->level_up(); }
void Farm::add_altar() { altar_->level_up(); }
void Farm::add_horn() { horn_->level_up(); }
void Farm::add_clock() { clock_->level_up(); }
void Farm::reset_owl() { back_to_level_0(*owl_); }
void Farm::reset_altar() { back_to_level_0(*altar_); }
void Farm::reset_horn() { back_to_level_0(*horn_); }
void Farm::reset_neptun() { back_to_level_0(*neptun_); }
void Farm::reset_clock() { back_to_level_0(*clock_); }

void Farm::enable_buy_vegetation(const std::string& name) {
  // Removing the name first keeps it from being listed twice. Enabling a plant that is already
  // listed moves it to the end.
  buy_vegetation_set_.remove(name);
  buy_vegetation_set_.push_back(name);
}

void Farm::disable_buy_vegetation(const std::string& name) {
  auto found = std::find(buy_vegetation_set_.begin(), buy_vegetation_set_.end(), name);
  if (found != buy_vegetation_set_.end()) buy_vegetation_set_.erase(found);
}

}  // namespace green_vale
}  // namespace zorel
