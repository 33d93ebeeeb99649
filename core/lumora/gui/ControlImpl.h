#pragma once
// The engine widget of a control. It carries the control's state beyond the widget's own and
// forwards the engine's update, draw and mouse calls to the control's operations.
#include <memory>
#include <string>

#include "core/lumora/gui/Control.h"
#include "engine/widget/Widget.h"

namespace Nimb {
class MemoryImage;
}

namespace zorel {
namespace lumora {

class Control_Impl_ : public Nimb::Widget {
 public:
  Control_Impl_(Control* owner, const std::string& path, Control* parent, const std::string& manager_id);
  ~Control_Impl_() override;

  void Update() override;
  void Draw(Nimb::Graphics* g) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseMove(int x, int y) override;
  void MouseDown(int x, int y, int button, int clicks) override;
  void MouseUp(int x, int y, int button, int clicks) override;
  using Nimb::Widget::MouseDown;
  using Nimb::Widget::MouseUp;

  Control* owner;
  std::string path;
  Control* parent;
  bool visually_editable = false;
  std::shared_ptr<Tooltip> tooltip;
  std::unique_ptr<Nimb::MemoryImage> input_mask;
  std::shared_ptr<a3d::AnimationRender> hit_animation;
  Control::AcceptHandler accept_handler;
  Control::ProcessHandler process_handler;
  std::string manager_id;
  std::unique_ptr<ControlPropertyHolder> property_holder;
  std::shared_ptr<ControlEffect> effect;
  bool multi_instances = false;
};

}  // namespace lumora
}  // namespace zorel
