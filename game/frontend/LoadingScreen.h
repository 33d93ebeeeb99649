#pragma once
// The start-up loading screen: a full-window screen that loads the resource group "Common"
// on a worker thread while it shows a progress bar, the percentage and a bug walking from
// the right edge to the left. When the worker has ended and the bar has passed 0.9999 it
// pops itself, pushes the main menu and applies the custom-cursor option. A failure of the
// worker is raised as a run-time error with the worker's text on the next update.
#include <memory>
#include <string>

#include "core/lumora/gui/AnimationSpot.h"
#include "core/lumora/gui/StringSpot.h"
#include "core/lumora/screens/BasicScreen.h"
#include "game/frontend/LoadingJob.h"

namespace zorel {
namespace lumora {
class ResourceManager;
}

namespace green_vale {

class GameSession;

class LoadingScreen : public lumora::BasicScreen {
 public:
  // The shortest time for the bar to fill, unless "root/loading" gives "fill_time".
  static constexpr float default_fill_time = 8.0f;

  // The resource manager is the application's unless one is given.
  explicit LoadingScreen(GameSession* session, lumora::ResourceManager* resources = nullptr);
  ~LoadingScreen() override;

  void on_disable() override;
  void on_calculate() override;
  void on_select_press() override;
  void draw(Nimb::Graphics* g) override;

  const LoadingBar& bar() const { return bar_; }
  const LoadingJob& job() const { return *job_; }
  lumora::StringSpot& text_spot() { return text_spot_; }
  lumora::AnimationSpot* bug_spot() const { return bug_spot_.get(); }
  float fade() const { return fade_; }

 private:
  void update_text_();
  void place_bugs_and_text_(Nimb::Graphics* g);

  GameSession* session_;
  float step_seconds_;
  float fade_ = 0.0f;
  LoadingBar bar_;
  lumora::AnimationSpot progress_spot_;
  bool drawn_ = false;
  lumora::StringSpot text_spot_;
  std::shared_ptr<lumora::AnimationSpot> bug_spot_;
  bool finished_ = false;
  std::unique_ptr<LoadingJob> job_;
};

// Creates the start-up loading screen, keeps it (deleting an older one) and pushes it.
void show_loading(GameSession* session);
// Deletes the kept screen, if any (shut-down).
void delete_loading();

}  // namespace green_vale
}  // namespace zorel
