#pragma once
// The widget behind LumoraVisualHoldersManager: the state of picking, dragging and the
// undo and redo lists, and the input and drawing overrides.
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "core/lumora/properties/LumoraVisualHoldersManager.h"
#include "engine/widget/Widget.h"

namespace zorel {
namespace properties {
class Properties;
}
namespace lumora {

struct LumoraVisualHoldersManager::Impl : Nimb::Widget {
  std::list<RectanglePropertyHolderBase*> holders;
  // Not owned: their owners remove them before they go.
  std::map<RectanglePropertyHolderBase*, std::vector<LumoraVisualHoldersEventListener*>> listeners;
  bool active = false;
  bool ctrl_down = false;
  math::Point2I last_mouse{0, 0};
  RectanglePropertyHolderBase* dragged = nullptr;
  RectanglePropertyHolderBase* hovered = nullptr;
  math::Point2I drag_anchor{0, 0};
  std::vector<HolderMove> undo_list;
  std::vector<HolderMove> redo_list;
  std::unique_ptr<HolderMove> current_move;
  bool saved_sys_cursor = true;
  bool saved_custom_cursors = false;
  int saved_cursor = 0;

  // The first selectable holder, in registration order, whose screen rectangle holds (x, y).
  RectanglePropertyHolderBase* pick(int x, int y);
  // The registered holders of the records selected in the property window, record by record.
  std::vector<RectanglePropertyHolderBase*> selected_holders();
  // Every listener of every selected holder gets the call.
  template <typename F>
  void notify_selected(F call);
  void group_move(const math::Point2I& d);
  void align(int key);
  // Ends the move in progress, keeping it for undo when it moved anything.
  void finish_move();
  void forget(RectanglePropertyHolderBase* holder);
  bool shift_held() const;
  bool ctrl_held() const;

  void Draw(Nimb::Graphics* g) override;
  void KeyChar(wchar_t c) override;
  void KeyDown(int key) override;
  void KeyUp(int key) override;
  void MouseMove(int x, int y) override;
  void MouseDown(int x, int y, int button, int clicks) override;
  void MouseUp(int x, int y, int button, int clicks) override;
  void MouseDrag(int x, int y) override;
  void MouseWheel(int delta) override;
  using Nimb::Widget::MouseDown;
  using Nimb::Widget::MouseUp;
};

}  // namespace lumora
}  // namespace zorel
