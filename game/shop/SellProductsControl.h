#pragma once
// The panel in which the player sells the products of the farm's barn: one slot per product
// kind, nine kinds a page, each with its picture, the number held, the price of one unit, a
// description tooltip and the buttons "sell" and "sell all". The screen that hosts it owns the
// page buttons and refreshes the panel from a listener on the product inventory.
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "core/lumora/gui/Control.h"
#include "core/lumora/gui/StringSpot.h"
#include "core/math/Dimensions2.h"
#include "core/math/Point2.h"

namespace zorel {
namespace lumora {
class PropertyControlHolder;
class PropertySpotHolder;
class RectanglePropertyHolder;
class StringButton;
}  // namespace lumora

namespace green_vale {

class Game;
class InventoryGroup;
class Product;

class SellProductsControl : public lumora::Control {
 public:
  using OnSold = std::function<void(std::shared_ptr<Product>)>;
  using ProductList = std::list<std::shared_ptr<Product>>;
  static constexpr int page_size = 9;

  class Slot;

  SellProductsControl(Game* game, OnSold on_sold);
  ~SellProductsControl() override;

  // Rebuilds the slots from the product inventory and recomputes the page flags.
  void refresh_slots();
  // Move the page by nine kinds; the caller refreshes.
  void next_page();
  void prev_page();
  bool has_prev_page() const { return has_prev_; }
  bool has_next_page() const { return has_next_; }
  // Handler of the property "slots_count": replaces the slot controls.
  void set_slots_count(int n);
  // Lets the slots dropped by the last refresh go; draws nothing itself.
  void on_draw(Nimb::Graphics* g) override;
  // A list that takes no clicks (the first-bouquet tutorial) shows its Sell and All buttons
  // disabled, so the player sees they do nothing now.
  void on_enabled_changed() override;

  int first() const { return first_; }
  const std::vector<std::shared_ptr<Slot>>& slots() const { return slots_; }
  Game* game() const { return game_; }
  const OnSold& on_sold() const { return on_sold_; }

 private:
  // The product group of the farm's inventory, or null.
  InventoryGroup* product_group_() const;

  Game* game_;  // not owned
  OnSold on_sold_;
  std::vector<std::shared_ptr<Slot>> slots_;
  std::vector<std::shared_ptr<Slot>> keep_alive_;
  int first_ = 0;
  bool has_prev_ = false;
  bool has_next_ = false;
  std::unique_ptr<lumora::PropertyControlHolder> panel_holder_;
};

// One product kind: the units held, front first.
class SellProductsControl::Slot : public lumora::Control {
 public:
  Slot(int index, SellProductsControl* owner);
  ~Slot() override;

  void set_items(const ProductList& items);
  void clear();
  void update_count_text();
  void sell_one();
  void sell_all();
  void on_draw(Nimb::Graphics* g) override;

  const ProductList& items() const { return items_; }
  const lumora::StringSpot& count_line() const { return count_line_; }
  const lumora::StringSpot& price_line() const { return price_line_; }
  lumora::StringButton& sell_button() const { return *sell_button_; }
  lumora::StringButton& sell_all_button() const { return *sell_all_button_; }
  lumora::Control& tooltip_area() const { return *tooltip_area_; }
  math::Point2I image_position() const { return image_position_; }
  math::Dimensions2I image_dimensions() const { return image_dimensions_; }

 private:
  class SlotPropertyHolder;

  SellProductsControl* owner_;  // not owned
  ProductList items_;
  lumora::StringSpot count_line_;
  lumora::StringSpot price_line_;
  math::Point2I image_position_{0, 0};
  math::Dimensions2I image_dimensions_{50, 50};
  std::shared_ptr<lumora::PropertyControlHolder> slot_holder_;
  std::shared_ptr<SlotPropertyHolder> image_holder_;
  std::shared_ptr<lumora::PropertySpotHolder> count_holder_;
  std::shared_ptr<lumora::PropertySpotHolder> price_holder_;
  std::shared_ptr<lumora::StringButton> sell_button_;
  std::shared_ptr<lumora::StringButton> sell_all_button_;
  std::shared_ptr<lumora::Control> tooltip_area_;
};

// Where a picture of w x h goes in a box of bw x bh: shrunk to fit keeping its proportions
// (never enlarged), centred. Returns {x, y, w, h} relative to the box.
struct FittedRect {
  int x, y, w, h;
};
FittedRect fit_picture(int w, int h, int bw, int bh);

}  // namespace green_vale
}  // namespace zorel
