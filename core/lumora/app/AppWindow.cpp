// The maker's application at its window: the procedure in front of the engine's, mouse
// tracking for hover, placement in the work area and the remembered position.
#include <cstdio>
#include <string>

#include "core/Log.h"
#include "core/lumora/app/App.h"
#include "core/lumora/app/AppImpl.h"
#include "core/lumora/app/WindowFit.h"
#include "core/lumora/config/ConfigKeys.h"
#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/PropertyWnd.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "platform/MessagePump.h"
#include "platform/RegistryStore.h"
#include "platform/WinMessages.h"
#include "platform/Window.h"

namespace zorel {
namespace lumora {

namespace {

constexpr uint32_t key_f9 = 0x78;
constexpr char window_position_key[] = "\\Software\\Zorel57\\CommonParam\\AppPos";

// The stored pointer is taken as the engine's base class and then checked down to App. A null
// pointer or another kind of application therefore gives null, which window_proc answers with the
// default handling.
App* app_of(platform::WindowHandle window) {
  return dynamic_cast<App*>(static_cast<Nimb::NimbAppBase*>(platform::GetWindowUserData(window)));
}

}  // namespace

void App_Impl_::install_window_proc() {
  const platform::WindowProc previous = platform::SetWindowProc(app->mHWnd, &App::window_proc);
  // A second MakeWindow (a screen-mode switch) must not chain the procedure to itself.
  if (previous != &App::window_proc) previous_window_proc = previous;
}

// A window that is already gone is left alone, but the kept procedure is cleared either way. With
// it null, window_proc hands its messages to the default procedure instead of forwarding them.
void App_Impl_::restore_window_proc() {
  if (previous_window_proc && platform::WindowExists(app->mHWnd))
    platform::SetWindowProc(app->mHWnd, previous_window_proc);
  previous_window_proc = nullptr;
}

void App_Impl_::track_mouse(uint32_t flags) {
  // A negative setting selects the platform's default delay and anything else is passed on as it
  // is: -1 gives HOVER_DEFAULT, 400 gives 400.
  const int hover_time = config_keys::mouse_hover_time.get();
  platform::TrackMouseEvent(app->mHWnd, flags, hover_time < 0 ? platform::HOVER_DEFAULT : static_cast<uint32_t>(hover_time));
}

// Runs in front of the engine's procedure: it may refuse a close, forwards everything else, then
// adds hover tracking, the two keyboard shortcuts and the queue for the screens. The result
// returned is the engine's, whatever the later steps do.
intptr_t App::window_proc(platform::WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  App* app = app_of(window);
  if (app == nullptr || !app->impl_->previous_window_proc)
    return platform::DefWindowProc(platform::MessageRecord{window, message, wparam, lparam});
  App_Impl_& impl = *app->impl_;
  // Only a close with a zero wparam asks can_close. A refusal returns before the engine sees the
  // message, while a close with another wparam goes through unasked.
  if (message == platform::WM_CLOSE && wparam == 0 && !app->can_close()) return 0;

  const intptr_t result = impl.previous_window_proc(window, message, wparam, lparam);
  // Read after the engine's procedure has run, so that a screen system set or dropped during that
  // call is seen in its new state.
  ScreenSystem* screens = impl.stepper.screen_system();
  switch (message) {
    case platform::WM_MOUSEMOVE:
    case platform::WM_MOUSELEAVE:
      // Both moving and leaving ask for hover tracking again, so a pointer that comes to rest
      // later can still produce a hover message.
      impl.track_mouse(platform::TME_HOVER);
      break;
    case platform::WM_MOUSEHOVER:
      // Hover is never queued: tooltips follow the pointer at once.
      if (screens != nullptr && !is_visual_editing_active())
        screens->process_message(message, static_cast<uint32_t>(wparam), static_cast<int32_t>(lparam));
      break;
    case platform::WM_KEYDOWN:
      // For a key message wparam holds a key code, not a character, so 'H' matches the key whether
      // or not Shift is held.
      if (wparam == key_f9) {
        impl.toggle_property_window();
      } else if (wparam == 'H' && app->mCtrlDown) {
        if (LumoraVisualHoldersManager* editor = visual_holders_manager())
          editor->is_active() ? editor->deactivate() : editor->activate();
      }
      break;
    default:
      break;
  }
  // Input comes through the engine's dispatch (InputMessageHook); the rest goes straight.
  if (screens != nullptr && !is_visual_editing_active() && is_queued_message(message) && !is_engine_input(message))
    impl.stepper.queue(message, static_cast<uint32_t>(wparam), static_cast<int32_t>(lparam));
  return result;
}

// Takes exactly the input messages that window_proc leaves out of its own queueing, so no message
// is queued by both. Without a screen system, or while visual editing is active, nothing is
// queued.
void App::InputMessageHook(const platform::MessageRecord& m) {
  if (impl_->stepper.screen_system() == nullptr || is_visual_editing_active() || !is_engine_input(m.message)) return;
  impl_->stepper.queue(m.message, static_cast<uint32_t>(m.wParam), static_cast<int32_t>(m.lParam));
}

// Works with the outer size, frame included, because that is what has to fit the work area. A
// client of 1024 by 768 with a frame of 8, 31, 8 and 8 (left, top, right, bottom) is 1040 by 807
// outside.
void App_Impl_::fit_and_centre_window() {
  const platform::WindowHandle window = app->mHWnd;
  int client_w = 0, client_h = 0, left = 0, top = 0, right = 0, bottom = 0;
  if (!platform::GetClientSize(window, client_w, client_h)) return;
  platform::GetFrameSizes(window, left, top, right, bottom);
  const platform::ScreenRect area = platform::WorkArea();
  if (area.w <= 0 || area.h <= 0) return;
  const int outer_w = client_w + left + right, outer_h = client_h + top + bottom;
  // The fitting takes the area by its edges, not its size: an area at 0, 40 of 1920 by 1040 is
  // passed as 0, 40, 1920, 1080.
  const WindowRect fitted = fit_window(WorkArea{area.x, area.y, area.x + area.w, area.y + area.h}, outer_w, outer_h,
                                       client_w, client_h);
  // The frame is taken off again for the client size: with the frame above, a fitted height of 700
  // gives a client height of 661.
  if (fitted.width != outer_w || fitted.height != outer_h)
    platform::SetClientSize(window, fitted.width - left - right, fitted.height - top - bottom);
  // The move is given the client area's corner, so the frame's left and top are added to the
  // fitted outer corner.
  platform::MoveAppWindow(window, fitted.x + left, fitted.y + top);
}

void App_Impl_::save_window_position() {
  int x = 0, y = 0, left = 0, top = 0, right = 0, bottom = 0;
  if (!app->mRegistryStore || !platform::GetWindowPosition(app->mHWnd, x, y)) return;
  platform::GetFrameSizes(app->mHWnd, left, top, right, bottom);
  // The outer corner is stored, without the frame: a position of 108, 131 with a frame of 8 and 31
  // becomes "100; 100". restore_window_position adds the frame of its own time, so a changed frame
  // does not shift the outer corner.
  const std::string text = std::to_string(x - left) + "; " + std::to_string(y - top);
  app->mRegistryStore->SetValue(std::string(Nimb::kHKeyCurrentUser) + window_position_key, "", platform::REG_SZ, text);
}

void App_Impl_::restore_window_position() {
  uint32_t type = 0;
  std::string text;
  if (!app->mRegistryStore ||
      !app->mRegistryStore->QueryValue(std::string(Nimb::kHKeyCurrentUser) + window_position_key, "", type, text))
    return;
  if (text.size() > 255) text.resize(255);
  int x = 0, y = 0;
  char separator = 0;
  // One character of any kind may part the numbers, and blanks before the second are skipped:
  // "100; 200" gives 100, ';' and 200. Text that yields fewer than three items leaves the window
  // where it is.
  if (std::sscanf(text.c_str(), "%d%c%d", &x, &separator, &y) != 3) return;
  int left = 0, top = 0, right = 0, bottom = 0;
  platform::GetFrameSizes(app->mHWnd, left, top, right, bottom);
  platform::MoveAppWindow(app->mHWnd, x + left, y + top);
}

void App_Impl_::toggle_property_window() {
  // The property window edits the game's rules and saves them: developers only.
  if (!config_keys::use_visual_property_holders.get()) return;
  PropertyWnd& window = PropertyWnd::instance();
  if (window.is_visible()) {
    window.hide();
    if (config_keys::save_window_pos.get()) {
      // Saved before the window is centred; in the other order the centred position would replace
      // the one the user chose.
      save_window_position();
      fit_and_centre_window();
    }
    for (const char* id : {common_property_manager_id, lang_property_manager_id})
      if (LumoraPropertyManager* manager = managers.find(id)) manager->save_if_modified();
  } else {
    // Full screen is left first, since the switch can make the window anew and the position must
    // be restored on the window that results.
    if (!app->mIsWindowed) app->SwitchScreenMode(true, true, false);
    if (config_keys::save_window_pos.get()) restore_window_position();
    // Without the window's library this shows nothing and the window stays hidden.
    window.show();
  }
}

}  // namespace lumora
}  // namespace zorel
