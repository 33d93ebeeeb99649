// The saved form of a farm's bouquet order, written inside the farm's record.
#include "core/io/RefsIo.h"
#include "game/farm/Product.h"
#include "game/state/SavedContainers.h"
#include "game/farm/FarmBouquets.h"

namespace zorel {
namespace green_vale {

namespace {

constexpr int32_t record_version = 1;

void write_flowers(io::OStream& out, const std::vector<std::shared_ptr<BouquetItem>>& flowers) {
  io::write_int32(out, static_cast<int32_t>(flowers.size()));
  for (const std::shared_ptr<BouquetItem>& flower : flowers) {
    if (!out.good()) break;
    io::write_ref(out, flower);
  }
}

// Reads exactly the stored count, stopping at the first failure; an empty reference is an
// empty slot.
void read_flowers(io::IStream& in, std::vector<std::shared_ptr<BouquetItem>>& flowers) {
  flowers.clear();
  const int32_t count = io::read_container_count(in, io::ref_record_bytes);
  for (int32_t i = 0; i < count; ++i) {
    std::shared_ptr<BouquetItem> flower;
    io::read_ref(in, flower);
    if (in.failed()) break;
    flowers.push_back(std::move(flower));
  }
}

}  // namespace

void FarmBouquets::write(io::OStream& out) const {
  io::write_int32(out, record_version);
  write_flowers(out, items_);
  io::write_int32(out, position_.x());
  io::write_int32(out, position_.y());
  io::write_int32(out, extent_.x());
  io::write_int32(out, extent_.y());
  io::write_int32(out, price_);
  io::write_bool(out, laid_out_);
  write_flowers(out, placed_);
}

void FarmBouquets::read(io::IStream& in) {
  int32_t version = 0, x = 0, y = 0, ex = 0, ey = 0, price = 0;
  io::read_int32(in, version);
  if (in.failed()) return;
  if (version > record_version || version < 0) {
    in.fail_damaged_("A bouquet order of an unknown version.");
    return;
  }
  items_.clear();
  placed_.clear();
  if (version == 0) {
    // The first form kept the place, the price and the wanted products, and no slots.
    io::read_int32(in, x);
    io::read_int32(in, y);
    io::read_int32(in, price);
    const int32_t count = io::read_container_count(in, io::ref_record_bytes);
    for (int32_t i = 0; i < count; ++i) {
      std::shared_ptr<Product> product;
      io::read_ref(in, product);
      if (in.failed()) break;
      items_.push_back(std::make_shared<ProductBouquetItem>(product));
    }
  } else {
    read_flowers(in, items_);
    io::read_int32(in, x);
    io::read_int32(in, y);
    io::read_int32(in, ex);
    io::read_int32(in, ey);
    io::read_int32(in, price);
    io::read_bool(in, laid_out_);
    read_flowers(in, placed_);
  }
  position_ = math::Point2I(x, y);
  extent_ = math::Point2I(ex, ey);
  price_ = price;
  // One slot per wanted flower, whatever the record held.
  placed_.resize(items_.size());
  if (!in.failed()) recompute();
}

}  // namespace green_vale
}  // namespace zorel
