#pragma once
// The pictures a day's plants can show: every stage a plant can grow into or wither back to,
// and the products of each stage.
#include <set>
#include <string>

namespace zorel {
namespace green_vale {

class Farm;

// The kinds standing on the farm's beds and those of the seeds its inventory holds: the
// plants a day can show or see planted.
std::set<std::string> day_plant_kinds(Farm& farm);

// Makes ready to draw (make_ready_to_draw) the picture of every stage these kinds grow into or
// wither back to, and of every product those stages bear: a plant growing in the day, or its
// first product, would otherwise read its picture from its file inside a frame.
void make_plants_ready_to_draw(const std::set<std::string>& kinds);

}  // namespace green_vale
}  // namespace zorel
