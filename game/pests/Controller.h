#pragma once
// The field's animations (a prize flying to its cell, a product falling, a pop-up growing):
// each moves something over a number of frames and then reports that it is done. Owners keep
// them in lists of shared pointers, update them once a frame and draw them after their own
// picture; the farm saves its list.
#include <list>
#include <memory>

#include "core/io/Object.h"

namespace Nimb {
class Graphics;
}

namespace zorel {
namespace green_vale {

class Controller : public io::Object {
 public:
  // int32 0, then the done flag as one byte; the version is not used on reading.
  void write(io::OStream& out) const override;
  void read(io::IStream& in) override;
  ~Controller() override = default;
  virtual void update(float dt) = 0;
  virtual void draw(Nimb::Graphics&) {}

  // Done is never taken back.
  void finish() { done_ = true; }
  bool is_done() const { return done_; }

 private:
  bool done_ = false;
};

using ControllerList = std::list<std::shared_ptr<Controller>>;

// Erases the controllers that are done and updates the others, front to back; one that
// finishes now stays until the next call.
void update_controllers(ControllerList& controllers, float dt);
// Draws every controller that is not done; removes nothing.
void draw_controllers(const ControllerList& controllers, Nimb::Graphics& g);

}  // namespace green_vale
}  // namespace zorel
