#include "game/hud/ListBoxControl.h"

#include "core/lumora/properties/ValueUpdaters.h"
#include "engine/widget/ScrollbuttonWidget.h"

namespace zorel {
namespace green_vale {

ScrollBarControl::ScrollBarControl(const std::string& skin_path) : lumora::ScrollBar(skin_path), holder_(skin_path, true) {
  width = holder_.get_int("width", 0);
  height = holder_.get_int("height", 0);
  holder_.get_int("thumb_height", -1,
                  properties::make_property_value_updater<int>([this](int length) { set_thumb_length(length); }));
}

int ScrollBarControl::GetThumbPosition() {
  const int button = upButton != nullptr ? upButton->height : 0;
  if (maxValue < pageSize) return button;
  // With a page as large as the whole list there is nothing to scroll: the thumb stays at
  // the start rather than dividing by zero.
  const double range = maxValue - pageSize;
  if (range <= 0) return button;
  return static_cast<int>((GetTrackSize() - GetThumbSize()) * value / range + 0.5) + button;
}

ListBoxControl::ListBoxControl(Nimb::WidgetContainer* container, const std::string& skin_path)
    : lumora::ListBox(container, skin_path) {}

std::shared_ptr<lumora::ScrollBar> ListBoxControl::create_scrollbar() {
  return std::make_shared<ScrollBarControl>(skin_path() + "/scrollbar");
}

}  // namespace green_vale
}  // namespace zorel
