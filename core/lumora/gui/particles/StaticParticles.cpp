#include "core/lumora/gui/particles/StaticParticles.h"

#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/MemoryImage.h"

namespace zorel {
namespace lumora {

StaticParticles::StaticParticles() { set_mouse_transparent(this, true); }

StaticParticles::StaticParticles(Control* parent) : BasicStatic(parent, std::string()) {
  set_mouse_transparent(this, true);
}

StaticParticles::~StaticParticles() = default;

ParticleSystem* StaticParticles::spawn(Nimb::Image* image, const ParticleInfo& info, float x, float y) {
  // Self-timed systems move only as they are drawn: on a screen that is not shown they would
  // wait, each holding its particle store, and all burst at once when the screen comes back.
  if (self_timed_ && is_on_hidden_screen(this)) return nullptr;
  // The first systems' time starts now: an idle control is not drawn while nothing on it
  // changes, so its last drawing may lie far back.
  if (self_timed_ && !manager_.has_systems()) stopwatch_.reset();
  return manager_.spawn(image, info, x, y);
}

ParticleSystem* StaticParticles::spawn(const std::string& element, const math::Point2I& point) {
  return spawn(element, static_cast<float>(point.x()), static_cast<float>(point.y()));
}

ParticleSystem* StaticParticles::spawn(const std::string& element, float x, float y) {
  Skin* skin = common_skin();
  if (skin == nullptr) return nullptr;
  SharedImage image = skin->image_by_path(element);
  if (!image) return nullptr;
  return spawn(image.get(), skin->particle_info(element), x, y);
}

void StaticParticles::set_self_timed(bool self_timed) {
  self_timed_ = self_timed;
  if (self_timed) manager_.use_own_random();
}

void StaticParticles::update(float dt) {
  const bool had = manager_.has_systems();
  manager_.update(dt);
  // Particles killed since the last update leave their old places to be drawn again too.
  if (!had && !manager_.has_systems() && marked_.empty()) return;
  std::vector<Nimb::Rect> now = manager_.drawn_areas();
  for (const Nimb::Rect& area : marked_) mark_dirty(area);
  for (const Nimb::Rect& area : now) mark_dirty(area);
  marked_.swap(now);
}

void StaticParticles::on_draw(Nimb::Graphics* g) {
  if (self_timed_) {
    int64_t elapsed = stopwatch_.elapsed_ms();
    if (elapsed > 5) {
      if (elapsed > 100) elapsed = 100;
      update(static_cast<float>(elapsed) / 1000.0f);
      stopwatch_.reset();
    }
  }
  shown_ = manager_.has_systems();
  manager_.draw(g);
}

void StaticParticles::on_calculate(float dt) {
  BasicStatic::on_calculate(dt);
  if (self_timed_ && (shown_ || manager_.has_systems())) mark_dirty();
}

}  // namespace lumora
}  // namespace zorel
