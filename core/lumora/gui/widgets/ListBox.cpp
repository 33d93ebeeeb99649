/*
 * Shows lines of text in the engine's list widget with a skin, click handlers and a scroll bar
 * that comes and goes with the content. Every line exists twice under the same index: in full in
 * impl_->texts and, possibly shortened, in the engine's lines, so adding, removing and clearing
 * must change both. Each of those changes ends in update_scrollbar_. Mouse events arrive through
 * one shared listener, which finds the list by its widget id and calls its on_ methods.
 */
#include "core/lumora/gui/widgets/ListBox.h"

#include <vector>

#include "core/Exception.h"
#include "core/lumora/gui/widgets/ScrollBar.h"
#include "core/lumora/gui/widgets/WidgetRegistry.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Graphics.h"
#include "engine/widget/ListListener.h"
#include "engine/widget/WidgetContainer.h"
#include "engine/widget/WidgetManager.h"

namespace zorel {
namespace lumora {

namespace impl {

class LBListener : public Nimb::ListListener {
 public:
  void ListClicked(int id, int index, int click_count) override;
  void ListHiliteChanged(int id, int old_index, int new_index) override;
};

}  // namespace impl

namespace {

using ListBoxRegistry = impl::WidgetRegistry<ListBox, impl::LBListener>;

ListBoxRegistry& list_box_registry() {
  static ListBoxRegistry instance;
  return instance;
}

// Lines are shortened to leave this much of the list's width free (the scroll bar's room).
constexpr int kLineMargin = 30;

}  // namespace

// Click counts other than 1 and 2 are ignored, as are ids with no registered list.
void impl::LBListener::ListClicked(int id, int index, int click_count) {
  ListBox* box = list_box_registry().find(id);
  if (box == nullptr) return;
  if (click_count == 1)
    box->on_click(index);
  else if (click_count == 2)
    box->on_double_click(index);
}

void impl::LBListener::ListHiliteChanged(int id, int old_index, int new_index) {
  if (ListBox* box = list_box_registry().find(id)) box->on_hilite_changed(old_index, new_index);
}

struct ListBox::Impl {
  std::string skin_path;
  Nimb::Image* background = nullptr;  // owned by the skin
  LineHandler on_double_click;
  LineHandler on_select;
  std::vector<std::wstring> texts;
  Nimb::WidgetContainer* container = nullptr;
  ListBox* owner = nullptr;
  std::shared_ptr<ScrollBar> scroll_bar;

  // The list leaves its container while its own scroll bar still exists; the bar is released after
  // that.
  ~Impl() {
    if (container != nullptr) container->RemoveWidget(owner);
    scroll_bar.reset();
  }
};

ListBox::ListBox(Nimb::WidgetContainer* container, const std::string& skin_path)
    : Nimb::ListWidget(list_box_registry().reserve(), nullptr, list_box_registry().listener()), impl_(std::make_unique<Impl>()) {
  list_box_registry().add(id, this);
  impl_->skin_path = skin_path;
  impl_->owner = this;
  // A constructor that throws doesn't run ~ListBox, so the registry entry, a plain pointer to this
  // list, has to be removed here. The container is stored only after the skin has been read, so
  // ~Impl then doesn't try to remove a widget that was never added.
  try {
    read_skin_();
  } catch (...) {
    list_box_registry().remove(id);
    throw;
  }
  impl_->container = container;
  if (container != nullptr) container->AddWidget(this);
}

ListBox::~ListBox() {
  list_box_registry().remove(id);
  impl_.reset();
  // A bar attached from outside must not keep pointing at this list.
  if (auto* bar = dynamic_cast<ScrollBar*>(scrollbar)) bar->detach();
}

// A list can't be built without a skin: this throws, and the constructor passes the exception on.
// The font is looked up before anything else is set.
void ListBox::read_skin_() {
  Skin* s = skin();
  const std::string& p = impl_->skin_path;
  if (s == nullptr) throw_exception(("Font resource not found: " + p + "/font").c_str());
  font = s->font(p + "/font");
  const math::Point2I at = s->position(p);
  const math::Dimensions2I size = s->dimensions(p);
  Resize(at.x(), at.y(), size.width(), size.height());
  impl_->background = s->find_image(p + "/background");
  SetColor(COLOR_BKG, Nimb::Color(0, 0, 0, 0));
  SetColor(COLOR_OUTLINE, Nimb::Color(0, 0, 0, 0));
  if (impl_->background == nullptr) {
    if (s->attribute_exist(p + "/background", "color")) SetColor(COLOR_BKG, s->color(p + "/background"));
    if (s->attribute_exist(p + "/border", "color")) SetColor(COLOR_OUTLINE, s->color(p + "/border"));
  }
  // A colour the skin doesn't give keeps the value the engine widget already has.
  const std::pair<const char*, int> colours[] = {
      {"/text", COLOR_TEXT}, {"/hilite", COLOR_HILITE}, {"/select", COLOR_SELECT}, {"/select_text", COLOR_SELECT_TEXT}};
  for (const auto& c : colours)
    if (s->attribute_exist(p + c.first, "color")) SetColor(c.second, s->color(p + c.first));
}

// Drops one character at a time and measures again with the dots included. In a list 200 wide the
// limit is 170: if each character and dot takes 10, a text of 20 characters ends as 14 plus "...",
// exactly 170. A list too narrow for any character shows just the dots. The full text is stored
// first, so line() still returns it.
void ListBox::add_line(const std::wstring& text) {
  impl_->texts.push_back(text);
  std::wstring shown = text;
  if (font != nullptr) {
    size_t kept = text.size();
    while (font->StringWidth(shown) > width - kLineMargin && kept > 0) {
      --kept;
      shown = text.substr(0, kept) + L"...";
    }
  }
  AddLine(shown, false);
  update_scrollbar_();
}

void ListBox::remove_line(int index) {
  // Only an existing line: anything else would leave the two lists of texts apart.
  if (index < 0 || index >= static_cast<int>(impl_->texts.size())) return;
  impl_->texts.erase(impl_->texts.begin() + index);
  RemoveLine(index);
  update_scrollbar_();
  // Keeps the selection inside the list. With the last of three lines selected and removed, n is 2
  // and index 2 becomes 1; an emptied list has no selection, -1.
  const int n = static_cast<int>(lines.size());
  if (n == 0)
    selectIdx = -1;
  else if (selectIdx >= n)
    selectIdx = n - 1;
}

void ListBox::clear() {
  RemoveAll();
  impl_->texts.clear();
  update_scrollbar_();
}

// Gives the full text, not the shortened one on screen; an index outside the list gives an empty
// text.
std::wstring ListBox::line(int index) const {
  if (index < 0 || index >= static_cast<int>(impl_->texts.size())) return std::wstring();
  return impl_->texts[index];
}

int ListBox::line_count() const { return static_cast<int>(lines.size()); }

void ListBox::set_on_double_click(LineHandler handler) { impl_->on_double_click = std::move(handler); }
void ListBox::set_on_select(LineHandler handler) { impl_->on_select = std::move(handler); }

void ListBox::set_focus() {
  if (widgetManager != nullptr) widgetManager->SetFocus(this);
}

ScrollBar* ListBox::scroll_bar() const { return impl_->scroll_bar.get(); }
const std::string& ListBox::skin_path() const { return impl_->skin_path; }

// The bar exists only while the lines need more height than the list has; an exact fit needs none.
// It is created once and kept while lines are added, and its maximum follows the line count.
void ListBox::update_scrollbar_() {
  if (GetOptimalHeight() > height) {
    if (!impl_->scroll_bar) {
      impl_->scroll_bar = create_scrollbar();
      if (impl_->scroll_bar) impl_->scroll_bar->attach(this);
    }
  } else {
    impl_->scroll_bar.reset();
  }
  if (impl_->scroll_bar) impl_->scroll_bar->SetMaxValue(static_cast<double>(lines.size()));
}

// The bar takes its look from the "/scrollbar" entry under the list's own skin path.
std::shared_ptr<ScrollBar> ListBox::create_scrollbar() {
  return std::make_shared<ScrollBar>(impl_->skin_path + "/scrollbar");
}

// The line is selected before the handler runs, so the handler already sees the new selection.
void ListBox::on_click(int index) {
  MarkDirtyFull();
  SetSelect(index);
  if (impl_->on_select) impl_->on_select(index);
}

void ListBox::on_double_click(int index) {
  if (impl_->on_double_click) impl_->on_double_click(index);
}

// The highlight moves between lines, so the whole list is marked for redrawing, whichever lines
// are involved.
void ListBox::on_hilite_changed(int, int) { MarkDirtyFull(); }

void ListBox::Draw(Nimb::Graphics* g) {
  if (impl_->background != nullptr) g->DrawImage(impl_->background, 0, 0);
  Nimb::ListWidget::Draw(g);
}

// The engine handles the leave first, and the redraw then shows the state it left.
void ListBox::MouseLeave() {
  Nimb::ListWidget::MouseLeave();
  MarkDirtyFull();
}

}  // namespace lumora
}  // namespace zorel
