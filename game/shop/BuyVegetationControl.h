#pragma once
// The row of plants the player chooses from for an empty ridge: each kind the farm sells is a
// column with its picture and a price line with its name. Plants the player cannot pay for
// are grey; clicking one makes every price line blink red; clicking an affordable one hands
// its plant to the opener. Escape cancels. Prices and affordability are fixed when built.
#include <functional>
#include <list>
#include <memory>

#include "core/lumora/gui/Control.h"
#include "core/lumora/gui/TextSpot.h"

namespace zorel {
namespace green_vale {

class Farm;
class Vegetation;

class BuyVegetationControl : public lumora::Control {
 public:
  struct Offer {
    std::shared_ptr<Vegetation> vegetation;
    int x = 0;  // the column's left edge
    int y = 0;  // the picture's top
    std::shared_ptr<lumora::TextSpot> label;
    bool affordable = false;
    int price = 0;
  };

  BuyVegetationControl(Farm* farm, std::function<void(std::shared_ptr<Vegetation>)> on_select,
                       std::function<void()> on_cancel);
  ~BuyVegetationControl() override;

  // Advances the blink; true when the control must be redrawn.
  bool update(float dt);

  lumora::EventAcceptResult accept_event(lumora::events::Event& event) override;
  lumora::EventProcessResult process_event(lumora::events::Event& event) override;
  void on_draw(Nimb::Graphics* g) override;

  const std::list<Offer>& offers() const { return offers_; }
  const Offer* hovered() const { return hovered_; }
  bool is_blinking() const { return blinking_; }
  int blink_count() const { return blink_count_; }

 private:
  static int picture_width_(const Offer& offer);
  static int picture_height_(const Offer& offer);

  std::list<Offer> offers_;
  const Offer* hovered_ = nullptr;
  float blink_period_ = 0.075f;
  float blink_timer_ = 0;
  int blink_phases_ = 3;
  int blink_count_ = 0;
  bool blinking_ = false;
  std::function<void(std::shared_ptr<Vegetation>)> on_select_;
  std::function<void()> on_cancel_;
};

}  // namespace green_vale
}  // namespace zorel
