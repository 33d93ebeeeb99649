/*
 * Joins the engine's scroll bar to a list and paints it with skin pictures. Attaching gives the
 * bar the list's line count and page size and points the listener at the list; from then on
 * positions the engine reports are forwarded to it, until detaching cuts the link. An arrow press
 * does not touch the list directly but changes the bar's value through SetValue. The mouse
 * handlers choose which picture is current, and drawing goes back to the engine where pictures are
 * lacking.
 */
#include "core/lumora/gui/widgets/ScrollBar.h"

#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"
#include "engine/widget/ListWidget.h"

namespace zorel {
namespace lumora {

namespace {

// Reads the looks in order; the first missing one ends the reading. The looks are used
// only as a complete set, so a partial set leaves the engine's drawing.
bool read_looks(const std::string& path, const char* const names[3], Nimb::Image* out[3]) {
  Skin* s = skin();
  if (s == nullptr) return false;
  for (int i = 0; i < 3; ++i) {
    out[i] = s->find_image(path + names[i]);
    // Entries found before the gap stay in out, so callers go by the result: with the third look
    // missing, out[0] and out[1] are set, but the current picture stays null and later look
    // changes do nothing.
    if (out[i] == nullptr) return false;
  }
  return true;
}

}  // namespace

void ScrollBar::SBListener::ScrollPosition(int, double position) {
  // The list is null while the bar is unattached, and a position reported then is dropped.
  if (list != nullptr) list->ScrollPosition(list->id, position);
}

ScrollBar::ScrollBar(const std::string& skin_path)
    : Nimb::ScrollbarWidget(0, nullptr), listener_(std::make_shared<SBListener>()) {
  // The base was built with a null listener because listener_ does not exist until the base is
  // complete. The engine gets a plain pointer; listener_ keeps the object alive.
  scrollListener = listener_.get();
  Skin* s = skin();
  if (s != nullptr) {
    const math::Dimensions2I size = s->dimensions(skin_path);
    Resize(0, 0, size.width(), size.height());
    // Without this attribute the length stays -1, which leaves the thumb size to the engine.
    if (s->attribute_exist(skin_path + "/thumb", "dimensions"))
      thumb_length_ = s->dimensions(skin_path + "/thumb").height();
  }
  // The skinned arrows stand in for the engine's plain ones.
  for (Nimb::ScrollbuttonWidget** arrow : {&upButton, &downButton}) {
    // Taken out of the bar before deletion, so the bar's children never include a freed widget.
    RemoveWidget(*arrow);
    delete *arrow;
    *arrow = nullptr;
  }
  // The button's constructor adds it to this bar, so no AddWidget follows here.
  upButton = new ScrollBarButton(this, 1, skin_path + "/buttons/up");
  downButton = new ScrollBarButton(this, 2, skin_path + "/buttons/down");
  upButton->SetDisabled(true);
  downButton->SetDisabled(true);
  static const char* const kThumbs[3] = {"/thumb_normal", "/thumb_active", "/thumb_selected"};
  if (read_looks(skin_path, kThumbs, thumbs_)) current_thumb_ = thumbs_[0];
  if (s != nullptr) background_ = s->find_image(skin_path + "/background");
}

ScrollBar::~ScrollBar() {
  // Order matters: detach still writes to the listener, so it comes before the reset, and
  // scrollListener is cleared because the base destructor runs later and must not see a freed
  // listener.
  detach();
  scrollListener = nullptr;
  listener_.reset();
}

void ScrollBar::detach() {
  if (list_ == nullptr) return;
  list_->RemoveWidget(this);
  // The list may have been given another bar meanwhile; that one is left in place.
  if (list_->scrollbar == this) list_->scrollbar = nullptr;
  list_ = nullptr;
  listener_->list = nullptr;
}

// The list must not be null. The bar keeps its own width and height: 16 wide on a list 200 wide,
// it sits at x = 184.
void ScrollBar::attach(Nimb::ListWidget* list) {
  // Leaving the old list first also nulls the listener's list, so positions reported while the
  // range and page size are being set reach no list.
  detach();
  ResizeScrollbar(list->width - width, 0, width, height);
  SetMaxValue(list->GetLineCount());
  SetPageSize(list->pageSize);
  list->scrollbar = this;
  list_ = list;
  listener_->list = list;
  list->AddWidget(this);
}

void ScrollBar::Draw(Nimb::Graphics* g) {
  if (background_ == nullptr) {
    Nimb::ScrollbarWidget::Draw(g);
    return;
  }
  g->DrawImage(background_, 0, 0);
  DrawThumb(g, 0, GetThumbPosition(), width, GetThumbSize());
}

void ScrollBar::DrawThumb(Nimb::Graphics* g, int x, int y, int w, int h) {
  // A picture is drawn at its own size; w and h matter just for the engine's thumb.
  if (current_thumb_ != nullptr)
    g->DrawImage(current_thumb_, x, y);
  else
    Nimb::ScrollbarWidget::DrawThumb(g, x, y, w, h);
}

int ScrollBar::GetThumbSize() {
  return thumb_length_ != -1 ? thumb_length_ : Nimb::ScrollbarWidget::GetThumbSize();
}

bool ScrollBar::on_thumb_(int x, int y) {
  const int top = GetThumbPosition();
  // The borders are excluded: with top 40 and size 20, y from 41 to 59 is on the thumb.
  return x > 0 && x < width && y > top && y < top + GetThumbSize();
}

void ScrollBar::show_thumb_(Nimb::Image* image) {
  // A null current picture means the set was incomplete, so the engine's thumb stays. Skipping an
  // unchanged picture avoids a needless redraw on each mouse move.
  if (current_thumb_ == nullptr || image == nullptr || image == current_thumb_) return;
  current_thumb_ = image;
  MarkDirtyFull();
}

void ScrollBar::MouseMove(int x, int y) {
  Nimb::ScrollbarWidget::MouseMove(x, y);
  show_thumb_(on_thumb_(x, y) ? thumbs_[1] : thumbs_[0]);
}

void ScrollBar::MouseDown(int x, int y, int button, int count) {
  Nimb::ScrollbarWidget::MouseDown(x, y, button, count);
}

void ScrollBar::MouseUp(int x, int y) {
  Nimb::ScrollbarWidget::MouseUp(x, y);
  const Nimb::Point abs = GetAbsPos();
  const int sx = x + this->x - abs.x, sy = y + this->y - abs.y;
  show_thumb_(on_thumb_(sx, sy) ? thumbs_[1] : thumbs_[0]);
}

void ScrollBar::MouseLeave() {
  Nimb::ScrollbarWidget::MouseLeave();
  show_thumb_(thumbs_[0]);
}

void ScrollBar::Update() {
  Nimb::ScrollbarWidget::Update();
  // Repeated on updates because MouseMove puts back the normal or active look during a drag. It
  // needs a fixed thumb length.
  if (thumb_length_ != -1 && pressedOnThumb) show_thumb_(thumbs_[2]);
}

// The type also serves as the widget id. The listener is a member and not yet built when the base
// is, hence the null there and the assignment in the body.
ScrollBarButton::ScrollBarButton(ScrollBar* bar, int type, const std::string& skin_path)
    : Nimb::ScrollbuttonWidget(type, nullptr, type), bar_(bar), listener_(this) {
  buttonListener = &listener_;
  static const char* const kLooks[3] = {"/normal", "/active", "/selected"};
  if (read_looks(skin_path, kLooks, images_)) current_ = images_[0];
  if (bar != nullptr) bar->AddWidget(this);
}

ScrollBarButton::~ScrollBarButton() = default;

void ScrollBarButton::BL::ButtonPress(int) {
  ScrollBar* bar = owner_->bar_;
  if (bar == nullptr || bar->attached_list() == nullptr) return;
  const int type = owner_->type;
  if (type == 2 || type == 4)
    bar->SetValue(bar->value + 1);
  else if (type == 1 || type == 3)
    bar->SetValue(bar->value - 1);
}

void ScrollBarButton::show_(Nimb::Image* image) {
  // The new image needs no null test: a non-null current picture proves that all three were found.
  if (current_ == nullptr || image == current_) return;
  current_ = image;
  MarkDirtyFull();
}

void ScrollBarButton::Draw(Nimb::Graphics* g) {
  if (current_ != nullptr)
    g->DrawImage(current_, 0, 0);
  else
    Nimb::ScrollbuttonWidget::Draw(g);
}

void ScrollBarButton::MouseEnter() {
  Nimb::ScrollbuttonWidget::MouseEnter();
  show_(images_[1]);
}
void ScrollBarButton::MouseLeave() {
  Nimb::ScrollbuttonWidget::MouseLeave();
  show_(images_[0]);
}
void ScrollBarButton::MouseDown(int x, int y, int button, int count) {
  show_(images_[2]);
  Nimb::ScrollbuttonWidget::MouseDown(x, y, button, count);
}
void ScrollBarButton::MouseUp(int, int) { show_(images_[1]); }

}  // namespace lumora
}  // namespace zorel
