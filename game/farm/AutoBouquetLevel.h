#pragma once
// The bouquet points a farm has earned, turned into a level through the thresholds of
// "root/auto_bouquet_level/<location>/@levels_array". Only the points are saved; the level is
// always recomputed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io
namespace lumora {
class LumoraPropertyHolder;
}

namespace green_vale {

class Farm;

class AutoBouquetLevel {
 public:
  // Bound to the thresholds of the location; an empty location binds nothing until
  // set_location.
  AutoBouquetLevel(Farm* farm, const std::string& location);
  ~AutoBouquetLevel();
  AutoBouquetLevel(const AutoBouquetLevel&) = delete;
  AutoBouquetLevel& operator=(const AutoBouquetLevel&) = delete;

  // Binds the thresholds of another location (a farm read from a save learns its location
  // from the record); the points stay.
  void set_location(const std::string& location);

  const std::string& path() const { return path_; }
  int level() const { return level_; }
  int points() const { return points_; }
  const std::vector<int32_t>& thresholds() const { return thresholds_; }
  void add_points(int points);
  int points_to_next_level() const;
  bool is_max_level() const;
  float progress() const;

  // int32 0, int32 points.
  void write(io::OStream& out) const;
  void read(io::IStream& in);

 private:
  void on_levels_changed_(const std::string& text);
  void recompute_();

  Farm* farm_;
  std::string path_;
  int32_t points_ = 0;
  int32_t level_ = 0;
  int32_t passed_points_ = 0;
  std::vector<int32_t> thresholds_;
  std::unique_ptr<lumora::LumoraPropertyHolder> properties_;
};

}  // namespace green_vale
}  // namespace zorel
