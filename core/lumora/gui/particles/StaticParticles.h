#pragma once
// A control that puts a particle manager on the screen. The mouse passes through it. An update
// marks for drawing only where the particles were and where they are now (a few sparkles over
// a full-window map cost their own patches, not the map). When
// self-timed it advances its systems by the time elapsed between draws (kept up while draws
// come less than 5 ms apart, at most 0.1 s at once); its particles then take their random
// values from a generator of their own, so that how often frames are drawn never moves the
// game's shared sequence.
#include <string>
#include <vector>

#include "core/Stopwatch.h"
#include "core/lumora/gui/BasicStatic.h"
#include "core/lumora/gui/particles/ParticleManager.h"
#include "core/math/Point2.h"

namespace zorel {
namespace lumora {

class StaticParticles : public BasicStatic {
 public:
  StaticParticles();
  explicit StaticParticles(Control* parent);
  ~StaticParticles() override;

  // Null when 100 systems live, or when self-timed on a screen that is not shown.
  ParticleSystem* spawn(Nimb::Image* image, const ParticleInfo& info, float x, float y);
  // The common skin's image ("path") and particle record ("psi") of the element; null when
  // the element names no image.
  ParticleSystem* spawn(const std::string& element, const math::Point2I& point);
  ParticleSystem* spawn(const std::string& element, float x, float y);
  bool is_alive(const ParticleSystem* system) const { return manager_.is_alive(system); }
  void kill_all() { manager_.kill_all(); }
  void set_self_timed(bool self_timed);
  void update(float dt);
  ParticleManager& manager() { return manager_; }

  void on_draw(Nimb::Graphics* g) override;
  // Self-timed particles move as they are drawn: each step asks for the next drawing while
  // any are shown.
  void on_calculate(float dt) override;

 private:
  ParticleManager manager_{0.0f};
  bool self_timed_ = false;
  bool shown_ = false;  // self-timed systems were alive at the last drawing
  std::vector<Nimb::Rect> marked_;  // where the particles were at the last update
  Stopwatch stopwatch_;
};

}  // namespace lumora
}  // namespace zorel
