#pragma once
// The controls that show a farm day on the game screen: the field with the well on it, the
// weather and day-time dial and the statistics panel. The game screen attaches them to its
// farm, which drives them through FarmViewHost.
#include <memory>

#include "game/farm/FarmViewHost.h"
#include "game/farm/ThirstPictures.h"

namespace zorel {
namespace lumora {
class Control;
}  // namespace lumora
namespace green_vale {

class Farm;
class FieldControl;
class ItemStatControl;
class WhetherTimeControl;

class FarmDayControls : public FarmViewHost {
 public:
  FarmDayControls(lumora::Control* root, Farm& farm);
  ~FarmDayControls() override;

  // Makes the controls under `root` and hands them to the farm.
  static FarmDayControls& attach(Farm& farm, lumora::Control* root);
  // The controls showing `farm`, or null.
  static FarmDayControls* of(const Farm& farm);

  FieldControl& field() const { return *field_; }
  ItemStatControl& stat_panel() const { return *stat_panel_; }
  WhetherTimeControl& dial() const { return *dial_; }

  void well_changed() override;
  void show_vegetation_hunger(Vegetation* plant) override;
  void start_day() override;
  void update(float dt) override;
  math::Point2I coin_target() const override;
  math::Point2I exp_target() const override;
  bool menu_pressed() const override;
  void clear_menu_pressed() override;
  std::shared_ptr<Nimb::MemoryImage> thirst_picture(const std::string& stage, Nimb::Image* picture) override;

 private:
  Farm& farm_;
  // In the order they are made; they go in the reverse order.
  std::unique_ptr<FieldControl> field_;
  std::unique_ptr<WhetherTimeControl> dial_;
  std::unique_ptr<ItemStatControl> stat_panel_;
  ThirstPictures thirst_pictures_;
};

}  // namespace green_vale
}  // namespace zorel
