#pragma once
// Makes a pop-up grow out of the point where the player clicked, or shrink back into it. It
// does not move the pop-up: it draws a picture of it, taken beforehand, stretched into a
// rectangle that runs from zero size at the point to the pop-up's full rectangle. While it
// runs a blocker child of the owner control takes every event that reaches the owner's part
// of the tree, so the owner ignores input. It is never saved.
#include <functional>
#include <memory>

#include "core/lumora/gui/Control.h"
#include "core/math/Dimensions2.h"
#include "core/math/Point2.h"
#include "game/pests/Controller.h"

namespace Nimb {
class Image;
}

namespace zorel {
namespace green_vale {

class ComeUpControlFromPointController : public Controller {
 public:
  // Accepts and processes every event offered to it.
  class AllEventsHandler : public lumora::Control {
   public:
    lumora::EventAcceptResult accept_event(lumora::events::Event&) override { return true; }
    lumora::EventProcessResult process_event(lumora::events::Event&) override { return true; }
  };

  // Adds the blocker to control (not owned), which is repainted while the animation runs.
  ComeUpControlFromPointController(std::shared_ptr<Nimb::Image> image, const math::Point2I& from,
                                   const math::Point2I& to, const math::Dimensions2I& size, float duration,
                                   std::function<void()> on_done, lumora::Control* control, bool reverse);
  ~ComeUpControlFromPointController() override;

  // Advances only across frames in which the controller was drawn.
  void update(float dt) override;
  void draw(Nimb::Graphics& g) override;

  bool is_blocking() const { return blocker_ != nullptr; }
  float elapsed() const { return elapsed_; }

 private:
  math::Point2I from_;
  math::Point2I to_;
  math::Dimensions2I size_;
  lumora::Control* control_;
  bool reverse_;
  float duration_;
  float elapsed_ = 0;
  bool drawn_ = true;
  std::shared_ptr<Nimb::Image> image_;
  std::function<void()> on_done_;
  std::shared_ptr<AllEventsHandler> blocker_;
};

}  // namespace green_vale
}  // namespace zorel
