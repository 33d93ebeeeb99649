#pragma once
// A short particle effect that flies from one point of the screen to another: product icons
// into the product barn, water out of or into the water barrel, prizes to the item
// statistics panel. Read from "root/effects/<kind>" ("time", "interpolator_k", "part_path");
// the particles come from the common skin's "root/effects/<kind>/particles".
#include <memory>
#include <string>

#include "core/math/Point2.h"
#include "core/math/Vector2.h"
#include "game/items/VisualObject.h"

namespace Nimb {
class MemoryImage;
}

namespace zorel {
namespace lumora {
class ParticleSystem;
class StaticParticles;
}  // namespace lumora

namespace green_vale {

class InterpolatorManager;

class EffectsObject : public VisualObject {
 public:
  // kind: "product", "water" or "prizes".
  explicit EffectsObject(const std::string& kind);
  ~EffectsObject() override;
  EffectsObject(const EffectsObject&) = delete;
  EffectsObject& operator=(const EffectsObject&) = delete;

  // Shows the item's picture (part_path + name) when the skin has it.
  void set_picture(const std::string& item_name);
  void set_path(const math::Vector2F& from, const math::Vector2F& to);

  // The larger y of the path plus 410.
  int draw_order() override { return draw_base_ + 410; }
  void animate(float dt) override;
  void draw(Nimb::Graphics* g) override;

  const std::string& kind() const { return kind_; }
  float time() const { return time_; }
  float elapsed() const { return elapsed_; }
  float remaining() const { return remaining_; }
  lumora::ParticleSystem* system() const { return system_; }
  math::Vector2F position() const { return position_; }
  math::Vector2F target() const { return target_; }

 private:
  std::unique_ptr<InterpolatorManager> interpolators_;
  std::unique_ptr<lumora::StaticParticles> particles_;
  float time_ = 0;
  float elapsed_ = 0;
  float interpolator_k_ = 0;
  int draw_base_ = 0;
  std::string part_path_;
  std::string path_;
  std::string kind_;
  lumora::ParticleSystem* system_ = nullptr;  // owned by particles_
  std::shared_ptr<Nimb::MemoryImage> picture_;  // kept while its particles show it
  float base_start_value_ = 0, base_end_value_ = 0;
  float remaining_ = 0;
  math::Vector2F position_{0, 0};
  math::Vector2F target_{0, 0};
};

}  // namespace green_vale
}  // namespace zorel
