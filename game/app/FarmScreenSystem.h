#pragma once
// The game's screen stack: the maker's screen system plus the invisible full-screen control
// that moves the custom cursor. The control's widget is kept topmost after every push, and
// each frame the system cursor is hidden while the custom cursor is on and the mouse is in
// the window (and shown again while visual property editing is on).
#include <memory>

#include "core/lumora/gui/Control.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "game/app/CursorManager.h"

namespace zorel {
namespace green_vale {

class FarmScreenSystem;

// Takes every mouse move to the cursor manager, and never takes the event from the
// controls below. It lies over the whole screen, in front of every screen, and draws the
// custom cursor; when the cursor's picture or place changes it marks only the area the old
// picture covered and the area the new one covers.
class CursorCtrl : public lumora::Control {
 public:
  explicit CursorCtrl(CursorManager* cursor);
  lumora::EventAcceptResult accept_event(lumora::events::Event& event) override;
  lumora::EventProcessResult process_event(lumora::events::Event& event) override;
  void on_calculate(float dt) override;
  void on_draw(Nimb::Graphics* g) override;

  bool system_cursor_shown = true;
  bool attached = false;

 private:
  void mark_cursor_();

  CursorManager* cursor_;
  CursorManager::Look drawn_;  // the look last marked for drawing
};

// What the frame does with the system cursor.
struct CursorFrameInput {
  bool custom_enabled = false;
  bool position_read = false;  // the mouse position and its conversion succeeded
  bool inside_client = false;  // edges included
  bool visual_editing = false;
  bool system_shown = true;
  bool attached = false;
};
struct CursorFrameAction {
  int show = 0;  // +1 show, -1 hide, 0 leave
  bool raise = false;
};
CursorFrameAction cursor_frame_action(const CursorFrameInput& in);

// The system cursor of the running window; tests put their own in.
class SystemCursor {
 public:
  virtual ~SystemCursor() = default;
  // False when the position cannot be read; inside is then unspecified.
  virtual bool pointer_in_client(bool& inside) = 0;
  virtual void show(bool visible) = 0;
};

class FarmScreenSystem : public lumora::ScreenSystem {
 public:
  FarmScreenSystem(Nimb::WidgetManager* widgets, lumora::ResourceManager* resources, CursorManager* cursor);
  ~FarmScreenSystem() override;

  void on_push_screen(screens::Screen* screen) override;
  void on_push_modal_screen(screens::Screen* screen) override;
  void on_frame() override;
  // A change of the stack counts as loading in the loop's figures from the step that queued it
  // (a day's end, whose work precedes its prompt) to its new screen's first frames.
  void on_command_queued() override;
  void on_command_done() override;

  // Moves the cursor control over the whole window and on top of every widget (only while
  // the custom cursor is on).
  void raise_cursor();

  CursorCtrl& cursor_ctrl() { return *cursor_ctrl_; }
  void set_system_cursor(std::unique_ptr<SystemCursor> cursor);

 private:
  CursorManager* cursor_;
  std::unique_ptr<CursorCtrl> cursor_ctrl_;
  std::unique_ptr<SystemCursor> system_cursor_;
};

}  // namespace green_vale
}  // namespace zorel
