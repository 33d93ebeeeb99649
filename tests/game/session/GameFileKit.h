#pragma once
// The services of the game file's tests: the recording services, with small records of their
// own for the farms, towns, helper and quest information, and items of a saved test class.
#include <memory>
#include <string>

#include "core/io/Factory.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "game/session/GameRoot.h"
#include "tests/core/support/StreamBytes.h"
#include "tests/game/farm/FarmTestKit.h"
#include "tests/game/support/GameTestKit.h"

namespace sessiontest {

namespace gv = zorel::green_vale;

// An item that saves its name, kind and place.
class SavedKitItem : public gv::InventoryItem {
 public:
  // Leaves the name and kind empty and farm_ false until read() fills them.
  SavedKitItem() = default;
  SavedKitItem(std::string name, std::string kind, bool farm) : name_(std::move(name)), kind_(std::move(kind)), farm_(farm) {}
  void write(zorel::io::OStream& out) const override {
    zorel::io::write_int32(out, 0);
    zorel::io::write_string(out, name_);
    zorel::io::write_string(out, kind_);
    zorel::io::write_bool(out, farm_);
  }
  void read(zorel::io::IStream& in) override {
    // The leading number is taken off the stream so that the name starts at the right byte; its
    // value is not used.
    int32_t version = 0;
    zorel::io::read_int32(in, version);
    in.read_string(name_);
    in.read_string(kind_);
    zorel::io::read_bool(in, farm_);
  }
  int buy_price() const override { return 0; }
  int sell_price() const override { return 0; }
  // The pointer belongs to name_, so it holds only while the item lives and its name is not read
  // again.
  const char* name() const override { return name_.c_str(); }
  const char* kind() const override { return kind_.c_str(); }
  std::shared_ptr<zorel::lumora::AnimationSpot> create_icon() const override { return nullptr; }
  std::shared_ptr<gv::InventoryItem> clone() const override { return std::make_shared<SavedKitItem>(name_, kind_, farm_); }
  bool in_farm_inventory() const override { return farm_; }

 private:
  std::string name_, kind_;
  bool farm_ = false;
};

// Spelled out as a literal because typeid names differ between compilers; renaming the class does
// not update it.
constexpr char saved_kit_item_class[] = "class sessiontest::SavedKitItem";

// Farm record: 0, location, day starts, the farm's inventory. Town record: 0, name, done.
// Helper record: 0, name. Quest information: 0.
class SavingServices : public gametest::RecordingServices {
 public:
  std::shared_ptr<gv::InventoryItem> create_item(gv::Game&, const std::string& name) override {
    // prototypes maps an item's name to its kind. A name it lacks gives null, while kind "plant"
    // or "water" gives an item for the farm inventory and kind "weapon" one that is not.
    auto found = prototypes.find(name);
    if (found == prototypes.end()) return nullptr;
    return std::make_shared<SavedKitItem>(name, found->second, found->second == "plant" || found->second == "water");
  }
  std::shared_ptr<gv::InventoryItem> make_weapon_item(const std::string& name) override {
    return std::make_shared<SavedKitItem>(name, "weapon", false);
  }
  void write_farm(zorel::io::OStream& out, gv::Farm& farm) override {
    gametest::FarmRecord& record = record_of(farm);
    zorel::io::write_int32(out, 0);
    zorel::io::write_string(out, record.location);
    zorel::io::write_int32(out, record.day_starts);
    record.inventory->write(out);
  }
  std::shared_ptr<gv::Farm> read_farm(zorel::io::IStream& in, gv::Game& game, std::string& location) override {
    int32_t version = 0;
    zorel::io::read_int32(in, version);
    in.read_string(location);
    // The location has to be read first, since the farm is made from it; the day count and
    // inventory that follow go into the record of this new farm.
    std::shared_ptr<gv::Farm> farm = make_farm(game, location);
    zorel::io::read_int32(in, record_of(*farm).day_starts);
    record_of(*farm).inventory->read(in);
    return farm;
  }
  void write_town(zorel::io::OStream& out, gv::SimpleTown& town) override {
    // The cast holds only for a town whose address is that of a TownRecord; a real SimpleTown must
    // not be passed.
    auto& record = *reinterpret_cast<gametest::TownRecord*>(&town);
    zorel::io::write_int32(out, 0);
    zorel::io::write_string(out, record.name);
    zorel::io::write_bool(out, record.done);
  }
  std::shared_ptr<gv::SimpleTown> read_town(zorel::io::IStream& in, gv::Game& game, std::string& name) override {
    int32_t version = 0;
    zorel::io::read_int32(in, version);
    in.read_string(name);
    // Made from the name just read, after which the saved done flag replaces the record's own.
    std::shared_ptr<gv::SimpleTown> town = make_town(game, name);
    zorel::io::read_bool(in, reinterpret_cast<gametest::TownRecord*>(town.get())->done);
    return town;
  }
  void write_helper(zorel::io::OStream& out, gv::Helper& helper) override {
    zorel::io::write_int32(out, 0);
    zorel::io::write_string(out, reinterpret_cast<gametest::ThingRecord*>(&helper)->name);
  }
  std::shared_ptr<gv::Helper> read_helper(zorel::io::IStream& in, gv::Game&) override {
    int32_t version = 0;
    zorel::io::read_int32(in, version);
    auto record = std::make_shared<gametest::ThingRecord>();
    in.read_string(record->name);
    // The aliasing constructor shares ownership of the record while pointing at its Helper handle,
    // so the record lives as long as the helper does and write_helper can cast back to it.
    return std::shared_ptr<gv::Helper>(record, gametest::token<gv::Helper>(*record));
  }
  void write_quest_info(zorel::io::OStream& out, gv::Game&) override { zorel::io::write_int32(out, 0); }
  // Takes off the single number written above, leaving the stream at whatever was saved next.
  void read_quest_info(zorel::io::IStream& in, gv::Game&) override {
    int32_t version = 0;
    zorel::io::read_int32(in, version);
  }

  // A helper of that name for a game.
  static std::shared_ptr<gv::Helper> helper(const std::string& name) {
    auto record = std::make_shared<gametest::ThingRecord>();
    record->name = name;
    return std::shared_ptr<gv::Helper>(record, gametest::token<gv::Helper>(*record));
  }
};

// The properties a new game reads.
constexpr char game_properties[] =
    "<common gold_at_start=\"60\" water_at_start=\"2\" vegetations_at_start=\"romashka\"/>";

}  // namespace sessiontest
