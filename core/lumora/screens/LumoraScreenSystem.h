#pragma once
// The screen stack bound to the engine's widgets and to the window's input (lumora::ScreenSystem,
// over the bare stack screens::ScreenSystem): every window message updates the shared Input and
// becomes one input event, which is dispatched to the controls of the screens in two phases
// (collect who accepts, then let each process). The hover message shows and hides tooltips. Each
// pushed basic screen's control tree goes into the engine's widget manager and comes out again on
// pop; the modal screens on the stack are counted; the application's screen mode and cursor are
// offered to the game.
#include <cstdint>
#include <memory>

#include "core/lumora/screens/ScreenSystem.h"

namespace Nimb {
class WidgetManager;
}

namespace zorel {
namespace lumora {

class Input;
class ResourceManager;
class Tooltip;

class ScreenSystem : public screens::ScreenSystem {
 public:
  explicit ScreenSystem(Nimb::WidgetManager* widget_manager, ResourceManager* resource_manager = nullptr);
  ~ScreenSystem() override;

  void on_push_screen(screens::Screen* screen) override;
  void on_push_modal_screen(screens::Screen* screen) override;
  void on_pop_screen() override;
  void on_screen_destroyed_on_stack(screens::Screen* screen) override;

  Nimb::WidgetManager* widget_manager() const;
  ResourceManager* resource_manager() const;
  Input& input();
  // Modal basic screens whose push has run and whose pop has not.
  int modal_count() const;
  // The application's update step in seconds.
  float frame_time() const;

  // Handles one window message, then calls on_message with it.
  void process_message(uint32_t message, uint32_t wparam, int32_t lparam);
  virtual void on_message(uint32_t, uint32_t, int32_t) {}

  // The tooltip shown on hover, empty when none.
  std::shared_ptr<Tooltip> shown_tooltip() const;
  // Tooltips shown by game code: as the popup widget, where it stands or placed as on hover.
  void show_tooltip(std::shared_ptr<Tooltip> tooltip);
  void show_tooltip_at(std::shared_ptr<Tooltip> tooltip, int x, int y);
  // -1 when no tooltip was held.
  int hide_tooltip();

  // Screen mode and cursor of the application (no application: windowed, software, cursor 0).
  bool is_windowed() const;
  bool is_3d() const;
  bool is_3d_supported() const { return true; }
  void set_screen_mode(bool windowed, bool three_d);
  int cursor() const;
  void set_cursor(int cursor);
  // false: the wait cursor (11), remembering the cursor it replaces; true: that cursor back.
  void set_wait_cursor(bool done);
  bool custom_cursors() const;
  void set_custom_cursors(bool enabled);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lumora
}  // namespace zorel
