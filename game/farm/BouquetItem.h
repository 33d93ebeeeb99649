#pragma once
// A flower of the bouquets screen: lying on the table, held by the player, sitting in a slot of
// an order, or standing in an order for the flower that is wanted there. Every flower stands
// for a product of the farm's inventory; the flower's table position is remembered by its
// product so that it reappears where the player left it.
#include <memory>

#include "core/io/Object.h"
#include "core/lumora/skins/Skin.h"
#include "core/math/Point2.h"

namespace Nimb {
class Image;
}

namespace zorel {
namespace green_vale {

class Game;
class Product;

class BouquetItem : public io::Object {
 public:
  ~BouquetItem() override;

  // int32 0, then the position.
  void write(io::OStream& out) const override;
  void read(io::IStream& in) override;

  virtual Nimb::Image* image() = 0;
  virtual Nimb::Image* shadow_image() = 0;
  virtual Nimb::Image* bouquet_image() = 0;
  virtual int radius() = 0;
  virtual bool same_kind(const BouquetItem& other) const = 0;
  virtual int price() = 0;
  virtual void mark_removed() = 0;
  virtual void use_in_bouquet() = 0;
  virtual void return_to_inventory(Game& game) = 0;
  virtual void store_position() {}

  // The screen point the flower is centred on; for a wanted flower, relative to its order.
  math::Point2I position() const { return position_; }
  void set_position(const math::Point2I& position) { position_ = position; }
  // Not saved: 1.25 while held, 1 at rest.
  float scale() const { return scale_; }
  void set_scale(float scale) { scale_ = scale; }

 private:
  math::Point2I position_{0, 0};
  float scale_ = 1.0f;
};

class ProductBouquetItem : public BouquetItem {
 public:
  // Made by the object streams before a saved flower is read.
  ProductBouquetItem();
  // Takes the product's place on the table.
  explicit ProductBouquetItem(std::shared_ptr<Product> product);
  ~ProductBouquetItem() override;

  // int32 0, the flower's own record, then the product as a shared reference.
  void write(io::OStream& out) const override;
  void read(io::IStream& in) override;

  Nimb::Image* image() override;
  Nimb::Image* shadow_image() override;
  Nimb::Image* bouquet_image() override;
  int radius() override;
  bool same_kind(const BouquetItem& other) const override;
  int price() override;
  void mark_removed() override;
  void use_in_bouquet() override { mark_removed(); }
  void return_to_inventory(Game& game) override;
  void store_position() override;

  std::shared_ptr<Product> product() const { return product_; }

 private:
  std::shared_ptr<Product> product_;
  Nimb::Image* image_ = nullptr;
  lumora::SharedImage shadow_image_;
  lumora::SharedImage bouquet_image_;
};

}  // namespace green_vale
}  // namespace zorel
