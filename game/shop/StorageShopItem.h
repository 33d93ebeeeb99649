#pragma once
// What the farm shop's storage entries, the product crates and the water barrels, share: the
// game they sell into, the entry's name and description from the language's texts, the price
// of the next storage level, and the storage's pictures, whose offered one is the entry's
// image. The offer rests faded, brightens and fills under the pointer (rest to full in 0.1 s,
// back in 0.5 s) and is sold through a buy panel beside it; each entry adds a second panel of
// its own. Neither entry is ever unavailable: a full storage offers no next level instead.
#include <functional>
#include <memory>
#include <string>

#include "game/farm/FloatTween.h"
#include "game/shop/ShopItem.h"
#include "game/shop/StorageOffer.h"

namespace zorel {
namespace lumora {
class PropertyControlHolder;
class StringButton;
}  // namespace lumora

namespace green_vale {

class ControlsHolder;
class Farm;
class LevelStorage;
class StorageBuyPanel;

// A click-object panel of the shop with one button: bound to its configured place, its
// background a "shop" picture, fitted to it and its size written back; taken off the shop
// with its owner.
struct ShopButtonPanel {
  ~ShopButtonPanel();
  // Built once, as a child of the parent, at path with the button at path + "/button";
  // background_key names the picture's property, label the button text's skin path.
  void build(lumora::Control& parent, const std::string& path, const char* background_key, const std::string& label,
             std::function<void()> on_click, bool lay_out_label);
  void set_background(const char* background_key);

  std::shared_ptr<lumora::PropertyControlHolder> properties;
  std::shared_ptr<ControlsHolder> panel;
  std::shared_ptr<lumora::StringButton> button;
};

class StorageShopItem : public ShopItem {
 public:
  // What tells one storage's entry from the other's.
  struct Kind {
    const char* key;      // "box": its texts, "buy_box" panel, "shop_box" mark and tutorial
    const char* storage;  // "product_storage": its folder of click-object buttons
    LevelStorage& (*storage_of)(Farm& farm);
    const char* buy_sound;    // played on a purchase
    float rest;               // the offer's opacity at rest
    bool keeps_last_picture;  // the entry's image stays when nothing more is offered
    bool offer_stops_fade;    // a new offer stops a fade still running, rather than setting its value
  };

  ~StorageShopItem() override;

  bool update(float dt) override;
  void draw(Nimb::Graphics& g) override;
  void on_hover(const math::Point2I& point) override;
  void buy() override;
  void refresh() override;
  bool hit_test(const math::Point2I& point) override;
  void on_deactivate() override;

  const std::wstring& name() const override { return item_name_; }
  int price() const override { return level_price_; }
  Nimb::Image* image() const override;
  const std::wstring& description() const override { return description_; }
  bool is_unavailable() const override { return false; }

  const StorageOffer& pictures() const { return pictures_; }
  // The offer's opacity: its rest value, 1 under the pointer.
  float fade() const { return fade_.get_value(); }
  bool is_offer_hovered() const { return offer_hovered_; }
  // The bought level under the pointer that answers a click, or null.
  ChangeCapacityObject* hovered_level() const { return hovered_level_; }
  // The panel that sells the next level (null before the first showing).
  ControlsHolder* buy_panel() const;

 protected:
  StorageShopItem(Game* game, const Kind& kind);

  // The storage of the current farm; null without one.
  LevelStorage* storage_() const;
  // The bought level under the point that reacts to the pointer, or null.
  virtual ChangeCapacityObject* level_at_(const math::Point2I& point) const = 0;
  // Every update: the entry's own panel follows the game, once it exists.
  virtual void follow_own_panel_() = 0;
  // The money changed: the panels' backgrounds say whether it covers their prices.
  virtual void on_money_changed_(int money);
  // The buy panel at the offer with its price, or hidden when nothing is offered.
  void show_buy_panel_(lumora::Control& parent);

  Game* game_;  // not owned
  std::wstring item_name_;
  std::wstring description_;
  int level_price_ = 0;
  StorageOffer pictures_;
  ChangeCapacityObject* hovered_level_ = nullptr;  // one of the pictures' levels
  bool offer_hovered_ = false;
  bool refresh_pending_ = false;  // a purchase: rebuilt on the next update
  FloatTween fade_{1.0f};
  lumora::Control* shop_control_ = nullptr;  // given to create_controls
  bool buy_clicked_ = false;                 // while the buy panel's click runs
  std::unique_ptr<StorageBuyPanel> buy_panel_;
  int last_money_;  // the money when the offer was last checked

 private:
  // The offer brightens toward 1 (up) or fades back to rest from where it stands.
  void start_fade_(bool up);

  const Kind& kind_;
};

}  // namespace green_vale
}  // namespace zorel
