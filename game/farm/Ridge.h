#pragma once
// One garden bed of a farm: a rectangle of the field that can hold one plant. It is drawn
// through its own obstacle, which also gives the rectangle it blocks on the walk grid while
// it is installed. Its geometry, picture and preferred plant come from the common property
// store, and every change there moves the ridge, its obstacle and its walk-grid cells.
#include <memory>
#include <string>

#include "core/lumora/properties/RectanglePropertyHolder.h"
#include "core/math/Dimensions2.h"
#include "core/math/Point2.h"
#include "game/pests/PlantBed.h"

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io

namespace green_vale {

class Farm;
class Obstacle;
class Vegetation;

// The ridge's rectangle in the developer property window: offered for picking only on the
// current location while the game screen or the farm shop screen is up.
class RidgeRectangleHolder : public lumora::RectanglePropertyHolder {
 public:
  RidgeRectangleHolder(const std::string& name, const math::Point2I& position, const math::Dimensions2I& dimensions,
                       const std::string& location);
  bool is_selectable() override;

 private:
  std::string location_;
};

// The ridge-editing state shared by all farms.
void set_current_ridge_location(const std::string& location);
void set_game_screen_enabled(bool enabled);
void set_shop_farm_enabled(bool enabled);

// What the pests see of it (PlantBed) goes to its plant.
class Ridge final : public PlantBed {
 public:
  Ridge();
  Ridge(const math::Point2I& centre, const math::Dimensions2I& size, std::shared_ptr<Obstacle> obstacle,
        const std::string& path);
  ~Ridge();
  Ridge(const Ridge&) = delete;
  Ridge& operator=(const Ridge&) = delete;

  // Binds position, dimensions, image, image_offset and veg_name of the ridge's record; each
  // applies its value at once and again on every change.
  void load(Farm* farm);

  // The top-left corner; the centre follows, the walk grid too while installed.
  void set_position(const math::Point2I& top_left);
  // Keeps the top-left corner.
  void set_dimensions(const math::Dimensions2I& size);

  Farm* farm() const { return farm_; }
  // The centre: top-left + size / 2, each half truncated.
  const math::Point2I& position() const override { return centre_; }
  math::Point2I top_left() const;
  const math::Dimensions2I& size() const override { return size_; }
  const std::shared_ptr<Obstacle>& obstacle() const { return obstacle_; }
  const std::shared_ptr<Vegetation>& vegetation() const { return vegetation_; }
  const std::string& veg_name() const { return veg_name_; }
  const std::string& path() const { return path_; }
  bool is_installed() const { return installed_; }

  // ---- the plant as the pests reach it
  bool has_plant() const override { return vegetation_ != nullptr; }
  bool plant_can_be_attacked() const override;
  bool plant_has_product(const std::string& product) const override;
  void take_plant_products() override;
  bool hit_plant(float damage) override;

  void set_vegetation(std::shared_ptr<Vegetation> vegetation) { vegetation_ = std::move(vegetation); }
  // Marks the plant removed and empties the ridge.
  void remove_vegetation();
  void set_installed(bool installed) { installed_ = installed; }

  static io::OStream& write(io::OStream& out, const Ridge& ridge);
  // Replaces the obstacle with a new one read from the record.
  static io::IStream& read(io::IStream& in, Ridge& ridge);

 private:
  void change_grid_(int delta);

  Farm* farm_ = nullptr;
  math::Point2I centre_{0, 0};
  math::Dimensions2I size_{0, 0};
  std::shared_ptr<Obstacle> obstacle_;
  std::shared_ptr<Vegetation> vegetation_;
  std::string path_;
  bool installed_ = false;
  std::string veg_name_;
  std::unique_ptr<RidgeRectangleHolder> properties_;
};

}  // namespace green_vale
}  // namespace zorel
