#pragma once
// One plant on a ridge of a farm. It is an inventory item (bought, held in the farm's
// inventory, planted) and an object drawn on the field. Its kind is a name under
// "root/vegetations/", which gives its picture, timings, prices, products and the kinds it
// turns into when watered often enough (upgrade) or when it runs dry or is eaten (degrade).
//
// While planted it lives through the farm's frames: products grow at random intervals while a
// place is free; after a random water period it becomes thirsty (half the period gone) and,
// unwatered, dies or degrades; pests hit it. The farm applies the pending kind changes,
// removes dead plants and renews every plant at the end of the day.
#include <memory>
#include <set>
#include <string>

#include "core/math/Point2.h"
#include "core/math/Vector2.h"
#include "game/farm/ProductOnVegetation.h"
#include "game/items/InventoryItem.h"
#include "game/items/VisualObject.h"

namespace Nimb {
class Image;
class MemoryImage;
}  // namespace Nimb

namespace zorel {
namespace lumora {
class LumoraPropertyHolder;
}

namespace green_vale {

class Farm;
class Game;
class InventoryManager;
class Product;
class Ridge;

// The shared handle of a planted plant is also held by the products that fell from it.
class Vegetation : public InventoryItem, public VisualObject, public std::enable_shared_from_this<Vegetation> {
 public:
  // An empty plant; the item creator, the shop and the loader give it its kind.
  Vegetation();
  ~Vegetation() override;
  // Every field of the source; its products are shared, the configuration is bound again to
  // the copy's own fields.
  Vegetation(const Vegetation& other);
  Vegetation& operator=(const Vegetation&) = delete;

  // Version 1 record: the kind's values, the products, the timers and flags.
  void write(io::OStream& out) const override;
  // Ends by loading the configuration of the read kind: configured values replace the saved
  // ones, the countdowns, timers and flags of the record stay.
  void read(io::IStream& in) override;
  int buy_price() const override { return price_buy_; }
  int sell_price() const override { return price_sell_; }
  const char* name() const override { return name_.c_str(); }
  const char* kind() const override { return "vegetation"; }
  std::shared_ptr<lumora::AnimationSpot> create_icon() const override;
  // A new plant of the same kind; nothing else is copied.
  std::shared_ptr<InventoryItem> clone() const override;
  bool in_farm_inventory() const override { return true; }
  // True when the current farm has no free ridge to plant on.
  bool is_storage_full(Game& game) const override;

  int draw_order() override;
  void draw(Nimb::Graphics* g) override;

  // Turns the plant into the named kind, keeping its ridge.
  void set_kind(const std::string& name);
  void set_ridge(Ridge* ridge) { ridge_ = ridge; }
  Ridge* ridge() const { return ridge_; }

  // A pending kind change, taken by the farm before the update.
  bool take_upgrade(std::string& name);
  bool take_degrade(std::string& name);
  void update(float dt);
  // The day-end step: products removed, product timer, life and water renewed.
  void renew();

  // The player's left click at p; true when the plant used it.
  bool on_click(const math::Point2I& p, Ridge* ridge, Game* game);
  // 2 over a product that can be gathered, 5 where the plant can be watered, else 0.
  int click_mode(const math::Point2I& p, Ridge* ridge, InventoryManager* inventory);
  // by_player: the player's click or the "pour_all" bonus; false for the helper.
  void pour(bool by_player);
  void grow_product();
  void hit(float damage);
  // Lets a product fall to a free cell of the walk grid near start.
  void drop_product(const math::Point2I& start, const std::shared_ptr<Product>& product);

  Nimb::Image* image();
  bool is_dead() const { return dead_; }
  bool needs_water() const { return thirsty_; }
  bool is_wilting() const { return wilting_; }
  float water_time_left() const { return water_left_; }
  float water_total() const { return water_total_; }
  float life() const { return life_; }
  float life_left() const { return life_left_; }
  int exp_for_pour() const { return exp_for_pour_; }
  bool can_attack() const { return can_attack_; }
  const math::Vector2I& image_offset() const { return image_offset_; }
  int pours_left() const { return pours_left_; }
  int upgrade_pours() const { return upgrade_pours_; }
  float product_timer() const { return product_timer_; }
  void set_product_timer(float seconds) { product_timer_ = seconds; }
  // The game of the ridge's farm; null without a ridge.
  Game* game() const;
  Farm* farm() const;
  bool has_products() const { return products_.has_products(); }
  bool has_plain_product() const { return products_.has_plain_product(); }
  ProductOnVegetation& products() { return products_; }
  // The kinds this one grows into and withers back to (empty when none).
  const std::string& upgrade_to() const { return upgrade_to_; }
  const std::string& degrade_to() const { return degrade_to_; }
  // The products this kind can bear: those its places choose from and the one a growth brings.
  std::set<std::string> product_names() const;
  // The thirst tint's strength: 0 while a quarter or more of the water is left, 0.75 dry.
  float thirst_alpha() const;
  // The plant picture's top-left: ridge centre + image offset.
  math::Point2I base_point() const;

 private:
  void load_config_();
  void reset_water_();
  float next_product_delay_() const;
  float random_between_(int low, int high, float k) const;
  bool owns_branch_(Game& game) const;
  Nimb::MemoryImage* thirst_image_();

  std::string name_;
  math::Vector2I image_offset_{0, 0};
  int upgrade_pours_ = 0;
  int pours_left_ = -1;
  int reserved_int_ = 0;
  std::string upgrade_to_;
  std::string degrade_to_;
  std::string product_after_upgrade_;
  int min_product_delay_ = 0, max_product_delay_ = 0;
  int hunger_min_ = 0, hunger_max_ = 0;
  float life_ = 0;
  float life_left_ = 0;
  int exp_for_pour_ = 1;
  int price_sell_ = 0, price_buy_ = 0;
  std::string reserved_text_;
  Nimb::Image* image_ = nullptr;           // cached, not owned
  Nimb::Image* waterpot_image_ = nullptr;  // cached, not owned
  float product_timer_ = 0;
  float water_left_ = 0;
  float water_total_ = 0;
  bool dead_ = false;
  bool wilting_ = false;
  bool forced_next_product_ = true;
  Ridge* ridge_ = nullptr;  // not owned
  bool thirsty_ = false;
  bool can_attack_ = true;
  bool last_pour_flag_ = false;
  std::string pending_upgrade_;
  std::string pending_degrade_;
  ProductOnVegetation products_;
  std::shared_ptr<Nimb::MemoryImage> thirst_image_holder_;  // the stage's red picture, shared
  std::shared_ptr<lumora::LumoraPropertyHolder> properties_;
};

// The first water item of the inventory's water entry, or null.
std::shared_ptr<InventoryItem> find_water_item(InventoryManager& inventory);

}  // namespace green_vale
}  // namespace zorel
