#pragma once
// The show effect of the game's pushed screens: the screens below darken step by step while
// a picture of the pushed screen fades in over them, centred in the window. The progress
// advances only after a frame was drawn, so a slow frame never skips the fade. In 3-D the
// screens below are pictured once when the fade begins and that picture is drawn in their
// place: they are not drawn again while the fade runs (anything moving below holds still).
#include <memory>

#include "core/lumora/screens/ScreenEffect.h"

namespace Nimb {
class MemoryImage;
class RTImage;
}

namespace zorel {
namespace lumora {
class App;
}

namespace green_vale {

class FaderPushScreenEffect : public lumora::PushScreenEffect {
 public:
  // The application gives the window size and the update step.
  FaderPushScreenEffect(lumora::BasicScreen* screen, lumora::App* app, float fade_seconds);
  ~FaderPushScreenEffect() override;

  // Pictures the screen and starts from nothing.
  void start() override;
  // One step of the application's update period, taken only when a frame was drawn since.
  void update(float) override;
  bool is_running() override { return progress_ < 1.0f; }
  void draw(Nimb::Graphics* g) override;
  // Frees the pictures; the screens below are drawn again.
  void stop() override;

  float progress() const { return progress_; }

 private:
  lumora::App* app_;
  float dt_;
  std::unique_ptr<Nimb::MemoryImage> snapshot_;
  std::shared_ptr<Nimb::RTImage> below_;  // the window as it was below the fade (3-D only)
  bool picturing_ = false;                // while the window below is pictured: the fade draws nothing
  float progress_ = 0.0f;
  bool drawn_since_update_ = true;
  float rate_;
};

}  // namespace green_vale
}  // namespace zorel
