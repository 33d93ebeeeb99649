#pragma once
// The maker's application (lumora::App) over the engine's application base; the game's
// green_vale::App derives from it. On top of the engine it loads the two configuration files, keeps
// its own fixed update step (see UpdateClock) that feeds the screen system, queues the window's
// input messages for that step, tracks the mouse for hover, refuses a close when the application
// says so, places the window in the desktop's work area and replaces the engine's resource manager
// by its own.
//
// The game's application derives from it and supplies the screen system and the answer to
// whether anything is left to run.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/lumora/screens/StepHost.h"
#include "engine/app/NimbAppBase.h"

namespace zorel {
namespace lumora {

class ResourceManager;
class ScreenSystem;
struct App_Impl_;

class App : public Nimb::NimbAppBase, public StepHost {
 public:
  App();
  ~App() override;

  void Init() override;
  void MakeWindow() override;
  bool DoUpdateFrames() override;
  void DoMainLoop() override;
  bool UpdateApp() override;
  void InputMessageHook(const platform::MessageRecord& m) override;

  // True when nothing is left to run; the update step then shuts the program down.
  virtual bool is_ready() = 0;
  // The application's screen system; asked once, in Init.
  virtual ScreenSystem* get_screen_system() = 0;
  // Asked on a close request of the window.
  virtual bool can_close() { return true; }

  ScreenSystem* screen_system() const;
  ResourceManager* resource_manager() const;
  // The current step length (with fixed steps the step; screens read it when built).
  int64_t update_step_ms() const override;
  float frame_time_s() const;
  float frame_rate() const;
  float lowest_frame_rate() const;

  // The two property files, set by the game after Init, before it loads them.
  void set_common_properties_path(const std::string& path);
  void set_language_properties_path(const std::string& path);
  // The base name of both configuration files ("config"); effective before Init only.
  void set_config_name(const std::string& name);
  // The user's configuration file, as Init loads it and the destructor saves it.
  std::string user_config_path() const;
  // Loads both configuration files (once; Init does it first).
  void load_configuration();
  // Writes the user's store to that file now (the options screen's OK does, so that a crash
  // later loses no option); false when nothing was written. Before Init the store holds
  // nothing of the player's and is not written.
  bool save_user_configuration();

  // The window procedure put in front of the engine's.
  static intptr_t window_proc(platform::WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);

  // The clock of the update step in milliseconds (tests put their own in); null restores
  // the stopwatch running since construction.
  void set_update_clock(std::function<int64_t()> clock);
  // Runs one application tick now (what each engine update does first).
  void tick();

 private:
  friend struct App_Impl_;
  std::unique_ptr<App_Impl_> impl_;
};

}  // namespace lumora
}  // namespace zorel
