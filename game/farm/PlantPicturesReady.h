#pragma once
// The pictures a day's plants can show: every stage a plant can grow into or wither back to,
// and the products of each stage.
#include <set>
#include <string>

namespace zorel {
namespace green_vale {

class Farm;
class ThirstPictures;

// The kinds standing on the farm's beds and those of the seeds its inventory holds: the
// plants a day can show or see planted.
std::set<std::string> day_plant_kinds(Farm& farm);

// Makes ready to draw (make_ready_to_draw) the picture of every stage these kinds grow into or
// wither back to, its red picture of thirst and the picture of every product those stages
// bear: a plant growing in the day, its first thirst or its first product would otherwise
// read or make its picture inside a frame. The red pictures of other stages are let go.
void make_plants_ready_to_draw(const std::set<std::string>& kinds, ThirstPictures& thirst);

}  // namespace green_vale
}  // namespace zorel
