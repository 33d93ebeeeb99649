#pragma once
// Owns up to 100 particle systems, steps them with a fixed 0.01 s step (at most one second
// of steps per update) and deletes each one that has stopped firing and has no particles
// left.
#include <memory>
#include <vector>

#include "core/lumora/gui/particles/ParticleSystem.h"
#include "engine/base/Random15.h"

namespace zorel {
namespace lumora {

class ParticleManager {
 public:
  static constexpr int max_systems = 100;
  static constexpr float step = 0.01f;

  explicit ParticleManager(float frames_per_second);
  ~ParticleManager();
  ParticleManager(const ParticleManager&) = delete;
  ParticleManager& operator=(const ParticleManager&) = delete;

  // Null when 100 systems exist. The image is not owned; the record's flags word chooses
  // additive drawing (blend bit clear) or normal blending.
  ParticleSystem* spawn(Nimb::Image* image, const ParticleInfo& info, float x, float y);
  void update(float dt);
  void draw(Nimb::Graphics* g);
  // The pixels each system's `draw` would reach now, those that draw anything.
  std::vector<Nimb::Rect> drawn_areas() const;
  bool is_alive(const ParticleSystem* system) const;
  bool has_systems() const { return !systems_.empty(); }
  int system_count() const { return static_cast<int>(systems_.size()); }
  void kill_all();
  void set_draw_offset(float x, float y);
  // Systems spawned from now on draw their particles' random values from the manager's own
  // generator, leaving the shared one alone (for systems stepped as frames are drawn).
  void use_own_random() { own_random_ = true; }

 private:
  float accumulator_ = 0;
  float frames_per_second_;
  float offset_x_ = 0, offset_y_ = 0;
  bool own_random_ = false;
  Nimb::Rand15Stream random_;
  std::vector<std::unique_ptr<ParticleSystem>> systems_;
};

}  // namespace lumora
}  // namespace zorel
