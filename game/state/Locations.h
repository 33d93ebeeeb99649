#pragma once
// The game's locations by name: "location_1" .. "location_5" name them in the data, the saves,
// the quest marks and the tutorial groups. A new game starts at the first, where the first-time
// hints play; the last pays in crystals.
#include <string>

namespace zorel {
namespace green_vale {

constexpr int kLocationCount = 5;
constexpr char kFirstLocation[] = "location_1";
constexpr char kCrystalLocation[] = "location_5";

// The name of location `number`, 1 .. kLocationCount.
inline std::string numbered_location(int number) { return "location_" + std::to_string(number); }

}  // namespace green_vale
}  // namespace zorel
