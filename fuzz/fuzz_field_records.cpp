// Arbitrary bytes read as a farm's walking grid record, an inventory record and a list of
// field controllers: nothing may crash, hang, leak or allocate more than the input could
// hold, and whatever loads must stand up to use (routes, obstacle removal, purging, writing).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "core/io/Factory.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "fuzz/FuzzRecordInput.h"
#include "fuzz/FuzzQuiet.h"
#include "game/items/InventoryManager.h"
#include "game/pests/Controller.h"
#include "game/pests/WayMap.h"
#include "game/state/SavedContainers.h"

using namespace zorel;
using namespace zorel::green_vale;

namespace {

// An item whose name and kind come from the record, as every real item's do.
struct FuzzItem : InventoryItem {
  std::string name_ = "a", kind_ = "k", use_;
  void write(io::OStream& out) const override {
    InventoryItem::write(out);
    io::write_string(out, name_);
    io::write_string(out, kind_);
    io::write_string(out, use_);
  }
  void read(io::IStream& in) override {
    InventoryItem::read(in);
    in.read_string(name_);
    in.read_string(kind_);
    in.read_string(use_);
  }
  int buy_price() const override { return 1; }
  int sell_price() const override { return 1; }
  const char* name() const override { return name_.c_str(); }
  const char* kind() const override { return kind_.c_str(); }
  std::shared_ptr<lumora::AnimationSpot> create_icon() const override { return nullptr; }
  std::shared_ptr<InventoryItem> clone() const override { return std::make_shared<FuzzItem>(*this); }
  const char* use_kind() const override { return use_.empty() ? nullptr : use_.c_str(); }
};

struct FuzzController : Controller {
  void update(float) override { finish(); }
};

Factory<FuzzItem> item_factory("class fuzzing::FuzzItem");
Factory<FuzzController> controller_factory("class fuzzing::FuzzController");

void use_map(const WayMap& loaded) {
  WayMap map = loaded;
  WayMap::Path path;
  WayMap::find_path(path, map, WayMap::NodeIndex{0, 0}, WayMap::NodeIndex{map.width() - 1, map.height() - 1});
  WayMap::NodeIndex near{};
  find_nearest_free_node(map, WayMap::NodeIndex{map.width() / 2, map.height() / 2}, 3, near);
  map.is_area_free(1, 1, 25);
  map.add_rect(math::Point2I(0, 0), math::Dimensions2I(60, 60));
  int id = map.add_obstacle(math::Point2I(40, 40), 25);
  while (!map.obstacles().empty()) map.remove_obstacle(map.obstacles().begin()->first);
  map.remove_obstacle(id);
}

void use_inventory(InventoryManager& inventory) {
  for (const auto& group : inventory.groups())
    for (const auto& entry : group.second.items())
      for (const auto& item : entry.second) {
        inventory.count(*item);
        inventory.holds_use_kind(*item);
        inventory.take(*item);
      }
  for (const auto& group : inventory.groups()) {
    if (InventoryGroup* found = inventory.find_group(group.first)) found->rekey();
  }
  inventory.on_new_day();
  inventory.remove_marked();
  std::stringbuf buffer;
  io::OStream out(&buffer);
  out.open_stream();
  inventory.write(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietMakerOnce();
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  WayMap map;
  InventoryManager inventory(nullptr);
  ControllerList controllers;
  fuzzing::ReadRecord(data, size, mode & 1, true, [&](io::IStream& in) {
    // Each record may come first, so that each is reached with whatever bytes lead.
    switch ((mode >> 1) % 3) {
      case 0:
        read_way_map(in, map);
        inventory.read(in, [](const InventoryItem& item) { item.clone(); });
        io::read_ref_list(in, controllers);
        break;
      case 1:
        inventory.read(in);
        read_way_map(in, map);
        break;
      default:
        io::read_ref_list(in, controllers);
        inventory.read(in);
        break;
    }
  });
  use_map(map);
  use_inventory(inventory);
  update_controllers(controllers, 0.032f);
  update_controllers(controllers, 0.032f);
  return 0;
}
