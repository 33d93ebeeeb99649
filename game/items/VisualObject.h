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
  // Advances what the object shows (its animations, its hit picture, a flying effect) by
  // the seconds since the last frame; the field control calls it on every object each frame.
  // Pests, plants, the helper, the marks and the well keep their model's step apart (their
  // own update, driven by the farm), so the field's step never moves them a second time.
  virtual void animate(float) {}
  virtual void draw(Nimb::Graphics* g) = 0;
};

// Orders the gathered objects for drawing: smaller keys first, equal keys in the order they
// were gathered.
void sort_for_drawing(std::vector<VisualObject*>& objects);

}  // namespace green_vale
}  // namespace zorel
