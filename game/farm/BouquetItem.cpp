/*
 * Lets a flower on the bouquets screen act for the product it holds: pictures, radius, price,
 * removal and return to the inventory all go through that product. The table position is copied
 * from the product on construction and goes back only through store_position. A flower made by the
 * default constructor has no product until read fills it in, so every method that uses the product
 * checks for it first.
 */
#include "game/farm/BouquetItem.h"

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/io/RefsIo.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/MemoryImage.h"
#include "game/farm/Product.h"
#include "game/state/Game.h"

namespace zorel {
namespace green_vale {

namespace {

// Without a skin the result is an empty image, which callers see as a null picture.
lumora::SharedImage skin_image(const std::string& path) {
  lumora::Skin* skin = lumora::skin();
  return skin ? skin->shared_image(path) : lumora::SharedImage();
}

}  // namespace

BouquetItem::~BouquetItem() = default;

void BouquetItem::write(io::OStream& out) const {
  io::write_int32(out, 0);
  io::write_int32(out, position_.x());
  io::write_int32(out, position_.y());
}

void BouquetItem::read(io::IStream& in) {
  int32_t version = 0, x = 0, y = 0;
  io::read_int32(in, version);  // every version holds the same
  io::read_int32(in, x);
  io::read_int32(in, y);
  position_ = math::Point2I(x, y);
}

ProductBouquetItem::ProductBouquetItem() = default;

ProductBouquetItem::ProductBouquetItem(std::shared_ptr<Product> product) : product_(std::move(product)) {
  // The argument has been moved from by now, so only the member may be used here.
  if (product_) set_position(product_->bouquet_position());
}

ProductBouquetItem::~ProductBouquetItem() = default;

// The records nest: this version, then the base record with its own version and x and y, then the
// product reference. read has to take them in the same order.
void ProductBouquetItem::write(io::OStream& out) const {
  io::write_int32(out, 0);
  BouquetItem::write(out);
  io::write_ref(out, product_);
}

// The position comes from the saved record, not from the product's remembered place as in the
// constructor.
void ProductBouquetItem::read(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  BouquetItem::read(in);
  io::read_ref(in, product_);
}

// Looked up on first use and then kept. A failed lookup stays null and is tried again on the next
// call, as with the two pictures below.
Nimb::Image* ProductBouquetItem::image() {
  if (!image_ && product_) image_ = Product::image(product_->name());
  return image_;
}

Nimb::Image* ProductBouquetItem::shadow_image() {
  // A product named "rose" would use "data/products/rose_shadow".
  if (!shadow_image_ && product_) shadow_image_ = skin_image(std::string("data/products/") + product_->name() + "_shadow");
  return shadow_image_.get();
}

Nimb::Image* ProductBouquetItem::bouquet_image() {
  if (!bouquet_image_ && product_) bouquet_image_ = skin_image(std::string("data/bouquet_products/") + product_->name());
  return bouquet_image_.get();
}

int ProductBouquetItem::radius() { return product_ ? Product::radius(product_->name()) : 25; }

// Flowers match by product name, so two separate products of one name are the same kind. A flower
// without a product matches nothing, not even itself.
bool ProductBouquetItem::same_kind(const BouquetItem& other) const {
  const auto* flower = dynamic_cast<const ProductBouquetItem*>(&other);
  if (!flower || !flower->product_ || !product_) return false;
  return std::string(flower->product_->name()) == product_->name();
}

int ProductBouquetItem::price() { return product_ ? product_->sell_price() : 0; }

void ProductBouquetItem::mark_removed() {
  if (product_) product_->mark_removed();
}

void ProductBouquetItem::return_to_inventory(Game& game) {
  if (product_) game.add_item(product_);
}

// set_position moves only the flower; until this is called, the product still remembers the old
// place.
void ProductBouquetItem::store_position() {
  if (product_) product_->set_bouquet_position(position());
}

}  // namespace green_vale
}  // namespace zorel
