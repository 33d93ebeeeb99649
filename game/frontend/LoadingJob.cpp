/*
 * Carries one piece of work through its own thread to an exit code and, if it throws, a text, and
 * does the arithmetic for the bar drawn from its progress. The constructor starts the thread,
 * which ends in run_, and stop_and_wait joins it. The bar functions take plain numbers and touch
 * no thread.
 */
#include "game/frontend/LoadingJob.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace zorel {
namespace green_vale {

namespace {
const char* const kUnknownFailure = "Loading failed.";
}

LoadingJob::LoadingJob(float first_progress, Work work, ErrorSource error_source) : progress_(first_progress) {
  thread_ = std::thread([this, work = std::move(work), error_source = std::move(error_source)] {
    run_(work, error_source);
  });
}

LoadingJob::~LoadingJob() { stop_and_wait(); }

void LoadingJob::stop_and_wait() {
  stop_.store(true);
  // Once joined, the thread is no longer joinable, so the destructor can call this again after an
  // owner already has.
  if (thread_.joinable()) thread_.join();
}

void LoadingJob::run_(const Work& work, const ErrorSource& error_source) {
  std::string text;
  try {
    work(*this);
    exit_code_.store(0, std::memory_order_release);
    return;
  } catch (const std::exception& e) {
    text = e.what();
  } catch (...) {
  }
  // A non-empty source text replaces the exception's; if the source itself throws, the earlier
  // text stands.
  if (error_source) {
    try {
      const std::string source_text = error_source();
      if (!source_text.empty()) text = source_text;
    } catch (...) {
    }
  }
  if (text.empty()) text = kUnknownFailure;
  {
    std::lock_guard<std::mutex> lock(error_mutex_);
    error_text_ = text;
  }
  failed_.store(true, std::memory_order_release);
  // Stored last, so a reader that sees the worker ended also sees failed_ and the text.
  exit_code_.store(-1, std::memory_order_release);
}

std::string LoadingJob::error_text() const {
  std::lock_guard<std::mutex> lock(error_mutex_);
  return error_text_;
}

float loaded_fraction(int loaded, int total) {
  if (total <= 0) return 1.0f;
  const float fraction = static_cast<float>(loaded) / static_cast<float>(total);
  return fraction >= 1.0f ? 1.0f : fraction;
}

void LoadingBar::follow(float target) {
  if (shown_ < target) shown_ += step_seconds_ / fill_time_;
  if (shown_ > target) shown_ = target;
}

int LoadingBar::percent() const { return static_cast<int>(std::lround(shown_ * 100.0f)); }

int LoadingBar::bug_x() const { return bug_x(0, 0); }

// With 150 behind and 50 ahead the way is 600, so x runs from 750 down to 150.
int LoadingBar::bug_x(int behind, int ahead) const {
  constexpr int road = 800;
  // A procession wider than the road walks no way at all: it stands with its left end at 0.
  const int way = std::max(road - behind - ahead, 0);
  return behind + static_cast<int>(std::lround((1.0f - shown_) * static_cast<float>(way)));
}

}  // namespace green_vale
}  // namespace zorel
