#pragma once
// The farm shop's entry for the farm's next well: the well drawn half transparent where the
// farm would stand it, with its pail beside it. Under the pointer the well brightens and the
// pail fills. A bought well goes into the farm's inventory; while one of its name is held
// the entry shows it opaque and offers nothing more. Which well is next follows the number of
// wells installed, the location's "farm/well_object" names and the quest marks.
#include <memory>
#include <string>

#include "core/math/Point2.h"
#include "game/farm/FloatTween.h"
#include "game/farm/WellItem.h"
#include "game/shop/PriceShopItem.h"

namespace Nimb {
class Image;
class MemoryImage;
}  // namespace Nimb

namespace zorel {
namespace green_vale {

class ChangeCapacityObject;

class WellShopItem : public PriceShopItem {
 public:
  explicit WellShopItem(Game* game);
  ~WellShopItem() override;

  bool update(float dt) override;
  void draw(Nimb::Graphics& g) override;
  // Takes the price and adds the well to the farm's inventory; nothing while one is held or
  // when the money does not reach the price.
  void buy() override;
  void refresh() override;
  void create_controls(lumora::Control& shop_control) override;
  bool is_visible(Game& game) override;
  const std::wstring& name() const override { return item_name_; }
  int price() const override { return well_price_; }
  Nimb::Image* image() const override;
  const std::wstring& description() const override { return description_; }
  bool is_unavailable() const override { return owned_; }
  // Only opaque pixels of the well or of the pail's picture.
  bool hit_test(const math::Point2I& point) override;
  std::shared_ptr<ShopItem> clone() const override;
  int cursor_mode() const override { return owned_ ? 1 : 7; }
  void on_activate() override;
  void on_deactivate() override;

  // The mark of the next well is held, there is a farm and it takes wells.
  bool can_buy_next() const;
  // The well and the full pail drawn together, for the buy pop-up.
  void make_picture();

  const std::string& well_name() const { return well_name_; }
  const std::string& pail_name() const { return pail_name_; }
  bool is_owned() const { return owned_; }
  bool fell_back() const { return fell_back_; }
  float fade() const { return fade_.get_value(); }
  float pail_fill() const { return pail_fill_.get_value(); }
  const math::Point2I& well_position() const { return well_position_; }
  const math::Point2I& pail_position() const { return pail_position_; }

 private:
  void draw_pail_(Nimb::Graphics& g, float alpha);

  WellItem well_item_;
  Nimb::Image* well_image_ = nullptr;
  math::Point2I well_position_{0, 0};
  math::Point2I pail_position_{0, 0};
  FloatTween fade_{1.0f};
  FloatTween pail_fill_{0.0f};
  int well_price_ = 0;
  bool owned_ = false;
  bool refresh_pending_ = false;
  // The wanted level's names were missing: the previous level's stand in and nothing is sold.
  bool fell_back_ = false;
  std::string well_name_;
  std::string pail_name_;
  std::wstring description_;
  std::wstring item_name_;
  std::unique_ptr<Nimb::MemoryImage> item_image_;
  std::unique_ptr<ChangeCapacityObject> pail_;
  std::unique_ptr<Nimb::MemoryImage> well_mask_;
  std::unique_ptr<Nimb::MemoryImage> pail_mask_;
  lumora::Control* shop_control_ = nullptr;
};

}  // namespace green_vale
}  // namespace zorel
