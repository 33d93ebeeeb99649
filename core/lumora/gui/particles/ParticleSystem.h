#pragma once
// One emitter: while it fires it creates particles at its rate around its location, and it
// moves, spins, scales and fades each of them until its lifetime ends. At most 500 particles
// live at once; the live ones fill the first slots.
#include <array>

#include "core/lumora/skins/ParticleInfo.h"
#include "engine/gfx/Rect.h"

namespace Nimb {
class Graphics;
class Image;
class Rand15Stream;
}  // namespace Nimb

namespace zorel {
namespace lumora {

struct Particle {
  float x = 0, y = 0;
  float vx = 0, vy = 0;  // pixels per step
  float gravity = 0, radial = 0, tangential = 0;
  float spin = 0, spin_delta = 0;
  float size = 0, size_delta = 0;
  float colour[4] = {0, 0, 0, 0};
  float colour_delta[4] = {0, 0, 0, 0};
  float age = 0, lifetime = 0;
};

class ParticleSystem {
 public:
  static constexpr int max_particles = 500;
  static constexpr float not_firing = -2.0f;
  static constexpr float firing_without_end = -1.0f;

  // The image is not owned. frames_per_second 0 steps by whatever each update is given.
  ParticleSystem(const ParticleInfo& info, Nimb::Image* image, float frames_per_second);

  void fire();
  void stop(bool kill_particles);
  void move_to(float x, float y, bool move_particles);
  void fire_at(float x, float y);
  void set_draw_offset(float x, float y);
  void update(float dt);
  void draw(Nimb::Graphics* g);
  // The pixels `draw` would reach now, as it places the picture on the same path (with or
  // without 3-D); empty when it would draw nothing.
  Nimb::Rect drawn_area() const;

  int particle_count() const { return count_; }
  float age() const { return age_; }
  const Particle& particle(int index) const { return particles_[static_cast<size_t>(index)]; }
  const ParticleInfo& info() const { return info_; }
  // The settings the next particles are made with; an effect in flight may change them
  // (sizes, lifetimes) as it goes.
  ParticleInfo& settings() { return info_; }
  Nimb::Image* image() const { return image_; }
  bool is_additive() const { return additive_; }
  void set_additive(bool additive) { additive_ = additive; }
  // New particles draw their random values from `random` (not owned) instead of the shared
  // generator; null goes back to the shared one.
  void set_random(Nimb::Rand15Stream* random) { random_ = random; }
  float emission_residue() const { return residue_; }

  // The area the live particles cover, gathered while tracking is on.
  void set_track_bounding_box(bool track) { track_box_ = track; }
  bool bounding_box_empty() const { return box_empty_; }
  float box_left() const { return box_[0]; }
  float box_top() const { return box_[1]; }
  float box_right() const { return box_[2]; }
  float box_bottom() const { return box_[3]; }

 private:
  void motion_step_(float dt);
  void emit_one_();
  void grow_box_(float x, float y);

  ParticleInfo info_;
  Nimb::Image* image_;
  bool additive_ = false;
  Nimb::Rand15Stream* random_ = nullptr;
  float step_ = 0;
  float accumulator_ = 0;
  float age_ = not_firing;
  float residue_ = 0;
  float prev_x_ = 0, prev_y_ = 0;
  float x_ = 0, y_ = 0;
  float offset_x_ = 0, offset_y_ = 0;
  int count_ = 0;
  float box_[4] = {0, 0, 0, 0};
  bool box_empty_ = true;
  bool track_box_ = false;
  std::array<Particle, max_particles> particles_;
};

}  // namespace lumora
}  // namespace zorel
