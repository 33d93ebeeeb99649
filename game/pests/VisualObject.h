#pragma once
// The base of everything that stands on the farm field and is drawn there in depth order:
// pests, the helper, prizes, plants, obstacles, storages, power-ups, the well, flying
// products and effects. The field control sorts the objects by draw_order (ascending,
// stable) every frame and draws them in that order.
#include <vector>

namespace Nimb {
class Graphics;
}

namespace zorel {
namespace green_vale {

class VisualObject {
 public:
  virtual ~VisualObject() = default;
  // The depth key in field pixels: as a rule the y of the object's foot plus an offset of
  // its class (ridge beds -10000).
  virtual int draw_order() = 0;
  // Seconds since the last frame; classes advanced by their owner leave it empty.
  virtual void update(float) {}
  virtual void draw(Nimb::Graphics* g) = 0;
};

// Orders the gathered objects for drawing: smaller keys first, equal keys in the order they
// were gathered.
void sort_for_drawing(std::vector<VisualObject*>& objects);

}  // namespace green_vale
}  // namespace zorel
