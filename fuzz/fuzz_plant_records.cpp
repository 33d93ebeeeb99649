// Arbitrary bytes read as a plant's saved record with its products, or as a product lying on
// the ground with its drop controller, plant and product: nothing may crash, hang, leak or
// allocate more than the input could hold, and whatever loads must stand up to use (its
// answers, a copy, writing it again).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/io/RefsIo.h"
#include "fuzz/FuzzRecordInput.h"
#include "fuzz/FuzzSavedGame.h"
#include "game/farm/FlyingProduct.h"
#include "game/farm/Vegetation.h"
#include "game/farm/Product.h"
#include "game/pests/DropProductController.h"

using namespace zorel;
using namespace zorel::green_vale;

namespace {

void use_plant(Vegetation& plant) {
  plant.buy_price();
  plant.sell_price();
  std::string(plant.name());
  plant.draw_order();
  plant.update(0.5f);  // a plant on no ridge does nothing
  plant.thirst_alpha();
  plant.has_plain_product();
  plant.products().has_free_node();
  plant.products().has_product("p_romashka_1");
  fuzzing::WriteAgain([&](io::OStream& out) { plant.write(out); });
  plant.clone();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietSavedGameOnce();
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  fuzzing::ReadRecord(data, size, mode & 0x80, true, [&](io::IStream& in) {
    if (mode & 0x40) {
      FlyingProduct flying;
      flying.read(in);
      flying.draw_order();
      flying.has_landed();
      fuzzing::WriteAgain([&](io::OStream& out) { flying.write(out); });
    } else if (mode & 0x20) {
      std::shared_ptr<InventoryItem> item;
      io::read_ref(in, item);
      if (auto plant = std::dynamic_pointer_cast<Vegetation>(item)) use_plant(*plant);
    } else {
      auto plant = std::make_shared<Vegetation>();
      plant->read(in);
      use_plant(*plant);
    }
  });
  return 0;
}
