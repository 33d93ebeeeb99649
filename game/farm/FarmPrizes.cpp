// The prizes a dying pest may leave: weighted entries of the location's prize set, each
// naming prizes, filtered by the difficulty levels a prize may drop in.
#include <algorithm>

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PaddedString.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "engine/base/Random15.h"
#include "game/app/TextLists.h"
#include "game/state/DifficultParams.h"
#include "game/farm/Farm.h"
#include "game/farm/Items.h"
#include "game/state/Game.h"

namespace zorel {
namespace green_vale {

namespace {

constexpr int prize_radius = 20;
constexpr int prize_search_nodes = 3;

}  // namespace

void Farm::bind_prizes_set() {
  prizes_set_properties_ =
      std::make_shared<lumora::LumoraPropertyHolder>("root/locations/" + location_ + "/farm/prizes_set", true);
  // The returned number is dropped: the count reaches load_prizes through the updater. The updater
  // captures this farm, whose member holds the properties.
  prizes_set_properties_->get_int("prizes_count", 0,
                                  properties::make_property_value_updater<int>([this](int count) { load_prizes(count); }));
}

void Farm::load_prizes(int count) {
  prizes_.clear();
  // A negative count cast to size_t would ask for an enormous reserve, hence the test. The loop
  // below makes nothing for zero or less.
  if (count > 0) prizes_.reserve(static_cast<size_t>(count));
  for (int n = 1; n <= count; ++n) {
    prize_properties_ =
        std::make_shared<lumora::LumoraPropertyHolder>(prizes_set_properties_->name() + "/prize." + lumora::to_padded_string(n), true);
    PrizeEntry entry;
    entry.prize_k = prize_properties_->get_float("prize_k", 1.0f);
    entry.prizes = prize_properties_->get_value("prizes", "");
    prizes_.push_back(entry);
  }
}

std::vector<std::string> Farm::prize_names() const {
  std::vector<std::string> names;
  for (const PrizeEntry& entry : prizes_) {
    std::vector<std::string> pieces;
    split_list(pieces, entry.prizes.c_str());
    names.insert(names.end(), pieces.begin(), pieces.end());
  }
  return names;
}

// Draws an entry by weight, then a name from it at random. k scales only entries that name prizes,
// so a larger k makes an empty draw rarer. With a prize entry of weight 1, an empty entry of
// weight 3 and k = 2, the total is 2 + 3 = 5: t below 2 gives the prize entry, about 40 percent of
// draws, and the rest give nothing.
std::string Farm::draw_prize(float k, bool all) {
  float total = 0.0f;
  for (const PrizeEntry& entry : prizes_) total += entry.prizes.empty() ? entry.prize_k : k * entry.prize_k;
  const float t = total * static_cast<float>(Nimb::Rand15()) / static_cast<float>(Nimb::kRand15Max);
  float c = 0.0f;
  bool chosen = false;
  for (const PrizeEntry& entry : prizes_) {
    const float weight = entry.prizes.empty() ? entry.prize_k : k * entry.prize_k;
    // The comparison is strict, so an entry of weight 0 is not chosen, and with a total of 0 or t
    // equal to the total no entry is. Without all, that ends in an empty name.
    if (t < c + weight) {
      prize_candidates_.clear();
      split_list(prize_candidates_, entry.prizes.c_str());
      chosen = true;
      break;
    }
    c += weight;
  }
  if (all) {
    // With all set, the names of all entries replace the drawn ones, so the weights and k no
    // longer affect the result.
    prize_candidates_ = prize_names();
  } else if (!chosen) {
    return std::string();
  }
  const std::string difficulty = difficulty_name(game_->get_difficulty());
  std::vector<std::string> left = prize_candidates_;
  // A name barred at this difficulty is struck from the copy and another is drawn, so the loop
  // ends after at most one try per candidate.
  while (!left.empty()) {
    const size_t j = static_cast<size_t>(Nimb::Rand15()) % left.size();
    const std::string name = left[j];
    lumora::LumoraPropertyHolder filter("root/dropped_items/" + name, true);
    std::vector<std::string> levels;
    split_list(levels, filter.get_value("difficults", "").c_str());
    // An item that lists no difficulty levels may drop at any of them.
    if (levels.empty() || std::find(levels.begin(), levels.end(), difficulty) != levels.end()) return name;
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(j));
  }
  return std::string();
}

void Farm::drop_prize(float k, const math::Point2I& point, bool all) {
  const std::string name = draw_prize(k, all);
  if (name.empty()) return;
  auto item = std::make_shared<DroppedItem>();
  item->set_name(name);
  WayMap::NodeIndex node;
  // Nothing has been registered up to here, so a crowded spot simply loses the prize and leaves
  // the farm unchanged.
  if (!find_free_node_near(node, way_map_, point, item->pick_radius(), prize_search_nodes)) return;
  const math::Point2I target = way_map_.node_to_world(node.column, node.row);
  controllers_.push_back(std::make_shared<DropBugPrizeController>(point, target, item));
  const int id = way_map_.add_obstacle(target, prize_radius);
  // The id of the walk-grid obstacle is also the item's key, which lets the item and its blocked
  // cells be found together. last_prize_node_ keeps this same id, not a grid node.
  dropped_items_[id] = item;
  prize_dropped_ = true;
  last_prize_node_ = id;
}

}  // namespace green_vale
}  // namespace zorel
