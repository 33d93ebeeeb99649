/*
 * Writes and reads the stored game values as one flat, versioned sequence of fields. The fields
 * carry no names or tags, so read must take them in exactly the order write puts them out. Older
 * records are shorter, and read skips what their version lacks.
 */
#include "game/quests/StoredState.h"

#include "core/io/IStream.h"
#include "core/io/OStream.h"

namespace zorel {
namespace green_vale {

namespace {
// Raise this whenever a field is added, and guard the new field's read by version, or older
// records would be read out of step.
const int32_t stored_state_record_version = 2;
}

void StoredState::write(io::OStream& out) const {
  io::write_int32(out, stored_state_record_version);
  io::write_bool(out, has_state);
  io::write_int32(out, barrels);
  io::write_int32(out, max_barrels);
  io::write_int32(out, boxes);
  io::write_int32(out, max_boxes);
  io::write_bool(out, well);
  io::write_bool(out, can_buy_well);
  io::write_bool(out, can_buy_water);
  io::write_bool(out, manual_work);
  io::write_int32(out, money);
  io::write_int32(out, installed_ridges);
  io::write_int32(out, all_ridges);
  io::write_string(out, pests_key);
  io::write_string_vector(out, reserved);
  io::write_bool(out, helper);
  for (bool farm : farms) io::write_bool(out, farm);
  for (bool town : towns) io::write_bool(out, town);
  for (bool recorded : power_up_recorded) io::write_bool(out, recorded);
  // The well level stands in the record twice, before and after the power-up levels; read takes
  // both, so dropping one would shift everything that follows.
  io::write_int32(out, well_level);
  for (int level : power_up_levels) io::write_int32(out, level);
  io::write_int32(out, well_level);
  io::write_string(out, weapon);
  io::write_string_vector(out, plants);
  products.write(out);
  io::write_int32(out, water_count);
}

void StoredState::read(io::IStream& in) {
  int32_t version = 0;
  if (!io::read_int32(in, version).good()) return;
  if (version < 0 || version > stored_state_record_version) {
    in.set_state(io::failbit);  // a newer game wrote it: refuse rather than misread
    return;
  }
  io::read_bool(in, has_state);
  io::read_int32(in, barrels);
  io::read_int32(in, max_barrels);
  io::read_int32(in, boxes);
  io::read_int32(in, max_boxes);
  io::read_bool(in, well);
  io::read_bool(in, can_buy_well);
  // A version 0 record lacks these two flags; they keep the values they had before the read.
  if (version > 0) {
    io::read_bool(in, can_buy_water);
    io::read_bool(in, manual_work);
  }
  io::read_int32(in, money);
  io::read_int32(in, installed_ridges);
  io::read_int32(in, all_ridges);
  in.read_string(pests_key);
  io::read_string_vector(in, reserved);
  if (!in.good()) return;
  io::read_bool(in, helper);
  for (bool& farm : farms) io::read_bool(in, farm);
  for (bool& town : towns) io::read_bool(in, town);
  for (bool& recorded : power_up_recorded) io::read_bool(in, recorded);
  io::read_int32(in, well_level);
  for (int& level : power_up_levels) io::read_int32(in, level);
  io::read_int32(in, well_level);
  in.read_string(weapon);
  // Records before version 2 end with the weapon. Empty plants and a false has_products make
  // restore_state leave beds, products and water alone.
  if (version < 2) {
    plants.clear();
    has_products = false;
    return;
  }
  io::read_string_vector(in, plants);
  if (!in.good()) return;
  products.read(in);
  io::read_int32(in, water_count);
  // This flag is not in the record itself; it is set only once the products and the water count
  // have been read without failure.
  if (in.good()) has_products = true;
}

}  // namespace green_vale
}  // namespace zorel
