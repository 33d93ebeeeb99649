#pragma once
// Stand-in for the logo and main menu screens until the front end is built: the field's
// colour over the whole window with the game's title and a line of the language text file,
// so a player sees the game running on its data. With the loading screens' switch on it
// loads the resource group "Common" itself on a worker thread behind a progress bar, as
// the loading screen will.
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

class FirstScreenBackdrop;

struct FirstScreenTexts {
  std::wstring title;
  std::wstring line;
};

class FirstScreenStandIn : public screens::Screen {
 public:
  // load_common: the group is not loaded yet and this screen loads it.
  FirstScreenStandIn(screens::ScreenSystem* system, Nimb::WidgetManager* widgets, lumora::ResourceManager* resources,
                     int width, int height, FirstScreenTexts texts, bool load_common);
  ~FirstScreenStandIn() override;

  void on_activate() override;
  void on_deactivate() override;

  // 0 to 1; above 0.9999 the group is loaded.
  float progress() const { return progress_.load(); }
  bool failed() const { return failed_.load(); }
  const FirstScreenTexts& texts() const { return texts_; }
  lumora::ResourceManager* resources() const { return resources_; }

 private:
  void load_();

  Nimb::WidgetManager* widgets_;
  lumora::ResourceManager* resources_;
  FirstScreenTexts texts_;
  bool load_common_;
  std::unique_ptr<FirstScreenBackdrop> backdrop_;
  std::thread loader_;
  std::atomic<float> progress_{0};
  std::atomic<bool> failed_{false};
  std::atomic<bool> stop_{false};
};

}  // namespace green_vale
}  // namespace zorel
