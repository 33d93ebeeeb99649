#pragma once
// The content of the pop-up that asks the player to confirm a purchase: the item's picture,
// name, price and description, a buy and a cancel button underneath. It only shows and
// reports: the opener decides, by installing a buy action or not, whether buying is possible.
// Escape runs the cancel action, Enter the buy action while the buy button is enabled.
#include <functional>
#include <memory>
#include <string>

#include "core/lumora/gui/Control.h"
#include "core/lumora/gui/StringPushButton.h"
#include "core/lumora/gui/TextSpot.h"

namespace Nimb {
class Font;
class Image;
}  // namespace Nimb

namespace zorel {
namespace green_vale {

// The skin prefix of the shop's confirmation pop-ups.
extern const char* const buy_shop_item_screen_path;  // "root/buy_shop_item_screen/"

// The picture's size inside a box: a picture taller than wide is first limited by the box
// width, then any picture by the box height (integer arithmetic, products first).
math::Dimensions2I fit_buy_picture(int width, int height, int box_width, int box_height);

class BuyShopItemControl : public lumora::Control {
 public:
  BuyShopItemControl(Nimb::Image* image, const std::wstring& name, const std::wstring& price_text,
                     const std::wstring& description);
  ~BuyShopItemControl() override;

  // Shows and enables the buy button with the action.
  void set_on_buy(std::function<void()> action);
  void set_on_cancel(std::function<void()> action);
  void set_buy_label(const std::wstring& label);

  lumora::EventAcceptResult accept_event(lumora::events::Event& event) override;
  lumora::EventProcessResult process_event(lumora::events::Event& event) override;
  void on_draw(Nimb::Graphics* g) override;

  lumora::StringPushButton& buy_button() { return *buy_button_; }
  lumora::StringPushButton& cancel_button() { return *cancel_button_; }
  const lumora::TextSpot& description_spot() const { return description_; }
  math::Point2I name_position() const { return name_position_; }
  math::Point2I price_position() const { return price_position_; }

 private:
  Nimb::Image* image_;
  math::Point2I image_position_;
  math::Dimensions2I image_dimensions_;
  Nimb::Font* name_font_;
  std::wstring name_;
  math::Point2I name_position_;
  Nimb::Font* price_font_;
  std::wstring price_text_;
  math::Point2I price_position_;
  lumora::TextSpot description_;
  std::unique_ptr<lumora::StringPushButton> buy_button_;
  std::unique_ptr<lumora::StringPushButton> cancel_button_;
  std::function<void()> on_cancel_;
  std::function<void()> on_buy_;
};

}  // namespace green_vale
}  // namespace zorel
