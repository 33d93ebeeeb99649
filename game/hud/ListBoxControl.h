#pragma once
// The game's list box (the player list of the user selection) and its scroll bar. The bar
// takes its size and thumb length from its property node and places its thumb after the up
// button's height.
#include <memory>
#include <string>

#include "core/lumora/gui/widgets/ListBox.h"
#include "core/lumora/gui/widgets/ScrollBar.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"

namespace zorel {
namespace green_vale {

class ScrollBarControl : public lumora::ScrollBar {
 public:
  // "width" and "height" (default 0) are the widget's size as they stand, without a resize;
  // "thumb_height" fixes the thumb length, -1 (the default) keeps the computed one.
  explicit ScrollBarControl(const std::string& skin_path);

  int GetThumbPosition() override;

 private:
  lumora::LumoraPropertyHolder holder_;
};

class ListBoxControl : public lumora::ListBox {
 public:
  ListBoxControl(Nimb::WidgetContainer* container, const std::string& skin_path);

  // A ScrollBarControl on the list's path + "/scrollbar".
  std::shared_ptr<lumora::ScrollBar> create_scrollbar() override;
};

}  // namespace green_vale
}  // namespace zorel
