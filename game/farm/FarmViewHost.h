#pragma once
// What the farm asks of the screen that shows its day: the field with the well on it, the
// weather and day-time dial and the statistics panel. The day screen makes its controls behind
// this interface and hands them to the farm (Farm::attach_view), so the farm drives what shows
// it without knowing the controls.
#include <memory>
#include <string>

#include "core/math/Point2.h"

namespace Nimb {
class Image;
class MemoryImage;
}  // namespace Nimb

namespace zorel {
namespace green_vale {

class Vegetation;

class FarmViewHost {
 public:
  virtual ~FarmViewHost() = default;

  // The farm's well was installed, replaced or removed: show Farm::well(), or none.
  virtual void well_changed() = 0;
  // The thirst hearts of a plant.
  virtual void show_vegetation_hunger(Vegetation* plant) = 0;
  // A new day: the dial shows the day's length, time and weather.
  virtual void start_day() = 0;
  // One frame, after the farm's own step: the panel, the dial, the field's objects, the well.
  virtual void update(float dt) = 0;
  // Where flying prizes land on the statistics panel: coins at the money number's position,
  // experience at the centre of the farm girl's portrait.
  virtual math::Point2I coin_target() const = 0;
  virtual math::Point2I exp_target() const = 0;
  // The panel's game-menu button was pressed and the press not yet taken.
  virtual bool menu_pressed() const = 0;
  virtual void clear_menu_pressed() = 0;
  // The red picture a thirsty plant of this stage shows over its picture, shared by the
  // stage's plants.
  virtual std::shared_ptr<Nimb::MemoryImage> thirst_picture(const std::string& stage, Nimb::Image* picture) = 0;
};

}  // namespace green_vale
}  // namespace zorel
