#pragma once
// What both loading screens are: a black full-window screen with a progress bar, the
// percentage and a bug walking from the right edge to the left while a worker thread does slow
// work. The bar follows the worker, never ahead of it and at most one fill time from empty to
// full; a click lets it catch up at once. The bar and the text fade in over the first 0.2
// seconds of drawn updates. A failed worker is raised as a run-time error with its text on the
// next update, never finished as a success. Once the worker has ended and the bar has passed
// 0.9999 the screen queues its own pop and calls on_done_ once.
#include <functional>
#include <memory>
#include <string>

#include "core/lumora/gui/AnimationSpot.h"
#include "core/lumora/gui/StringSpot.h"
#include "core/lumora/screens/BasicScreen.h"
#include "game/frontend/LoadingJob.h"

namespace Nimb {
class Image;
}

namespace zorel {
namespace green_vale {

class GameSession;

class LoadingScreenBase : public lumora::BasicScreen {
 public:
  ~LoadingScreenBase() override;

  void on_calculate() override;
  void on_select_press() override;
  void draw(Nimb::Graphics* g) override;

  const LoadingBar& bar() const { return bar_; }
  const LoadingJob& job() const { return *job_; }
  lumora::StringSpot& text_spot() { return text_spot_; }
  lumora::AnimationSpot* bug_spot() const { return bug_spot_.get(); }
  float fade() const { return fade_; }

 protected:
  // Loads the skin's group "Loading" and prepares the bar and the text; the fill time is
  // "fill_time" of "root/loading" when that is above 0, else the one given.
  LoadingScreenBase(GameSession* session, float default_fill_time);

  // Picks one of the bugs named by "root/loading" (default "snail") and sets it walking at
  // the right edge with the picture the source gives for "data/bugs/<name>/move/right"; no
  // picture, no bug. False when no bug is named at all.
  using PictureSource = std::function<Nimb::Image*(const std::string& path)>;
  bool choose_bug_(const PictureSource& picture_source);
  // Starts the worker; its first target progress is the job's.
  void start_(std::unique_ptr<LoadingJob> job) { job_ = std::move(job); }

  // Each update after the bar has moved, before anything else.
  virtual void on_step_() {}
  // Once, after the pop is queued.
  virtual void on_done_() = 0;
  // The source location of the raised failure.
  virtual const char* failure_location_() const = 0;

  // The percentage text, and its place right of the bug's position (none without a bug).
  void set_percent_text_();
  void place_text_();
  void move_bug_to_bar_();
  // Where the front bug stands for the bar's progress.
  int bug_x_() const;

  GameSession* session_;
  float step_seconds_;

 private:
  void place_bugs_and_text_(Nimb::Graphics* g);

  float fade_ = 0.0f;
  LoadingBar bar_;
  lumora::AnimationSpot progress_spot_;
  bool drawn_ = false;
  float undrawn_seconds_ = 0.0f;  // steps since the fade and the bug last moved
  lumora::StringSpot text_spot_;
  std::shared_ptr<lumora::AnimationSpot> bug_spot_;
  bool finished_ = false;
  std::unique_ptr<LoadingJob> job_;
};

}  // namespace green_vale
}  // namespace zorel
