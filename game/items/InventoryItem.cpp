#include "game/items/InventoryItem.h"

#include "core/io/IStream.h"
#include "core/io/OStream.h"

namespace zorel {
namespace green_vale {

void InventoryItem::write(io::OStream& out) const {
  io::write_int32(out, 0);
  io::write_bool(out, removed_);
}

void InventoryItem::read(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);  // not used: every version holds the same
  io::read_bool(in, removed_);
}

}  // namespace green_vale
}  // namespace zorel
