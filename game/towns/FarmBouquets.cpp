// A farm's bouquet order as the farm fills and pays it: the wanted flowers, the flowers
// placed for them, the order's place on the bouquets screen and its price. Drawing, the
// composing area and the saved form belong to the bouquets screen.
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "game/farm/CommonParam.h"
#include "game/items/Product.h"
#include "game/towns/TownServices.h"

namespace zorel {
namespace green_vale {

BouquetItem::~BouquetItem() = default;

ProductBouquetItem::ProductBouquetItem() = default;

ProductBouquetItem::ProductBouquetItem(std::shared_ptr<Product> product) : product_(std::move(product)) {}

std::shared_ptr<Product> ProductBouquetItem::product() const { return product_; }

FarmBouquets::FarmBouquets() = default;

void FarmBouquets::add_item(std::shared_ptr<ProductBouquetItem> item) {
  items_.push_back(std::move(item));
  placed_.emplace_back();
}

int FarmBouquets::item_count() const { return static_cast<int>(items_.size()); }

void FarmBouquets::clear_item(int slot) {
  if (slot >= 0 && slot < item_count()) placed_[static_cast<size_t>(slot)].reset();
}

void FarmBouquets::set_position(const math::Point2I& position) { position_ = position; }

math::Point2I FarmBouquets::position() const { return position_; }

void FarmBouquets::recompute() {
  // The common factor times the flowers' sell prices times the factor of the size.
  int sum = 0;
  for (const std::shared_ptr<ProductBouquetItem>& item : items_)
    if (item && item->product()) sum += item->product()->sell_price();
  lumora::LumoraPropertyHolder size("root/bouquets/size_" + std::to_string(items_.size()), true);
  const float size_k = size.get_float("price_k", 1.0f);
  price_ = static_cast<int>(CommonParam::instance().get_bouquet_price_k() * static_cast<float>(sum) * size_k + 0.5f);
}

int FarmBouquets::price() const { return price_; }

std::shared_ptr<ProductBouquetItem> FarmBouquets::item(int slot) const {
  return slot >= 0 && slot < item_count() ? items_[static_cast<size_t>(slot)] : nullptr;
}

std::shared_ptr<BouquetItem> FarmBouquets::placed(int slot) const {
  return slot >= 0 && slot < item_count() ? placed_[static_cast<size_t>(slot)] : nullptr;
}

}  // namespace green_vale
}  // namespace zorel
