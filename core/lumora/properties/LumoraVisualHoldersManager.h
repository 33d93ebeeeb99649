#pragma once
// The slot where the application publishes its visual holder editor. Rectangle holders only
// tell a published editor that they come and go; editable texts also leave a listener that
// the editor tells of keys and picks while their holder is selected.
namespace zorel {
namespace lumora {

class LumoraVisualHoldersEventListener;
class RectanglePropertyHolderBase;

class LumoraVisualHoldersManager {
 public:
  virtual ~LumoraVisualHoldersManager() = default;
  virtual void add_holder(RectanglePropertyHolderBase* holder) = 0;
  virtual void remove_holder(RectanglePropertyHolderBase* holder) = 0;
  // The listener is not owned; its owner removes it before it goes. An editor that routes
  // no keys may ignore both.
  virtual void add_event_listener(RectanglePropertyHolderBase*, LumoraVisualHoldersEventListener*) {}
  virtual void remove_event_listener(RectanglePropertyHolderBase*, LumoraVisualHoldersEventListener*) {}
};

// The published editor, or null.
LumoraVisualHoldersManager* visual_holders_manager();
void set_visual_holders_manager(LumoraVisualHoldersManager* manager);

}  // namespace lumora
}  // namespace zorel
