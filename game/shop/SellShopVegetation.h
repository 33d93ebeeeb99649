#pragma once
// The content of the pop-up in which the player confirms selling the plant of a ridge: its
// picture, name and sale price, a sell and a cancel button. Escape cancels, Enter sells while
// the sell button is enabled.
#include <functional>
#include <memory>
#include <string>

#include "core/lumora/gui/Control.h"
#include "core/lumora/gui/StringPushButton.h"

namespace Nimb {
class Font;
class Image;
}  // namespace Nimb

namespace zorel {
namespace green_vale {

class SellShopVegetation : public lumora::Control {
 public:
  SellShopVegetation(Nimb::Image* image, const std::wstring& name, const std::wstring& price_text);
  ~SellShopVegetation() override;

  void set_on_sell(std::function<void()> action);
  void set_on_cancel(std::function<void()> action);

  lumora::EventAcceptResult accept_event(lumora::events::Event& event) override;
  lumora::EventProcessResult process_event(lumora::events::Event& event) override;
  void on_draw(Nimb::Graphics* g) override;

  lumora::StringPushButton& sell_button() { return *sell_button_; }
  lumora::StringPushButton& cancel_button() { return *cancel_button_; }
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
  std::unique_ptr<lumora::StringPushButton> sell_button_;
  std::unique_ptr<lumora::StringPushButton> cancel_button_;
  std::function<void()> on_sell_;
  std::function<void()> on_cancel_;
};

}  // namespace green_vale
}  // namespace zorel
