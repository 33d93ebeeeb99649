#include "game/items/VisualObject.h"

#include <algorithm>

namespace zorel {
namespace green_vale {

void sort_for_drawing(std::vector<VisualObject*>& objects) {
  // Keys are read once each: an object may compute its key from its state.
  std::vector<std::pair<int, VisualObject*>> keyed;
  keyed.reserve(objects.size());
  for (VisualObject* object : objects) keyed.emplace_back(object->draw_order(), object);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const std::pair<int, VisualObject*>& a, const std::pair<int, VisualObject*>& b) {
                     return a.first < b.first;
                   });
  for (size_t i = 0; i < keyed.size(); ++i) objects[i] = keyed[i].second;
}

}  // namespace green_vale
}  // namespace zorel
