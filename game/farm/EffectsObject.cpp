#include "game/farm/EffectsObject.h"

#include "core/animation/InterpolatorManager.h"
#include "core/lumora/gui/particles/ParticleSystem.h"
#include "core/lumora/gui/particles/StaticParticles.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/MemoryImage.h"

namespace zorel {
namespace green_vale {

EffectsObject::EffectsObject(const std::string& kind)
    : interpolators_(std::make_unique<InterpolatorManager>()),
      particles_(std::make_unique<lumora::StaticParticles>()),
      path_("root/effects/" + kind),
      kind_(kind) {
  lumora::LumoraPropertyHolder properties(path_, true);
  time_ = properties.get_float("time", 0.0f);
  interpolator_k_ = properties.get_float("interpolator_k", 0.0f);
  part_path_ = properties.get_value("part_path", "");
  // Effects fly on the 3-D path only: drawing their particles' chances from the game's shared
  // random numbers would make the same play come out differently in 3-D and in software.
  particles_->manager().use_own_random();
  interpolators_->set_start(math::Vector2F(0, 0));
  interpolators_->set_end(math::Vector2F(0, 0));
  interpolators_->set_duration(time_);
  interpolators_->set_height(interpolator_k_);
  system_ = particles_->spawn(path_ + "/particles", 0.0f, 0.0f);
  interpolators_->rebuild();
}

EffectsObject::~EffectsObject() = default;

void EffectsObject::set_picture(const std::string& item_name) {
  lumora::Skin* skin = lumora::skin();
  lumora::Skin* common = lumora::common_skin();
  if (!skin || !common) return;
  lumora::SharedImage image = skin->shared_image(part_path_ + item_name);
  if (!image) return;
  picture_ = image;
  system_ = particles_->spawn(static_cast<Nimb::Image*>(image.get()), common->particle_info(path_ + "/particles"), 0.0f, 0.0f);
}

void EffectsObject::set_path(const math::Vector2F& from, const math::Vector2F& to) {
  interpolators_->set_start(from);
  interpolators_->set_end(to);
  if (system_) {
    system_->move_to(from.x(), from.y(), false);
    base_start_value_ = system_->settings().size_start;
    base_end_value_ = system_->settings().size_end;
  }
  interpolators_->rebuild();
  position_ = from;
  target_ = to;
  draw_base_ = static_cast<int>(from.y() > to.y() ? from.y() : to.y());
}

void EffectsObject::animate(float dt) {
  particles_->update(dt);
  // A trail that has fired for its lifetime and whose last particle has died is freed by its
  // manager: let go of it rather than steer or draw it.
  if (system_ && !particles_->is_alive(system_)) system_ = nullptr;
  if (elapsed_ > time_) return;
  elapsed_ += dt;
  position_ = interpolators_->position_at(elapsed_);
  remaining_ = time_ - elapsed_;
  if (!system_) return;
  lumora::ParticleInfo& settings = system_->settings();
  if (kind_ == "product") {
    settings.size_start = base_start_value_ * remaining_;
    settings.size_end = base_end_value_ * remaining_;
  } else if (kind_ == "water") {
    settings.particle_life_max = remaining_;
  } else if (kind_ == "prizes") {
    settings.size_start = base_start_value_ * remaining_ + 0.4f;
    settings.size_end = base_end_value_ * remaining_ + 0.4f;
  }
  system_->move_to(position_.x(), position_.y(), false);
}

void EffectsObject::draw(Nimb::Graphics* g) {
  if (system_) system_->draw(g);
}

}  // namespace green_vale
}  // namespace zorel
