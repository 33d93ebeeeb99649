/*
 * Counts a farm's bouquet points and spends them on a row of thresholds to find the level reached.
 * Points change through add_points and read, thresholds through set_location and the property
 * updater, and each of these paths ends in recompute_. The level and the points already spent are
 * therefore derived values, and the query methods rely on them matching the current points and
 * thresholds.
 */
#include "game/farm/AutoBouquetLevel.h"

#include <algorithm>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "game/app/TextLists.h"

namespace zorel {
namespace green_vale {

AutoBouquetLevel::AutoBouquetLevel(Farm* farm, const std::string& location) : farm_(farm) { set_location(location); }

AutoBouquetLevel::~AutoBouquetLevel() = default;

void AutoBouquetLevel::set_location(const std::string& location) {
  properties_.reset();
  thresholds_.clear();
  path_ = "root/auto_bouquet_level/" + location;
  if (!location.empty()) {
    properties_ = std::make_unique<lumora::LumoraPropertyHolder>(path_, true);
    // The updater captures this object, so a later change of the property text reaches
    // on_levels_changed_ and moves the level without any new points.
    properties_->get_value("levels_array", "",
                           properties::make_property_value_updater<const std::string&>(
                               [this](const std::string& text) { on_levels_changed_(text); }));
  }
  // Needed for an empty location too: the thresholds are gone, so the level must fall to 0.
  recompute_();
}

void AutoBouquetLevel::on_levels_changed_(const std::string& text) {
  parse_numbers(thresholds_, text.c_str());
  recompute_();
}

void AutoBouquetLevel::add_points(int points) {
  points_ += points;
  recompute_();
}

// Each threshold is the cost of one level, not a running total. With thresholds 10, 20, 30 and 35
// points, 10 and 20 are paid, 5 remain, and the result is level 2 with 30 points passed.
void AutoBouquetLevel::recompute_() {
  level_ = 0;
  passed_points_ = 0;
  int rest = points_;
  for (int32_t threshold : thresholds_) {
    if (rest < threshold) break;
    passed_points_ += threshold;
    ++level_;
    rest -= threshold;
  }
}

int AutoBouquetLevel::points_to_next_level() const {
  if (level_ >= static_cast<int>(thresholds_.size())) return 0;
  // In the same example, 30 + 30 - 35 leaves 25 points to go.
  return thresholds_[level_] + passed_points_ - points_;
}

bool AutoBouquetLevel::is_max_level() const { return level_ >= static_cast<int>(thresholds_.size()); }

// The share of the current level's cost already earned, 5 / 30 in that example. It is 0, not 1, at
// the top level.
float AutoBouquetLevel::progress() const {
  if (level_ >= static_cast<int>(thresholds_.size())) return 0.0f;
  const int threshold = thresholds_[level_];
  if (threshold <= 0) return 0.0f;
  const float x = static_cast<float>(points_ - passed_points_) / static_cast<float>(threshold);
  return std::min(1.0f, std::max(0.0f, x));
}

void AutoBouquetLevel::write(io::OStream& out) const {
  io::write_int32(out, 0);
  io::write_int32(out, points_);
}

void AutoBouquetLevel::read(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  io::read_int32(in, points_);
  // Uses the thresholds bound at this moment; a set_location after the read computes the level
  // again.
  recompute_();
}

}  // namespace green_vale
}  // namespace zorel
