/*
 * Turns a container's leading count into a loop bound, where -1 makes the caller's loop read
 * nothing.
 */
#include "game/state/SavedContainers.h"

namespace zorel {
namespace io {

int32_t read_container_count(IStream& in, int64_t min_element_bytes) {
  int32_t count = 0;
  read_int32(in, count);
  if (in.failed()) return -1;
  if (count == -2) {
    read_int32(in, count);
    if (in.failed()) return -1;
  }
  if (count < 0) {
    in.fail_damaged_("Negative element count.");
    return -1;
  }
  int64_t left = in.bytes_left();
  // With 100 bytes left and 28 per element, 3 passes (84) and 4 fails (112).
  if (left >= 0 && static_cast<int64_t>(count) * min_element_bytes > left) {
    in.set_state(eofbit | failbit);  // what reading the elements would come to
    return -1;
  }
  return count;
}

}  // namespace io
}  // namespace zorel
