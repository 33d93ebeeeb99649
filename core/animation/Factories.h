#pragma once
// The factories of the animation's stream classes, under the names the ".a3d" streams carry.
#include <string>
#include <vector>

namespace zorel {
namespace lumora {
namespace a3d {

// Makes every factory once (later calls do nothing); they live until the program ends and
// go in the reverse order. Runs during start-up, before any stream is read.
void register_factories();

// The registered names in creation order: each class's own name, then its older forms.
const std::vector<std::string>& factory_names();

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
