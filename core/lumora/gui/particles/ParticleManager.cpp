/*
 * Runs a capped set of particle systems on a fixed time step and removes the finished ones. spawn
 * configures and fires a system, update steps it until it has burnt out, and draw paints what is
 * left. Systems are held by unique_ptr, so a pointer from spawn stays valid while others are
 * removed, until its own system is deleted.
 */
#include "core/lumora/gui/particles/ParticleManager.h"

namespace zorel {
namespace lumora {

ParticleManager::ParticleManager(float frames_per_second) : frames_per_second_(frames_per_second) {
  systems_.reserve(max_systems);
}

ParticleManager::~ParticleManager() = default;

ParticleSystem* ParticleManager::spawn(Nimb::Image* image, const ParticleInfo& info, float x, float y) {
  if (system_count() >= max_systems) return nullptr;
  auto system = std::make_unique<ParticleSystem>(info, image, frames_per_second_);
  system->set_additive(info.is_additive());
  system->fire_at(x, y);
  system->set_draw_offset(offset_x_, offset_y_);
  // Has to stay at one address while systems use it; fire_at draws no random values, so setting it
  // afterwards is early enough.
  if (own_random_) system->set_random(&random_);
  systems_.push_back(std::move(system));
  return systems_.back().get();
}

void ParticleManager::update(float dt) {
  accumulator_ += dt;
  if (accumulator_ > 1.0f) accumulator_ = 1.0f;
  while (accumulator_ >= step) {
    accumulator_ -= step;
    for (size_t i = 0; i < systems_.size();) {
      ParticleSystem* system = systems_[i].get();
      system->update(step);
      if (system->age() == ParticleSystem::not_firing && system->particle_count() == 0) {
        // The last system takes the slot and is stepped next.
        systems_[i] = std::move(systems_.back());
        // If the finished system is itself the last, the self-move leaves it in place and this
        // deletes it.
        systems_.pop_back();
        continue;
      }
      ++i;
    }
  }
}

void ParticleManager::draw(Nimb::Graphics* g) {
  for (const auto& system : systems_) system->draw(g);
}

// Compares addresses only, so a pointer to a deleted system may be passed.
bool ParticleManager::is_alive(const ParticleSystem* system) const {
  for (const auto& s : systems_) {
    if (s.get() == system) return true;
  }
  return false;
}

std::vector<Nimb::Rect> ParticleManager::drawn_areas() const {
  std::vector<Nimb::Rect> areas;
  for (const auto& system : systems_) {
    const Nimb::Rect area = system->drawn_area();
    if (area.width > 0 && area.height > 0) areas.push_back(area);
  }
  return areas;
}

void ParticleManager::kill_all() { systems_.clear(); }

// Reaches only systems spawned later; running ones keep their offset.
void ParticleManager::set_draw_offset(float x, float y) {
  offset_x_ = x;
  offset_y_ = y;
}

}  // namespace lumora
}  // namespace zorel
