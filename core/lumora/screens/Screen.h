#pragma once
// The base of every screen on a screen stack. A screen only learns, through its hooks,
// when the stack makes it active (shown and calculated) or enabled (given input); it is
// created and deleted by its owner, never by the stack.
#include <memory>
#include <string>

namespace zorel {
namespace screens {

class ScreenSystem;

class Screen {
 public:
  explicit Screen(ScreenSystem* system);
  // Leaves a null entry on the stack (and queues its pop when it was the active top), and
  // drops any command of the queue that still names this screen, so that none runs on it.
  virtual ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  virtual void on_activate() {}
  virtual void on_deactivate() {}
  // A push, modal push or pop was queued while this non-modal screen was the top.
  virtual void on_stack_command_queued() {}
  virtual void on_enable() {}
  virtual void on_disable() {}
  // Any command was queued while this screen was the top.
  virtual void on_any_stack_command_queued() {}
  virtual void on_calculate() {}
  virtual void on_reserved() {}
  // A pop was queued that will remove this screen.
  virtual void on_pop_requested() {}

  ScreenSystem* screen_system() const;
  bool is_active() const;
  bool is_enabled() const;
  bool is_modal() const;
  const std::string& name() const;
  void set_name(const std::string& name);

  // For the stack's use.
  void set_active_(bool active);
  void deactivate_();
  void enable_();
  void disable_();
  void set_modal_();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace screens
}  // namespace zorel
