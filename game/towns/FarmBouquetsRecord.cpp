// The saved form of a farm's bouquet order, as the farm record holds it until the bouquets
// screen brings its own: version 0, the place, the price and the wanted flowers, each as a
// shared reference to its product. The flowers placed for an order are not kept.
#include "core/io/RefsIo.h"
#include "game/items/Product.h"
#include "game/session/SavedContainers.h"
#include "game/towns/TownServices.h"

namespace zorel {
namespace green_vale {

void FarmBouquets::write(io::OStream& out) const {
  io::write_int32(out, 0);
  io::write_int32(out, position_.x());
  io::write_int32(out, position_.y());
  io::write_int32(out, price_);
  io::write_int32(out, static_cast<int32_t>(items_.size()));
  for (const std::shared_ptr<ProductBouquetItem>& item : items_)
    io::write_ref(out, item ? item->product() : std::shared_ptr<Product>());
}

void FarmBouquets::read(io::IStream& in) {
  int32_t version = 0, x = 0, y = 0, price = 0;
  io::read_int32(in, version);
  io::read_int32(in, x);
  io::read_int32(in, y);
  io::read_int32(in, price);
  items_.clear();
  placed_.clear();
  const int32_t count = io::read_container_count(in, io::ref_record_bytes);
  for (int32_t i = 0; i < count && in.good(); ++i) {
    std::shared_ptr<Product> product;
    io::read_ref(in, product);
    if (!in.good()) break;
    add_item(std::make_shared<ProductBouquetItem>(product));
  }
  position_ = math::Point2I(x, y);
  price_ = price;
}

}  // namespace green_vale
}  // namespace zorel
