/*
 * Wraps a libopenmpt module as a player. Load parses the bytes, Render pulls stereo floats at the
 * mix rate and scales them to the 16-bit range, and Restart and the position setters clear the
 * ended flag so that rendering can resume.
 */
#include "ModulePlayer.h"

#include <libopenmpt/libopenmpt.hpp>

#include <sstream>

namespace gvaudio {

std::unique_ptr<ModulePlayer> ModulePlayer::Load(const void* bytes, size_t size) {
  if (!bytes || size == 0) return nullptr;
  try {
    std::ostringstream quiet;  // the library's load messages are not ours to print
    auto module = std::make_unique<openmpt::module>(bytes, size, quiet);
    // A repeat count of 0 plays once; the -1 used by SetLooping repeats without end.
    module->set_repeat_count(0);
    return std::unique_ptr<ModulePlayer>(new ModulePlayer(std::move(module)));
  } catch (const std::exception&) {
    // libopenmpt throws on data it cannot load; the caller gets null instead.
    return nullptr;
  }
}

ModulePlayer::ModulePlayer(std::unique_ptr<openmpt::module> module) : module_(std::move(module)) {}
// Defined here because unique_ptr needs the full module type to delete it, and the header only
// declares it.
ModulePlayer::~ModulePlayer() = default;

int ModulePlayer::Render(float* out, int frames) {
  if (ended_ || frames <= 0) return 0;
  size_t n = module_->read_interleaved_stereo(kMixRate, static_cast<size_t>(frames), out);
  // With an amplification of 2, a sample of 0.25 becomes 16383.5.
  const float scale = 32767.0f * amplification_;
  for (size_t i = 0; i < n * 2; ++i) out[i] *= scale;
  if (n < static_cast<size_t>(frames)) ended_ = true;
  return static_cast<int>(n);
}

void ModulePlayer::Restart() {
  module_->set_position_seconds(0.0);
  ended_ = false;
}

void ModulePlayer::SetLooping(bool looping) { module_->set_repeat_count(looping ? -1 : 0); }

bool ModulePlayer::SetOrder(int order, int row) {
  if (order < 0 || order >= module_->get_num_orders()) return false;
  module_->set_position_order_row(order, row);
  ended_ = false;
  return true;
}

int ModulePlayer::Order() const { return module_->get_current_order(); }
int ModulePlayer::Orders() const { return module_->get_num_orders(); }

bool ModulePlayer::SetSeconds(double seconds) {
  module_->set_position_seconds(seconds);
  ended_ = false;
  return true;
}

double ModulePlayer::Seconds() const { return module_->get_position_seconds(); }

}  // namespace gvaudio
