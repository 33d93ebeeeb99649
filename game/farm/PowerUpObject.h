#pragma once
// A power-up that stands on the farm field once bought: the altar, the Neptune statue, the
// horn and the clock share this base. It rests in "stand" for a random time, turns "active"
// (a pulsing overlay) for a random time, and a click while active switches it to "action":
// the action animation plays and the kind's effect happens. Levels, prices, times, pictures
// and the kinds' own values come from "root/shop/<location>/<kind>" of the common properties.
#include <memory>
#include <string>

#include "core/Stopwatch.h"
#include "core/math/Point2.h"
#include "core/math/Vector2.h"
#include "game/farm/StandActTimer.h"
#include "game/items/VisualObject.h"

namespace Nimb {
class MemoryImage;
}

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io
namespace lumora {
class AnimationSpot;
class LumoraPropertyHolder;
}  // namespace lumora

namespace green_vale {

class Farm;

class PowerUpObject : public VisualObject {
 public:
  PowerUpObject(Farm* farm, std::string kind);
  ~PowerUpObject() override;

  int draw_order() override { return position_.y(); }
  // Advances both animations and renders the picture's hit mask again.
  void animate(float dt) override;
  // The main animation and, while active, the pulsing overlay.
  void draw(Nimb::Graphics* g) override;

  // Version 0 and the level; reading reloads everything else from the properties.
  virtual void write(io::OStream& out) const;
  virtual void read(io::IStream& in);

  int level() const { return level_; }
  // No reload: load_levels follows when the caller wants one.
  void set_level(int level) { level_ = level; }
  int level_count() const { return level_count_; }
  bool can_upgrade() const { return level_ < level_count_; }
  int price() const { return price_; }
  const std::string& kind() const { return kind_; }
  Farm* farm() const { return farm_; }
  const std::string& state() const { return cycle_.state(); }
  float timer() const { return cycle_.timer(); }
  lumora::LumoraPropertyHolder* level_properties() const { return level_properties_.get(); }
  const math::Point2I& position() const { return position_; }

  // Rereads the levels, the current level's times and picture, the place and the kind's keys.
  void load_levels();
  // One level more when one is configured; nothing at the top.
  void level_up();
  // The start of a game day: reload, stand with a fresh stand time, the kind's own reset.
  void reset();
  // The state machine of a frame of the day, then the kind's running effect.
  void update_state(float dt);
  // A click while active starts the action and the effect; false otherwise.
  bool try_action(const math::Point2I& point);
  // 2 (the "gather_product" cursor) while active, else 0.
  int cursor_mode() const { return cycle_.cursor_mode(); }
  // Inside the picture's frame and on a pixel that is not transparent.
  bool contains_point(const math::Point2I& point) const;

  std::shared_ptr<lumora::AnimationSpot> make_stand_animation(int level) const;
  std::shared_ptr<lumora::AnimationSpot> make_active_animation(int level) const;
  std::shared_ptr<lumora::AnimationSpot> make_action_animation(int level) const;
  void apply_state_animation();

  // The overlay's opacity at a time of the pulse, in milliseconds: 0.4 to 1.0.
  static float overlay_alpha(long long elapsed_ms);

  // "root/shop/<location>/<kind>" and its level node "…/levels/level_<n>".
  std::string kind_node() const;
  std::string level_node(int n) const;

  const std::shared_ptr<lumora::AnimationSpot>& animation() const { return animation_; }
  const std::shared_ptr<lumora::AnimationSpot>& active_overlay() const { return active_overlay_; }

 protected:
  virtual void on_reset() {}
  // Reads the kind's own keys from level_properties (none at level 0).
  virtual void load_level_settings() {}
  virtual void act(const math::Point2I& point) = 0;
  // The kind's running effect, advanced at the end of every update_state.
  virtual void on_calculate(float) {}

 private:
  void render_mask_();

  Farm* farm_;
  std::string kind_;
  StandActTimer cycle_;
  int level_ = 0;
  int level_count_ = 0;
  int price_ = 0;
  std::unique_ptr<lumora::LumoraPropertyHolder> next_level_properties_;
  std::unique_ptr<lumora::LumoraPropertyHolder> level_properties_;
  // Where it stands once bought; an unbought one still takes part in the field's depth sort.
  math::Point2I position_{0, 0};
  std::shared_ptr<lumora::AnimationSpot> animation_;
  std::shared_ptr<lumora::AnimationSpot> active_overlay_;
  Stopwatch stopwatch_;
  std::shared_ptr<Nimb::MemoryImage> hit_mask_;
};

// The animation of a state node ("…/animations/stand" and so on) from the "common" pictures,
// sized to one frame and playing; empty when the node names no picture that loads.
// keep_last_frame leaves a played-out animation on its last frame instead of hiding it.
std::shared_ptr<lumora::AnimationSpot> load_power_up_animation(const std::string& node, bool keep_last_frame);
// "image_offset" of a node, (0, 0) when missing.
math::Vector2I read_image_offset(const std::string& node);
// The place of a power-up ("position" and "dimensions" of its node): its walking obstacle is
// stood there under the name, replacing an earlier one. Returns the position.
math::Point2I stand_on_field(Farm* farm, const std::string& name, const std::string& node);

// Reads a float key and keeps the field following later edits of the property.
float bind_float(lumora::LumoraPropertyHolder& holder, const char* key, float fallback, float& field);
int bind_int(lumora::LumoraPropertyHolder& holder, const char* key, int fallback, int& field);
std::string bind_text(lumora::LumoraPropertyHolder& holder, const char* key, const std::string& fallback,
                      std::string& field);

}  // namespace green_vale
}  // namespace zorel
