#include "core/lumora/gui/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/base/Random15.h"
#include "engine/base/Transform.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/ImageHost.h"
#include "engine/gfx/PlacedCopy.h"

namespace zorel {
namespace lumora {
namespace {

constexpr float half_pi = 1.5707964f;

// a..b, both ends included, from the given generator, or the shared 15-bit one without.
float r(Nimb::Rand15Stream* own, float a, float b) {
  const int value = own ? own->Next() : Nimb::Rand15();
  return a + (static_cast<float>(value) / static_cast<float>(Nimb::kRand15Max)) * (b - a);
}

// The classic approximate inverse square root, one refinement step.
float approx_inverse_sqrt(float value) {
  int32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  bits = 0x5F3759DF - (bits >> 1);
  float y = 0;
  std::memcpy(&y, &bits, 4);
  return y * (1.5f - 0.4999f * value * y * y);
}

// A colour channel as a byte. Values outside 0..1 are held at the ends, so a channel that
// overshoots does not wrap round to a dark or transparent one.
uint32_t channel_byte(float value) {
  if (!(value > 0.0f)) return 0;
  if (value >= 1.0f) return 255;
  return static_cast<uint32_t>(value * 255.0f);
}

// A float as an int for drawing; values past the int range (a damaged record) are held.
int to_pixel(float value) {
  if (!(value > -1e9f)) return -1000000000;
  if (value > 1e9f) return 1000000000;
  return static_cast<int>(value);
}

// The change per second that takes a value to its end over the lifetime; none for a
// particle without lifetime.
float delta_over(float end, float value, float lifetime) { return lifetime > 0.0f ? (end - value) / lifetime : 0.0f; }

}  // namespace

ParticleSystem::ParticleSystem(const ParticleInfo& info, Nimb::Image* image, float frames_per_second)
    : info_(info), image_(image), step_(frames_per_second > 0.0f ? 1.0f / frames_per_second : 0.0f) {}

void ParticleSystem::fire() {
  age_ = info_.system_lifetime == -1.0f ? firing_without_end : 0.0f;
  accumulator_ = 0.0f;
}

void ParticleSystem::stop(bool kill_particles) {
  age_ = not_firing;
  if (kill_particles) {
    count_ = 0;
    box_empty_ = true;
  }
}

void ParticleSystem::move_to(float x, float y, bool move_particles) {
  if (move_particles) {
    const float dx = x - x_, dy = y - y_;
    for (int i = 0; i < count_; ++i) {
      particles_[static_cast<size_t>(i)].x += dx;
      particles_[static_cast<size_t>(i)].y += dy;
    }
    prev_x_ += dx;
    prev_y_ += dy;
  } else if (age_ != not_firing) {
    prev_x_ = x_;
    prev_y_ = y_;
  } else {
    prev_x_ = x;
    prev_y_ = y;
  }
  x_ = x;
  y_ = y;
}

void ParticleSystem::fire_at(float x, float y) {
  stop(false);
  move_to(x, y, false);
  fire();
}

void ParticleSystem::set_draw_offset(float x, float y) {
  offset_x_ = x;
  offset_y_ = y;
}

void ParticleSystem::update(float dt) {
  if (step_ == 0.0f) {
    motion_step_(dt);
    return;
  }
  accumulator_ += dt;
  if (accumulator_ < step_) return;
  // One step per update at most; time beyond it is dropped.
  motion_step_(step_);
  accumulator_ = std::fmod(accumulator_, step_);
}

void ParticleSystem::grow_box_(float x, float y) {
  if (box_empty_) {
    box_[0] = box_[2] = x;
    box_[1] = box_[3] = y;
    box_empty_ = false;
    return;
  }
  if (x < box_[0]) box_[0] = x;
  if (y < box_[1]) box_[1] = y;
  if (x > box_[2]) box_[2] = x;
  if (y > box_[3]) box_[3] = y;
}

void ParticleSystem::motion_step_(float dt) {
  if (age_ >= 0.0f) {
    age_ += dt;
    if (age_ >= info_.system_lifetime) age_ = not_firing;
  }
  if (track_box_) box_empty_ = true;

  for (int i = 0; i < count_;) {
    Particle& p = particles_[static_cast<size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      --count_;
      p = particles_[static_cast<size_t>(count_)];
      continue;
    }
    const float vx = p.x - x_, vy = p.y - y_;
    const float inv = approx_inverse_sqrt(vx * vx + vy * vy);
    const float rx = vx * inv, ry = vy * inv;
    const float tx = -ry, ty = rx;
    p.vx += (rx * p.radial + tx * p.tangential) * dt;
    p.vy += (ry * p.radial + ty * p.tangential) * dt;
    p.vy += p.gravity * dt;
    p.x += p.vx;
    p.y += p.vy;
    p.spin += p.spin_delta * dt;
    p.size += p.size_delta * dt;
    for (int c = 0; c < 4; ++c) p.colour[c] += p.colour_delta[c] * dt;
    if (track_box_) grow_box_(p.x, p.y);
    ++i;
  }

  if (age_ != not_firing) {
    const float want = static_cast<float>(info_.emission) * dt + residue_;
    // A count past what can live is held there, so that a damaged rate cannot overflow.
    const float held = want > static_cast<float>(max_particles) ? static_cast<float>(max_particles) : want;
    const int n = held > 0.0f ? static_cast<int>(held) : 0;
    residue_ = want > static_cast<float>(max_particles) || !(want == want) ? 0.0f : want - static_cast<float>(n);
    for (int k = 0; k < n && count_ < max_particles; ++k) emit_one_();
  }
  prev_x_ = x_;
  prev_y_ = y_;
}

void ParticleSystem::emit_one_() {
  Particle& p = particles_[static_cast<size_t>(count_++)];
  const ParticleInfo& in = info_;
  p.age = 0.0f;
  p.lifetime = r(random_, in.particle_life_min, in.particle_life_max);
  const float along = r(random_, 0.0f, 1.0f);
  p.x = prev_x_ + (x_ - prev_x_) * along;
  p.y = prev_y_ + (y_ - prev_y_) * along;
  p.x += r(random_, -2.0f, 2.0f);
  p.y += r(random_, -2.0f, 2.0f);
  float angle = in.direction - half_pi + r(random_, 0.0f, in.spread) - in.spread / 2.0f;
  if (in.relative != 0) angle += std::atan2(prev_y_ - y_, prev_x_ - x_) + half_pi;
  const float speed = r(random_, in.speed_min, in.speed_max);
  p.vx = std::cos(angle) * speed;
  p.vy = std::sin(angle) * speed;
  p.gravity = r(random_, in.gravity_min, in.gravity_max);
  p.radial = r(random_, in.radial_min, in.radial_max);
  p.tangential = r(random_, in.tangential_min, in.tangential_max);
  p.size = r(random_, in.size_start, in.size_start + (in.size_end - in.size_start) * in.size_variation);
  p.size_delta = delta_over(in.size_end, p.size, p.lifetime);
  p.spin = r(random_, in.spin_start, in.spin_start + (in.spin_end - in.spin_start) * in.spin_variation);
  p.spin_delta = delta_over(in.spin_end, p.spin, p.lifetime);
  for (int c = 0; c < 3; ++c) {
    p.colour[c] = r(random_, in.colour_start[c], in.colour_start[c] + (in.colour_end[c] - in.colour_start[c]) * in.colour_variation);
  }
  p.colour[3] = r(random_, in.colour_start[3], in.colour_start[3] + (in.colour_end[3] - in.colour_start[3]) * in.alpha_variation);
  for (int c = 0; c < 4; ++c) p.colour_delta[c] = delta_over(in.colour_end[c], p.colour[c], p.lifetime);
  if (track_box_) grow_box_(p.x, p.y);
}

void ParticleSystem::draw(Nimb::Graphics* g) {
  if (g == nullptr || image_ == nullptr) return;
  const int saved_mode = g->GetDrawMode();
  if (additive_ && saved_mode == 0) g->SetDrawMode(1);
  if (!additive_ && saved_mode == 1) g->SetDrawMode(0);
  g->SetColorizeImages(true);
  const Nimb::Color saved_colour = g->GetColor();
  const bool accelerated = Nimb::GetImageHost()->Is3DAccelerated();
  const float h = static_cast<float>(image_->GetWidth()) * 0.5f;
  // With 3-D every particle is a turned and scaled copy of the image, and the system's copies
  // are handed over together, so that the device draws them in one draw.
  static thread_local std::vector<Nimb::PlacedCopy> copies;
  copies.clear();
  for (int i = 0; i < count_; ++i) {
    const Particle& p = particles_[static_cast<size_t>(i)];
    const uint32_t packed = channel_byte(p.colour[3]) << 24 | channel_byte(p.colour[0]) << 16 |
                            channel_byte(p.colour[1]) << 8 | channel_byte(p.colour[2]);
    const Nimb::Color colour(static_cast<int>(packed >> 16 & 0xFF), static_cast<int>(packed >> 8 & 0xFF),
                             static_cast<int>(packed & 0xFF), static_cast<int>(packed >> 24 & 0xFF));
    const float angle = p.spin * p.age;
    // A damaged record can drive a particle to infinity; there is nothing to draw there.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle)) continue;
    if (accelerated) {
      Nimb::Transform transform;
      transform.RotateRad(angle);
      transform.Scale(p.size, p.size);
      copies.push_back(Nimb::PlacedCopy{transform.GetMatrix(), p.x + offset_x_, p.y + offset_y_, colour});
    } else {
      // The software path turns the image but keeps its size.
      g->SetColor(colour);
      g->DrawImageRotatedAt(image_, to_pixel(p.x + offset_x_ - h), to_pixel(p.y + offset_y_ - h), angle,
                            to_pixel(h), to_pixel(h));
    }
  }
  if (!copies.empty()) g->DrawImageMatrices(image_, copies.data(), static_cast<int>(copies.size()));
  g->SetColor(saved_colour);
  g->SetColorizeImages(false);
  g->SetDrawMode(saved_mode);
}

Nimb::Rect ParticleSystem::drawn_area() const {
  if (image_ == nullptr || count_ == 0) return Nimb::Rect();
  const bool accelerated = Nimb::GetImageHost()->Is3DAccelerated();
  const float w = static_cast<float>(image_->GetWidth()), h = static_cast<float>(image_->GetHeight());
  // With 3-D the picture's centre sits on the particle and the picture turns and scales about
  // it: it reaches half its diagonal times the size. Without, the picture keeps its size and
  // turns about the whole point (c, c) placed as `draw` places it.
  const float half_diagonal = std::hypot(w, h) * 0.5f;
  const float half = w * 0.5f;
  const float c = static_cast<float>(to_pixel(half));
  const float turning_reach = std::hypot(std::max(c, w - c), std::max(c, h - c));
  float left = 0, top = 0, right = 0, bottom = 0;
  bool any = false;
  for (int i = 0; i < count_; ++i) {
    const Particle& p = particles_[static_cast<size_t>(i)];
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.spin * p.age)) continue;
    float x = p.x + offset_x_, y = p.y + offset_y_, reach = turning_reach;
    if (accelerated) {
      reach = std::fabs(p.size) * half_diagonal;
    } else {
      x = static_cast<float>(to_pixel(x - half)) + c;
      y = static_cast<float>(to_pixel(y - half)) + c;
    }
    if (!(reach < 1e9f)) reach = 1e9f;  // a size past any screen (or not a number) reaches everywhere
    left = any ? std::min(left, x - reach) : x - reach;
    top = any ? std::min(top, y - reach) : y - reach;
    right = any ? std::max(right, x + reach) : x + reach;
    bottom = any ? std::max(bottom, y + reach) : y + reach;
    any = true;
  }
  if (!any) return Nimb::Rect();
  // A pixel more on each side for filtering and one for the turned picture's edge rounding.
  constexpr int margin = 2;
  const int l = to_pixel(std::floor(left)) - margin, t = to_pixel(std::floor(top)) - margin;
  const int r = to_pixel(std::ceil(right)) + margin, b = to_pixel(std::ceil(bottom)) + margin;
  return Nimb::Rect(l, t, r - l, b - t);
}

}  // namespace lumora
}  // namespace zorel
