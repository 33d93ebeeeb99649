#pragma once
// The skinned scroll bar of a list box: background and three thumb looks from images (the
// engine draws what has none) and two image arrow buttons. It belongs to no container until
// it is attached to a list, at whose right edge it then sits.
#include <memory>
#include <string>

#include "engine/widget/ButtonListener.h"
#include "engine/widget/ScrollListener.h"
#include "engine/widget/ScrollbarWidget.h"
#include "engine/widget/ScrollbuttonWidget.h"

namespace Nimb {
class Image;
class ListWidget;
}  // namespace Nimb

namespace zorel {
namespace lumora {

class ScrollBar : public Nimb::ScrollbarWidget {
 public:
  // Passes the bar's moves on to the attached list.
  class SBListener : public Nimb::ScrollListener {
   public:
    void ScrollPosition(int id, double position) override;
    Nimb::ListWidget* list = nullptr;
  };

  explicit ScrollBar(const std::string& skin_path);
  ~ScrollBar() override;

  virtual void attach(Nimb::ListWidget* list);
  // Leaves the list it is attached to (nothing when none).
  void detach();
  Nimb::ListWidget* attached_list() const { return list_; }
  void set_thumb_length(int length) { thumb_length_ = length; }
  // The thumb picture in use: null while the engine draws the thumb.
  Nimb::Image* current_thumb() const { return current_thumb_; }
  Nimb::Image* thumb_image(int look) const { return thumbs_[look]; }

  void Update() override;
  void Draw(Nimb::Graphics* g) override;
  void DrawThumb(Nimb::Graphics* g, int x, int y, int width, int height) override;
  int GetThumbSize() override;
  void MouseMove(int x, int y) override;
  void MouseDown(int x, int y, int button, int count) override;
  void MouseUp(int x, int y) override;
  void MouseLeave() override;
  using Nimb::ScrollbarWidget::MouseDown;
  using Nimb::ScrollbarWidget::MouseUp;

 private:
  bool on_thumb_(int x, int y);
  void show_thumb_(Nimb::Image* image);

  Nimb::ListWidget* list_ = nullptr;
  Nimb::Image* thumbs_[3] = {nullptr, nullptr, nullptr};  // normal, active, selected
  Nimb::Image* current_thumb_ = nullptr;
  int thumb_length_ = -1;
  Nimb::Image* background_ = nullptr;
  std::shared_ptr<SBListener> listener_;
};

// An arrow of a scroll bar: type 1 (or 3) scrolls back one line, 2 (or 4) forward.
class ScrollBarButton : public Nimb::ScrollbuttonWidget {
 public:
  class BL : public Nimb::ButtonListener {
   public:
    explicit BL(ScrollBarButton* owner) : owner_(owner) {}
    void ButtonPress(int id) override;

   private:
    ScrollBarButton* owner_;
  };

  ScrollBarButton(ScrollBar* bar, int type, const std::string& skin_path);
  ~ScrollBarButton() override;

  Nimb::Image* current_image() const { return current_; }
  Nimb::Image* image(int look) const { return images_[look]; }

  void Draw(Nimb::Graphics* g) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseDown(int x, int y, int button, int count) override;
  void MouseUp(int x, int y) override;
  using Nimb::ScrollbuttonWidget::MouseDown;
  using Nimb::ScrollbuttonWidget::MouseUp;

 private:
  void show_(Nimb::Image* image);

  ScrollBar* bar_;
  Nimb::Image* images_[3] = {nullptr, nullptr, nullptr};  // normal, active, selected
  Nimb::Image* current_ = nullptr;
  BL listener_;
};

}  // namespace lumora
}  // namespace zorel
