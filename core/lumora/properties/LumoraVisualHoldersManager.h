#pragma once
// The slot where the application publishes its visual holder editor. Rectangle holders only
// tell a published editor that they come and go.
namespace zorel {
namespace lumora {

class RectanglePropertyHolderBase;

class LumoraVisualHoldersManager {
 public:
  virtual ~LumoraVisualHoldersManager() = default;
  virtual void add_holder(RectanglePropertyHolderBase* holder) = 0;
  virtual void remove_holder(RectanglePropertyHolderBase* holder) = 0;
};

// The published editor, or null.
LumoraVisualHoldersManager* visual_holders_manager();
void set_visual_holders_manager(LumoraVisualHoldersManager* manager);

}  // namespace lumora
}  // namespace zorel
