// Arbitrary bytes read as the saved record of one item class (products, weapons, water,
// wells, upgrades, storage items, quest items, prizes) or as object references naming those
// classes: nothing may crash, hang or leak, and whatever loads must stand up to use (its
// answers, a copy, writing it again).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "fuzz/FuzzRecordInput.h"
#include "fuzz/FuzzSavedGame.h"
#include "game/items/DroppedItem.h"
#include "game/farm/Product.h"
#include "game/items/QuestItem.h"
#include "game/farm/StorageItems.h"
#include "game/items/UpgradeFarmItem.h"
#include "game/farm/Water.h"
#include "game/items/Weapon.h"
#include "game/farm/WellItem.h"

using namespace zorel;
using namespace zorel::green_vale;

namespace {

std::shared_ptr<InventoryItem> make_item(uint8_t which) {
  const std::vector<std::function<std::shared_ptr<InventoryItem>()>> makers = {
      [] { return std::make_shared<Product>(); },         [] { return std::make_shared<Weapon>(); },
      [] { return std::make_shared<Water>(); },           [] { return std::make_shared<WellItem>(); },
      [] { return std::make_shared<UpgradeFarmItem>(); }, [] { return std::make_shared<WaterStorageItem>(); },
      [] { return std::make_shared<ProductStorageItem>(); }, [] { return std::make_shared<QuestItem>(); },
      [] { return std::make_shared<DroppedItem>(); },
  };
  return makers[which % makers.size()]();
}

void use_item(const InventoryItem& item) {
  item.buy_price();
  item.sell_price();
  std::string(item.name());
  std::string(item.kind());
  item.use_kind();
  try {
    item.clone();  // configured classes look their name up and may not find it
  } catch (const std::exception&) {
  }
  std::stringbuf buffer;
  io::OStream out(&buffer);
  out.open_stream();
  item.write(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietSavedGameOnce();
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  fuzzing::ReadRecord(data, size, mode & 0x80, true, [&](io::IStream& in) {
    if (mode & 0x40) {
      // References naming the classes, as the inventories hold them.
      // A later reference to an object of this pass gives the same object again: each is
      // used and freed once.
      std::vector<std::unique_ptr<io::Object>> owned;
      for (int i = 0; i < 4 && in.good(); ++i) {
        io::Object* object = in.read_object();
        bool seen = false;
        for (const auto& held : owned) seen = seen || held.get() == object;
        if (!object || seen) continue;
        owned.emplace_back(object);
        if (auto* item = dynamic_cast<InventoryItem*>(object)) use_item(*item);
      }
    } else {
      std::shared_ptr<InventoryItem> item = make_item(mode & 0x3F);
      item->read(in);
      use_item(*item);
    }
  });
  return 0;
}
