#pragma once
// The skinned list of text lines over the engine's list widget (driven by the widget
// manager): lines too wide for the list are shown shortened with "...", a skinned scroll bar
// exists only while the lines overflow, and single and double clicks go to handlers.
#include <functional>
#include <memory>
#include <string>

#include "engine/widget/ListWidget.h"

namespace Nimb {
class Image;
class WidgetContainer;
}  // namespace Nimb

namespace zorel {
namespace lumora {

class ScrollBar;

class ListBox : public Nimb::ListWidget {
 public:
  using LineHandler = std::function<void(int)>;

  // Font "<path>/font" is required; placement, background and colours from the skin.
  ListBox(Nimb::WidgetContainer* container, const std::string& skin_path);
  // Removes itself from its container: the list must not outlive it.
  ~ListBox() override;

  void add_line(const std::wstring& text);
  void remove_line(int index);
  void clear();
  // The full text, also of a line shown shortened; empty out of range.
  std::wstring line(int index) const;
  int line_count() const;
  int selected_index() const { return selectIdx; }
  void set_selected_index(int index) { selectIdx = index; }
  void set_on_double_click(LineHandler handler);
  void set_on_select(LineHandler handler);
  void set_focus();
  ScrollBar* scroll_bar() const;
  const std::string& skin_path() const;

  virtual void on_click(int index);
  virtual void on_double_click(int index);
  virtual void on_hilite_changed(int old_index, int new_index);
  // A derived list supplies its own bar; the base makes one from "<path>/scrollbar".
  virtual std::shared_ptr<ScrollBar> create_scrollbar();

  void Draw(Nimb::Graphics* g) override;
  void MouseLeave() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;

  void read_skin_();
  void update_scrollbar_();
};

}  // namespace lumora
}  // namespace zorel
