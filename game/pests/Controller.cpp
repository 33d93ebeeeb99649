/*
 * Saves the base state that controllers share and steps or draws lists of them, with the done flag
 * deciding which are skipped and which are erased.
 */
#include "game/pests/Controller.h"

#include "core/io/IStream.h"
#include "core/io/OStream.h"

namespace zorel {
namespace green_vale {

void Controller::write(io::OStream& out) const {
  io::write_int32(out, 0);
  io::write_bool(out, done_);
}

void Controller::read(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);  // every version holds the same
  io::read_bool(in, done_);
}

void update_controllers(ControllerList& controllers, float dt) {
  for (auto it = controllers.begin(); it != controllers.end();) {
    if ((*it)->is_done()) {
      // erase returns the element after the removed one, so this branch must not step the iterator
      // as well.
      it = controllers.erase(it);
      continue;
    }
    (*it)->update(dt);
    ++it;
  }
}

void draw_controllers(const ControllerList& controllers, Nimb::Graphics& g) {
  for (const auto& controller : controllers)
    if (!controller->is_done()) controller->draw(g);
}

}  // namespace green_vale
}  // namespace zorel
