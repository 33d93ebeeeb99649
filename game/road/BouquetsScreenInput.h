#pragma once
// The mouse on the bouquets screen: a press picks a flower up, moving drags it and snaps it to
// a matching slot, a release puts it down and sells an order it completed. With an automatic
// bouquet level of 1 or 2, a press on a slot makes matching flowers fly into the order.
#include <list>

#include "core/lumora/gui/Control.h"
#include "core/math/Point2.h"
#include "game/road/BouquetsScreen.h"

namespace zorel {
namespace green_vale {

class BouquetItems;
class FarmBouquets;

class BouquetsScreen::InputHandler : public lumora::Control {
 public:
  // A flower flying from the table into a slot, a quarter of a second long.
  struct Flight {
    float from_x, from_y, to_x, to_y;
    FarmBouquets* order;
    int slot;
    float elapsed;
  };
  // A press closer than this to a slot fills it automatically.
  static constexpr int auto_fill_distance = 25;

  InputHandler(BouquetsScreen* screen, BouquetItems* area);

  lumora::EventAcceptResult accept_event(lumora::events::Event& event) override;
  lumora::EventProcessResult process_event(lumora::events::Event& event) override;
  void update(float dt);

  bool auto_fill_at(const math::Point2I& point);
  bool auto_place(FarmBouquets& order, int slot);
  bool auto_fill_order(FarmBouquets& order);
  const std::list<Flight>& flights() const { return flights_; }

 private:
  int auto_level_() const;
  void on_move_(const math::Point2I& p);

  BouquetsScreen* screen_;  // not owned
  BouquetItems* area_;      // not owned
  std::list<Flight> flights_;
};

}  // namespace green_vale
}  // namespace zorel
