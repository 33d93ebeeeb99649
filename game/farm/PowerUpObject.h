#pragma once
// A power-up that stands on the farm field once bought: the altar, the Neptune statue, the
// horn and the clock share this base. It rests in "stand" for a random time, turns "active"
// (a pulsing overlay) for a random time, and a click while active switches it to "action":
// the action animation plays and the kind's effect happens. Levels, prices, times, pictures
// and the kinds' own values come from "root/shop/<location>/<kind>" of the common properties.
#include <memory>
#include <string>

#include "core/Stopwatch.h"
#include "game/farm/FieldPowerUp.h"

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io

namespace green_vale {

class PowerUpObject : public FieldPowerUp {
 public:
  PowerUpObject(Farm* farm, std::string kind);
  ~PowerUpObject() override;

  // Advances both animations and renders the picture's hit mask again.
  void animate(float dt) override;
  // The main animation and, while active, the pulsing overlay.
  void draw(Nimb::Graphics* g) override;

  // Version 0 and the level; reading reloads everything else from the properties.
  virtual void write(io::OStream& out) const;
  virtual void read(io::IStream& in);

  // The start of a game day: reload, stand with a fresh stand time, the kind's own reset.
  void reset();
  // The state machine of a frame of the day, then the kind's running effect.
  void update_state(float dt);
  // Inside the picture's frame and on a pixel that is not transparent.
  bool contains_point(const math::Point2I& point) const;

  void apply_state_animation() override;

  // The overlay's opacity at a time of the pulse, in milliseconds: 0.4 to 1.0.
  static float overlay_alpha(long long elapsed_ms);

  const std::shared_ptr<lumora::AnimationSpot>& active_overlay() const { return active_overlay_; }

 protected:
  virtual void on_reset() {}
  // Reads the kind's own keys from level_properties (none at level 0).
  virtual void load_level_settings() {}
  // The kind's running effect, advanced at the end of every update_state.
  virtual void on_calculate(float) {}

 private:
  void on_levels_loaded_() override;

  std::shared_ptr<lumora::AnimationSpot> active_overlay_;
  Stopwatch stopwatch_;
  std::shared_ptr<Nimb::MemoryImage> hit_mask_;
};

}  // namespace green_vale
}  // namespace zorel
