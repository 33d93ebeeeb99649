#pragma once
// A farm's bouquet order: the flowers a customer wants (three to five), the slot the player
// fills for each of them, the order's point on the bouquets screen and its price. The farm
// fills and pays its orders; the bouquets screen draws them and fills their slots.
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/skins/Skin.h"
#include "core/math/Point2.h"
#include "game/farm/BouquetItem.h"

namespace Nimb {
class Graphics;
}

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io

namespace green_vale {

class FarmBouquets {
 public:
  FarmBouquets();

  // Version 1: the wanted flowers, position, extent, price, laid-out flag and slots. A
  // version-0 order (position, price and the wanted products) is read with empty slots.
  void write(io::OStream& out) const;
  // Lays the order out again afterwards, so its price follows today's configuration.
  void read(io::IStream& in);

  // Appends a wanted flower and an empty slot for it.
  void add_item(std::shared_ptr<BouquetItem> item);
  int item_count() const;
  // The wanted flower of a slot; empty past the slots.
  std::shared_ptr<BouquetItem> item(int slot) const;
  // The flower placed into a slot; empty when none is or past the slots.
  std::shared_ptr<BouquetItem> placed(int slot) const;
  void set_slot(std::shared_ptr<BouquetItem> flower, int slot);
  void clear_item(int slot);
  // Every slot holds a flower (an order without slots too).
  bool is_complete() const;

  void set_position(const math::Point2I& position) { position_ = position; }
  math::Point2I position() const { return position_; }
  math::Point2I extent() const { return extent_; }
  int price() const { return price_; }
  // Where the flower of a slot is centred: the order's point plus the wanted flower's place.
  math::Point2I slot_position(int slot) const;
  math::Point2I wrapper_offset() const { return offset_; }
  Nimb::Image* wrapper_image() const;

  // Places the wanted flowers on the points of the order's size, and computes the extent, the
  // price and the wrapper from "root/bouquets/size_<n>".
  void recompute();
  // The wrapper (four and five flowers only) and the wanted flowers as faint outlines.
  void draw(Nimb::Graphics* g) const;

 private:
  std::vector<std::shared_ptr<BouquetItem>> items_;
  std::vector<std::shared_ptr<BouquetItem>> placed_;
  math::Point2I position_{0, 0};
  math::Point2I extent_{0, 0};
  int price_ = 0;
  bool laid_out_ = false;
  lumora::SharedImage wrapper_image_;
  math::Point2I offset_{0, 0};
  std::string image_path_;
};

}  // namespace green_vale
}  // namespace zorel
