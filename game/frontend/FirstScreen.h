#pragma once
// The program's first screen until the front end is built: a screen of the maker's controls
// on the skin path "root/first_screen" (the backdrop, the game's title, a line of the language
// text file and a button that leaves the game), so the game's input, drawing and layout run
// through the same controls every later screen uses. With the loading screens' switch on it
// loads the resource group "Common" on a worker thread behind a progress bar first, as the
// loading screen will.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/lumora/screens/BasicScreen.h"

namespace zorel {
namespace lumora {
class ResourceManager;
class StaticText;
class StringPushButton;
}  // namespace lumora

namespace green_vale {

struct FirstScreenTexts {
  std::wstring title;
  std::wstring line;
};

class FirstScreen : public lumora::BasicScreen {
 public:
  static constexpr const char* skin_path = "root/first_screen";

  // load_common: the group is not loaded yet and this screen loads it. leave: what the
  // button does.
  FirstScreen(lumora::ScreenSystem* system, lumora::ResourceManager* resources, FirstScreenTexts texts,
              bool load_common, std::function<void()> leave);
  ~FirstScreen() override;

  void on_activate() override;
  void on_calculate() override;
  void draw(Nimb::Graphics* g) override;

  // 0 to 1; above 0.9999 the group is loaded.
  float progress() const { return progress_.load(); }
  bool failed() const { return failed_.load(); }
  lumora::StaticText* title() const { return title_.get(); }
  lumora::StaticText* line() const { return line_.get(); }
  lumora::StringPushButton* button() const { return button_.get(); }

 private:
  void load_();
  void show_controls_(bool shown);

  lumora::ResourceManager* resources_;
  bool load_common_;
  std::unique_ptr<lumora::StaticText> title_;
  std::unique_ptr<lumora::StaticText> line_;
  std::unique_ptr<lumora::StringPushButton> button_;
  std::thread loader_;
  std::atomic<float> progress_{0};
  std::atomic<bool> failed_{false};
  std::atomic<bool> stop_{false};
  float drawn_progress_ = -1.0f;
};

}  // namespace green_vale
}  // namespace zorel
