#pragma once
// The record a loading screen shares with its worker thread, and the thread itself. The
// worker writes the progress and, on a failure, the error text and then the failed flag
// (released after the text, so a reader that sees the flag sees the whole text); the screen
// reads them every update and learns that the worker has ended from its exit code, never by
// joining. The destructor asks the worker to stop and waits for it without a time limit.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace zorel {
namespace green_vale {

class LoadingJob {
 public:
  // The exit code of a worker that has not ended yet.
  static constexpr int still_active = 259;

  // The work runs on its own thread, started here. It reports through set_progress, looks
  // at stop_requested between its steps, and fails by throwing; error_source gives the text
  // a failure reports (empty: the exception's own text).
  using Work = std::function<void(LoadingJob& job)>;
  using ErrorSource = std::function<std::string()>;
  LoadingJob(float first_progress, Work work, ErrorSource error_source = nullptr);
  ~LoadingJob();
  LoadingJob(const LoadingJob&) = delete;
  LoadingJob& operator=(const LoadingJob&) = delete;

  void set_progress(float progress) { progress_.store(progress); }
  float progress() const { return progress_.load(); }
  bool stop_requested() const { return stop_.load(); }

  // still_active while the worker runs; then 0 (done or stopped) or -1 (failed).
  int exit_code() const { return exit_code_.load(std::memory_order_acquire); }
  bool has_ended() const { return exit_code() != still_active; }
  bool failed() const { return failed_.load(std::memory_order_acquire); }
  // The failure's text; never empty once failed() is true.
  std::string error_text() const;

  // Sets the stop flag and waits for the worker.
  void stop_and_wait();
  // Waits for the worker to end by itself.
  void wait_for_end() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  void run_(const Work& work, const ErrorSource& error_source);

  std::atomic<float> progress_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> failed_{false};
  std::atomic<int> exit_code_{still_active};
  mutable std::mutex error_mutex_;
  std::string error_text_;
  std::thread thread_;
};

// The fraction of a group loaded so far; a group without resources counts as loaded.
float loaded_fraction(int loaded, int total);

// The bar drawn for a worker's progress: it follows the worker, never ahead of it, and grows
// at most step / fill_time per update.
class LoadingBar {
 public:
  LoadingBar(float step_seconds, float fill_time) : step_seconds_(step_seconds), fill_time_(fill_time) {}
  void follow(float target);
  // A click: the bar jumps to the worker.
  void jump_to(float target) { shown_ = target; }
  float shown() const { return shown_; }
  // Over once the worker has ended and the bar has passed 0.9999.
  bool is_complete(bool worker_ended) const { return worker_ended && shown_ > 0.9999f; }
  // The percentage text's number, rounded to the nearest integer.
  int percent() const;
  // The front bug's x over an 800-pixel road: 800 at the start, 0 at the end.
  int bug_x() const;
  // The same walk for a procession that reaches `behind` pixels left of that x and `ahead`
  // pixels right of it (the bug, its text and the bug's second picture): it starts with its
  // right end at the road's right edge and ends with its left end at x = 0, so it is seen
  // whole at both ends. With nothing around the x it is bug_x().
  int bug_x(int behind, int ahead) const;

 private:
  float step_seconds_;
  float fill_time_;
  float shown_ = 0.0f;
};

}  // namespace green_vale
}  // namespace zorel
