#pragma once
// The game values that the quest actions "store_state" and "restore_state" record and put
// back; the record lives in a town's quest manager and is saved with it.
#include <array>
#include <string>
#include <vector>

#include "game/items/InventoryManager.h"
#include "game/state/Locations.h"

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io

namespace green_vale {

struct StoredState {
  static constexpr int kLocations = kLocationCount;
  static constexpr int kPowerUps = 5;  // altar, horn, Neptune statue, owl, clock

  bool has_state = false;
  int barrels = 0;
  int max_barrels = 0;
  int boxes = 0;
  int max_boxes = 0;
  bool well = false;
  bool can_buy_well = false;
  bool can_buy_water = false;
  bool manual_work = false;
  int money = 0;
  int installed_ridges = 0;
  int all_ridges = 0;
  std::string pests_key;
  std::vector<std::string> reserved;
  bool helper = false;
  std::array<bool, kLocations> farms{};
  std::array<bool, kLocations> towns{};
  std::array<bool, kPowerUps> power_up_recorded{};
  int well_level = 0;
  std::array<int, kPowerUps> power_up_levels{};
  std::string weapon;
  std::vector<std::string> plants;
  InventoryGroup products;  // a copy of the farm inventory's group "product"
  int water_count = 0;
  bool has_products = false;

  void write(io::OStream& out) const;
  // Refuses a version newer than it knows (the stream fails); stops at the first failure.
  void read(io::IStream& in);
};

}  // namespace green_vale
}  // namespace zorel
