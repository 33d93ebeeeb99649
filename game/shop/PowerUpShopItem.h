#pragma once
// The farm shop's entry for the next level of a power-up: a translucent preview of that
// level's picture where the power-up stands, brighter while the pointer is over it, sold one
// level at a time. A level is offered only while the game holds its mark
// ("shop_<kind>_<level>"). The altar, the Neptune statue, the horn and the clock each have an
// entry class naming their kind; the owl has its own.
#include <memory>
#include <string>

#include "game/farm/FloatTween.h"
#include "game/shop/PriceShopItem.h"

namespace Nimb {
class MemoryImage;
}

namespace zorel {
namespace lumora {
class AnimationSpot;
}

namespace green_vale {

class InventoryItem;
class Owl;
class PowerUpObject;

// What the entry asks of the power-up it sells: the owl and the other four answer alike.
class PowerUpOffer {
 public:
  virtual ~PowerUpOffer() = default;
  virtual int level() const = 0;
  virtual bool can_upgrade() const = 0;
  virtual int price() const = 0;
  virtual std::shared_ptr<lumora::AnimationSpot> make_stand_animation(int level) const = 0;
};

class PowerUpShopItem : public PriceShopItem {
 public:
  PowerUpShopItem(Game* game, const std::string& kind_word);
  ~PowerUpShopItem() override;

  bool update(float dt) override;
  void draw(Nimb::Graphics& g) override;
  // Takes the price and adds one level through the farm's inventory; nothing when the money
  // does not reach the price or no level is offered.
  void buy() override;
  void refresh() override;
  void create_controls(lumora::Control& shop_control) override;
  bool is_visible(Game& game) override;
  const std::wstring& name() const override { return title_; }
  int price() const override;
  Nimb::Image* image() const override;
  const std::wstring& description() const override { return description_text_; }
  bool is_unavailable() const override { return bought_ || !can_buy_next(); }
  bool hit_test(const math::Point2I& p) override;
  int cursor_mode() const override { return is_unavailable() ? 1 : 7; }
  void on_activate() override;
  void on_deactivate() override;

  // The next level is configured and its mark is held.
  bool can_buy_next() const;
  const std::string& kind_word() const { return kind_name(); }
  float fade() const { return fade_.get_value(); }
  bool is_bought() const { return bought_; }
  bool refresh_pending() const { return refresh_pending_; }
  const std::shared_ptr<lumora::AnimationSpot>& preview() const { return preview_; }
  int rect_x() const { return x_; }
  int rect_y() const { return y_; }

 protected:
  // The power-up sold, on the game's current farm; null without one.
  virtual std::unique_ptr<PowerUpOffer> offer() const = 0;
  virtual std::shared_ptr<InventoryItem> create_item() const = 0;
  // "root/shop/<location>/<kind>".
  std::string kind_node() const;
  // The texts of level n: the owl says "owl_level" + n, the others their word + n.
  virtual std::string text_key(int n) const { return kind_word() + std::to_string(n); }
  void render_icon_();

 private:
  std::wstring title_;
  std::wstring description_text_;
  std::unique_ptr<Nimb::MemoryImage> picture_;
  FloatTween fade_{1.0f};
  bool bought_ = false;
  std::shared_ptr<lumora::AnimationSpot> preview_;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  bool refresh_pending_ = false;
};

#define GV_POWER_UP_SHOP_ITEM(Class, word)                                         \
  class Class : public PowerUpShopItem {                                          \
   public:                                                                        \
    explicit Class(Game* game) : PowerUpShopItem(game, word) {}                   \
    std::shared_ptr<ShopItem> clone() const override {                            \
      return std::make_shared<Class>(game());                                     \
    }                                                                             \
                                                                                  \
   protected:                                                                     \
    std::unique_ptr<PowerUpOffer> offer() const override;                         \
    std::shared_ptr<InventoryItem> create_item() const override;                  \
  };
GV_POWER_UP_SHOP_ITEM(AltarShopItem, "altar")
GV_POWER_UP_SHOP_ITEM(NeptunShopItem, "neptun")
GV_POWER_UP_SHOP_ITEM(HornShopItem, "horn")
GV_POWER_UP_SHOP_ITEM(ClockShopItem, "clock")
#undef GV_POWER_UP_SHOP_ITEM

class OwlShopItem : public PowerUpShopItem {
 public:
  explicit OwlShopItem(Game* game) : PowerUpShopItem(game, "owl") {}
  std::shared_ptr<ShopItem> clone() const override { return std::make_shared<OwlShopItem>(game()); }

 protected:
  std::unique_ptr<PowerUpOffer> offer() const override;
  std::shared_ptr<InventoryItem> create_item() const override;
  std::string text_key(int n) const override { return "owl_level" + std::to_string(n); }
};

}  // namespace green_vale
}  // namespace zorel
