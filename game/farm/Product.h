#pragma once
// A product as an item: everything that grows on a plant and can be picked, named by its
// kind. Its price, experience, bonuses and the way it sits on its plant come from the kind's
// configuration under "root/products/<kind>"; the run-time flags and positions belong to the
// one product and are saved with it.
#include <memory>
#include <string>
#include <vector>

#include "core/math/Point2.h"
#include "game/items/InventoryItem.h"

namespace Nimb {
class Image;
}

namespace zorel {
namespace lumora {
class LumoraPropertyHolder;
}

namespace green_vale {

class Product : public InventoryItem {
 public:
  Product();
  ~Product() override;
  // The configuration is bound to this object's fields: a copy takes the source's fields and
  // binds the configuration again, to its own.
  Product(const Product& other);
  Product& operator=(const Product&) = delete;

  // Record version 2.
  void write(io::OStream& out) const override;
  void read(io::IStream& in) override;
  int buy_price() const override { return price_; }
  int sell_price() const override { return price_; }
  const char* name() const override { return name_.c_str(); }
  const char* kind() const override { return "product"; }
  std::shared_ptr<lumora::AnimationSpot> create_icon() const override;
  // A new product of the same kind, configured afresh; no run-time state is copied.
  std::shared_ptr<InventoryItem> clone() const override;
  bool in_farm_inventory() const override { return true; }
  // True without a current farm, when its inventory has no "product" group, or when that
  // group holds the barn's capacity.
  bool is_storage_full(Game& game) const override;

  // Clears, then takes the kind's configuration.
  void set_name(const std::string& name);
  void clear();
  void load_config();

  // The kind's picture, cached by kind; null when the skin has none.
  static Nimb::Image* image(const std::string& name);
  // Where the kind's picture sits relative to its node ("offset" of the kind's own node).
  static math::Point2I placement_offset(const std::string& name);
  static math::Point2I node(const std::string& name) { return placement_offset(name); }
  // The pick radius ("radius", 25 by default).
  static int info(const std::string& name);
  static int radius(const std::string& name) { return info(name); }

  int price() const { return price_; }
  int exp() const { return exp_; }
  const std::vector<std::string>& bonuses() const { return bonuses_; }
  bool is_shooting() const { return shooting_; }
  float orientation_min() const { return orientation_min_; }
  float orientation_max() const { return orientation_max_; }
  float orientation_to_zero() const { return orientation_to_zero_; }
  int sort_index() const { return sort_index_; }

  // Gathered, or "taken": a gathered product is no longer a target.
  void set_gathered(bool gathered) { gathered_ = gathered; }
  bool is_gathered() const { return gathered_; }
  void set_targeted(bool targeted) { gathered_ = targeted; }
  bool is_targeted() const { return gathered_; }
  // The product's point on the field; setting it marks the product placed.
  void set_position(const math::Point2I& point);
  math::Point2I position() const { return position_; }
  void set_offset(const math::Point2I& point) { set_position(point); }
  math::Point2I offset() const { return position_; }
  bool is_placed() const { return placed_; }
  void set_bouquet_position(const math::Point2I& position) { bouquet_position_ = position; }
  math::Point2I bouquet_position() const { return bouquet_position_; }

 private:
  math::Point2I bouquet_position_{0, 0};
  std::string name_;
  int price_ = 0;
  int exp_ = 1;
  std::vector<std::string> bonuses_;
  bool shooting_ = false;
  bool gathered_ = false;
  bool placed_ = false;
  math::Point2I position_{0, 0};
  float orientation_min_ = 0.0f;
  float orientation_max_ = 0.0f;
  float orientation_to_zero_ = 0.0f;
  int sort_index_ = 0;
  std::shared_ptr<lumora::LumoraPropertyHolder> holder_;
};

}  // namespace green_vale
}  // namespace zorel
