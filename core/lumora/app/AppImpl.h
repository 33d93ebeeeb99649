#pragma once
// The private state of the maker's application (see App.h).
#include <cstdint>
#include <functional>
#include <string>

#include "core/Stopwatch.h"
#include "core/lumora/app/AppStepper.h"
#include "core/lumora/app/FrameRateCounter.h"
#include "core/lumora/properties/LumoraVisualHoldersManager.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "platform/Window.h"

namespace zorel {
namespace lumora {

class App;
class ResourceManager;

struct App_Impl_ {
  explicit App_Impl_(App* owner);
  ~App_Impl_();

  // One tick of the application: statistics, the steps the clock allows, then the end of
  // the program when nothing is left to run.
  void tick();
  int64_t now_ms() const { return clock ? clock() : static_cast<int64_t>(update_watch.elapsed_ms()); }

  // The configuration files, once per application.
  void load_configuration();
  std::string config_name_or_default() const;

  // The window: the procedure in front of the engine's, placement and its memory.
  void install_window_proc();
  void restore_window_proc();
  void track_mouse(uint32_t flags);
  void fit_and_centre_window();
  void save_window_position();
  void restore_window_position();
  // F9: the developer property window (developers only).
  void toggle_property_window();

  App* app;
  AppStepper stepper;
  ResourceManager* resource_manager = nullptr;
  PropertyManagers managers;
  // On-screen holder editing (Ctrl+H, developers only): published at the configuration step
  // when "app/@use_visual_property_holders" is on; while it is active input goes to it.
  LumoraVisualHoldersManager visual_holders;

  Stopwatch update_watch;
  std::function<int64_t()> clock;
  // The time the window went to the background; negative while it is in front.
  int64_t inactive_since_ms = -1;
  FrameRateCounter frame_rate;

  bool configuration_loaded = false;
  bool lock_step_set_here = false;  // a demo's: cleared again as the application goes
  // The engine's procedure, which ours chains to; null until the window is made.
  platform::WindowProc previous_window_proc = nullptr;
  std::string config_name = "config";
  std::string common_properties_path = "xml/properties.xml";
  std::string language_properties_path;
};

}  // namespace lumora
}  // namespace zorel
