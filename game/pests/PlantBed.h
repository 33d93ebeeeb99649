#pragma once
// A garden bed as the pests see it: where it lies, and the plant on it, which a pest eats
// or robs of its products. The farm's ridges are these beds; the pests reach them only
// through this face, so they never include the farm's field.
#include <string>

#include "core/math/Dimensions2.h"
#include "core/math/Point2.h"

namespace zorel {
namespace green_vale {

class PlantBed {
 public:
  // The bed's centre.
  virtual const math::Point2I& position() const = 0;
  virtual const math::Dimensions2I& size() const = 0;
  virtual bool has_plant() const = 0;
  // A plant stands on the bed and may be attacked.
  virtual bool plant_can_be_attacked() const = 0;
  // A plant stands on the bed and bears the product.
  virtual bool plant_has_product(const std::string& product) const = 0;
  // Takes every product off the plant: a thief takes them all, not only the one it came for.
  virtual void take_plant_products() = 0;
  // Hits the plant with the damage; true when the plant is dead after it.
  virtual bool hit_plant(float damage) = 0;

 protected:
  ~PlantBed() = default;
};

}  // namespace green_vale
}  // namespace zorel
