#pragma once
// The first screen: the field's colour over the whole window and a bar showing how much of
// the resource group "Common" a worker thread has loaded.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "core/lumora/screens/Screen.h"

namespace Nimb {
class WidgetManager;
}

namespace zorel {
namespace lumora {
class ResourceManager;
}

namespace green_vale {

class StartBackdrop;

class StartScreen : public screens::Screen {
 public:
  StartScreen(screens::ScreenSystem* system, Nimb::WidgetManager* widgets, lumora::ResourceManager* resources,
              int width, int height);
  ~StartScreen() override;

  void on_activate() override;
  void on_deactivate() override;

  // 0 to 1; above 0.9999 the group is loaded.
  float progress() const { return progress_.load(); }
  bool failed() const { return failed_.load(); }

 private:
  void load_();

  Nimb::WidgetManager* widgets_;
  lumora::ResourceManager* resources_;
  std::unique_ptr<StartBackdrop> backdrop_;
  std::thread loader_;
  std::atomic<float> progress_{0};
  std::atomic<bool> failed_{false};
  std::atomic<bool> stop_{false};
};

}  // namespace green_vale
}  // namespace zorel
