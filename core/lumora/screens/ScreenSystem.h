#pragma once
// The stack of screens (screens::ScreenSystem: the stack alone; lumora::ScreenSystem in
// LumoraScreenSystem.h derives from it and binds it to the widgets and the input). Changes of the
// stack are queued as commands and executed in order at the start of the next calculate step; the
// stack decides which screens are active (shown and calculated) and enabled (given input) and tells
// them through their hooks. A derived system attaches the drawing side through the hooks of this
// class. The stack never creates or deletes a screen.
#include <memory>
#include <vector>

namespace zorel {
namespace screens {

class Screen;

class ScreenSystem {
 public:
  ScreenSystem();
  virtual ~ScreenSystem();
  ScreenSystem(const ScreenSystem&) = delete;
  ScreenSystem& operator=(const ScreenSystem&) = delete;

  virtual void before_push_screen(Screen*) {}
  virtual void before_push_modal_screen(Screen*) {}
  virtual void before_pop_screen() {}
  // As any change of the stack is queued (it is carried out at the next calculate).
  virtual void on_command_queued() {}
  virtual void on_command_done() {}
  // During a push, after the screen is on the stack and before it is enabled.
  virtual void on_push_screen(Screen*) {}
  virtual void on_push_modal_screen(Screen*) {}
  // During every pop, while the screen being removed is still the top entry.
  virtual void on_pop_screen() {}
  // While a screen on the stack is being destroyed, before its entry becomes null; only the
  // base screen's part is left, so only its own state may be read.
  virtual void on_screen_destroyed_on_stack(Screen*) {}
  virtual void release_owned_screens();
  // Once per calculate step, after the commands.
  virtual void on_frame() {}
  virtual void on_reserved() {}
  // Asked before each pass over the queue; false keeps the commands for a later step.
  virtual bool can_process_commands() { return true; }

  void push_screen(Screen* screen);
  void push_modal_screen(Screen* screen);
  void pop_screen();
  void pop_all_screens();

  void calculate();

  // The last entry, null when the stack is empty (the entry itself may be null).
  Screen* top_screen() const;
  bool contains_screen(const Screen* screen) const;
  bool is_stack_empty() const;
  bool is_queue_empty() const;
  bool commands_pending() const { return commands_pending_; }
  const std::vector<Screen*>& stack() const;

  void suspend();
  void resume();

  // The stack as it will be after the queued commands.
  std::vector<Screen*> future_stack_() const;
  // Whether the queued commands will replace or uncover the current base (non-modal) screen.
  bool base_screen_will_change_() const;

  // Called by a screen's destructor.
  void forget_screen_(Screen* screen);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool commands_pending_ = false;
};

}  // namespace screens
}  // namespace zorel
