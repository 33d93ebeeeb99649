#pragma once
// The recording services for kits whose farms are real ones: whatever the game asks of a farm
// acts on the farm itself, as the program's services do, and is still logged. The recording
// services' own answers for farms hold only for the records they make.
#include <memory>
#include <string>

#include "game/farm/Farm.h"
#include "game/farm/Helper.h"
#include "game/farm/Vegetation.h"
#include "tests/game/support/GameTestKit.h"

namespace gametest {

class RealFarmServices : public RecordingServices {
 public:
  std::shared_ptr<gv::Farm> make_farm(gv::Game& game, const std::string& location) override {
    return std::make_shared<gv::Farm>(&game, location);
  }
  gv::InventoryManager& farm_inventory(gv::Farm& farm) override { return farm.inventory(); }
  void plant(gv::Farm& farm, const std::shared_ptr<gv::InventoryItem>& item) override {
    if (auto plant = std::dynamic_pointer_cast<gv::Vegetation>(item)) farm.add_vegetation(plant);
  }
  void start_farm_day(gv::Farm& farm) override {
    log.push_back("start_day " + farm.location());
    farm.start_day();
  }
  void helper_enter_farm(gv::Helper& helper, gv::Farm& farm) override {
    log.push_back("helper_enter " + farm.location());
    helper.enter_farm(&farm);
  }
  // The farm's and the helper's own records, as the program writes them.
  void write_farm(zorel::io::OStream& out, gv::Farm& farm) override { gv::write_farm_record(out, farm); }
  std::shared_ptr<gv::Farm> read_farm(zorel::io::IStream& in, gv::Game& game, std::string& location) override {
    return gv::read_farm_record(in, game, location);
  }
  void write_helper(zorel::io::OStream& out, gv::Helper& helper) override { gv::write_helper(out, helper); }
  std::shared_ptr<gv::Helper> read_helper(zorel::io::IStream& in, gv::Game& game) override {
    auto helper = std::make_shared<gv::Helper>();
    gv::read_helper(in, *helper);
    if (std::shared_ptr<gv::Farm> farm = game.get_current_farm()) helper->set_farm(farm.get());
    return helper;
  }
};

}  // namespace gametest
