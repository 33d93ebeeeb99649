#pragma once
// The farm as its pests see it: the game it belongs to, its location and weather, its walk
// grid and planted beds, and the services a pest calls (arriving, leaving, dropping what it
// carries). The farm implements it, so the pests never include the farm.
#include <memory>
#include <string>
#include <vector>

#include "core/math/Point2.h"

namespace zorel {
namespace green_vale {

class Bug;
class Farm;
class Game;
class PlantBed;
class Vegetation;
class WayMap;

class FarmPlace {
 public:
  // The farm itself, handed on to the parts above the pests that know it.
  virtual Farm* farm() = 0;
  virtual Game* game() const = 0;
  virtual const std::string& location() const = 0;
  virtual int weather() const = 0;
  // The factor on every pest's speed (a power-up slows them).
  virtual float bug_speed_k() const = 0;
  virtual WayMap& way_map() = 0;

  // The installed beds, in the farm's order.
  virtual std::vector<PlantBed*> installed_beds() = 0;
  // The bed the plant stands on; null for none.
  virtual PlantBed* bed_of(const Vegetation& plant) = 0;
  virtual int planted_ridges_count() const = 0;
  virtual bool grows_product(const std::string& product) const = 0;

  virtual std::shared_ptr<Bug> add_bug(const std::string& kind, const math::Point2I& point) = 0;
  virtual void remove_bug(Bug* bug) = 0;
  virtual void drop_quest_items(const std::vector<std::string>& names, const math::Point2I& point) = 0;
  virtual void drop_prize(float k, const math::Point2I& point, bool all) = 0;

 protected:
  ~FarmPlace() = default;
};

}  // namespace green_vale
}  // namespace zorel
