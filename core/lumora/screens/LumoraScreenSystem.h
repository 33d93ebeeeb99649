#pragma once
// The screen stack bound to the engine's widgets and to the window's input: every window
// message updates the shared Input and becomes one input event, which is dispatched to the
// controls of the screens in two phases (collect who accepts, then let each process). The
// hover message shows and hides tooltips.
#include <cstdint>
#include <memory>

#include "core/lumora/screens/ScreenSystem.h"

namespace Nimb {
class WidgetManager;
}

namespace zorel {
namespace lumora {

class Input;
class Tooltip;

class ScreenSystem : public screens::ScreenSystem {
 public:
  explicit ScreenSystem(Nimb::WidgetManager* widget_manager);
  ~ScreenSystem() override;

  Nimb::WidgetManager* widget_manager() const;
  Input& input();

  // Handles one window message, then calls on_message with it.
  void process_message(uint32_t message, uint32_t wparam, int32_t lparam);
  virtual void on_message(uint32_t, uint32_t, int32_t) {}

  // The tooltip shown on hover, empty when none.
  std::shared_ptr<Tooltip> shown_tooltip() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lumora
}  // namespace zorel
