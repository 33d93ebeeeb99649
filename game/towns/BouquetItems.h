#pragma once
// The play area of the bouquets screen: the loose flowers on the table, the flower the player
// holds, and the moves of flowers into and out of the slots of the farm's orders. A flower
// put into a slot takes its product out of the inventory; taken out again, the product comes
// back, so the inventory always holds exactly the products that sit in no order. It knows
// nothing of input: the screen's input handler calls it.
#include <list>
#include <memory>

#include "core/math/Point2.h"

namespace Nimb {
class Graphics;
}

namespace zorel {
namespace green_vale {

class BouquetItem;
class FarmBouquets;
class Game;
class Product;

class BouquetItems {
 public:
  using Flowers = std::list<std::shared_ptr<BouquetItem>>;

  // The points a loose flower's centre may take: flowers may be put down inside it, and new
  // flowers are spread over it. It is the table's top in both backgrounds (x 318 to 617, y 282
  // to 499) less half a product picture (32 x 32) on every side, so a flower never hangs over
  // the table's edge or onto its caption above.
  static constexpr int table_x = 334, table_y = 298, table_width = 266, table_height = 184;
  // A held flower closer than this to its slot snaps to it and grows to its own size.
  static constexpr int snap_distance = 30;

  explicit BouquetItems(Game* game);

  // Puts a flower on the table; one that never lay there gets a free point, which its
  // product remembers.
  void add(std::shared_ptr<BouquetItem> flower);
  // Takes the first loose flower of that product off the table (a sold product).
  void remove_product(const std::shared_ptr<Product>& product);
  // Picks up the flower under the point, from the table first, then from the slots.
  bool take_at(const math::Point2I& point);
  // Picks up a given loose flower (the automatic filling).
  bool take(const std::shared_ptr<BouquetItem>& flower);
  void move_to(const math::Point2I& point);
  void set_target(BouquetItem* wanted, const math::Point2I& point);
  void snap(FarmBouquets* order, int slot);
  bool is_snapped() const { return snapped_order_ != nullptr; }
  const std::shared_ptr<BouquetItem>& dragged() const { return dragged_; }
  // Puts the held flower down; the order this made complete, else null.
  FarmBouquets* drop();
  void set_tutorial_flower(BouquetItem* flower) { tutorial_flower_ = flower; }
  BouquetItem* tutorial_flower() const { return tutorial_flower_; }
  const Flowers& flowers() const { return flowers_; }
  void draw(Nimb::Graphics* g);

 private:
  math::Point2I free_point_() const;
  void to_end_(const std::shared_ptr<BouquetItem>& flower);
  void put_into_slot_(FarmBouquets& order, int slot, const std::shared_ptr<BouquetItem>& flower);
  int take_out_of_order_(FarmBouquets& order, const std::shared_ptr<BouquetItem>& flower);
  bool may_take_(const BouquetItem* flower) const;

  Game* game_;  // not owned
  Flowers flowers_;
  math::Point2I target_point_{0, 0};
  BouquetItem* target_ = nullptr;
  FarmBouquets* snapped_order_ = nullptr;
  int snapped_slot_ = -1;
  std::shared_ptr<BouquetItem> dragged_;
  FarmBouquets* source_order_ = nullptr;
  math::Point2I origin_{0, 0};
  BouquetItem* tutorial_flower_ = nullptr;
};

// The whole-pixel distance between two points (the square root truncated).
int flower_distance(const math::Point2I& a, const math::Point2I& b);

}  // namespace green_vale
}  // namespace zorel
