#pragma once
// The developer's visual holder editor. Every rectangle property holder registers with the
// published editor for its whole life. Switched on (Ctrl+H in the maker's application), the
// editor covers the application area above everything, takes all input, frames the holder
// under the mouse and the records selected in the property window, and moves holders by
// dragging, Shift+arrows and Ctrl+arrow alignment, writing each new position straight into
// the property store. Moves are kept for undo (Ctrl+Z) and redo (Ctrl+Shift+Z).
#include <list>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/math/Point2.h"

namespace zorel {
namespace lumora {

class LumoraVisualHoldersEventListener;
class RectanglePropertyHolderBase;

// One undoable step: the holders it moved and the displacement applied to each.
struct HolderMove {
  std::set<RectanglePropertyHolderBase*> holders;
  math::Point2I offset{0, 0};
};

class LumoraVisualHoldersManager {
 public:
  struct Impl;

  // Makes the editor widget, switched off.
  LumoraVisualHoldersManager();
  virtual ~LumoraVisualHoldersManager();
  LumoraVisualHoldersManager(const LumoraVisualHoldersManager&) = delete;
  LumoraVisualHoldersManager& operator=(const LumoraVisualHoldersManager&) = delete;

  // Appends the holder (moving it to the end when already there).
  virtual void add_holder(RectanglePropertyHolderBase* holder);
  // Forgets the holder everywhere: hover, drag, the moves of undo and redo, its listeners.
  virtual void remove_holder(RectanglePropertyHolderBase* holder);
  // Editable texts leave a listener that is told of keys and picks while their holder is
  // selected. The listener is not owned: its owner removes it before it goes.
  virtual void add_event_listener(RectanglePropertyHolderBase* holder, LumoraVisualHoldersEventListener* listener);
  virtual void remove_event_listener(RectanglePropertyHolderBase* holder, LumoraVisualHoldersEventListener* listener);

  void activate();
  void deactivate();
  bool is_active() const;

  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// The published editor, or null.
LumoraVisualHoldersManager* visual_holders_manager();
void set_visual_holders_manager(LumoraVisualHoldersManager* manager);
// An editor is published and switched on.
bool is_visual_editing_active();

}  // namespace lumora
}  // namespace zorel
