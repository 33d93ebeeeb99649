#include "core/lumora/skins/ParticleInfo.h"

#include <cstring>

#include "core/Log.h"
#include "engine/base/LittleEndian.h"
#include "engine/base/PakInterfaceBase.h"

namespace zorel {
namespace lumora {
namespace {

// The record's fields in file order after the emission word and before the relative byte,
// and after it, as offsets into the struct's floats.
template <typename Visit>
void visit_floats(ParticleInfo& info, Visit visit) {
  float* before_relative[] = {&info.system_lifetime, &info.particle_life_min, &info.particle_life_max,
                              &info.direction, &info.spread};
  for (size_t i = 0; i < 5; ++i) visit(8 + 4 * i, *before_relative[i]);
  float* after_relative[] = {&info.speed_min,      &info.speed_max,      &info.gravity_min,    &info.gravity_max,
                             &info.radial_min,     &info.radial_max,     &info.tangential_min, &info.tangential_max,
                             &info.size_start,     &info.size_end,       &info.size_variation, &info.spin_start,
                             &info.spin_end,       &info.spin_variation, &info.colour_start[0], &info.colour_start[1],
                             &info.colour_start[2], &info.colour_start[3], &info.colour_end[0], &info.colour_end[1],
                             &info.colour_end[2],  &info.colour_end[3],  &info.colour_variation, &info.alpha_variation};
  for (size_t i = 0; i < 24; ++i) visit(32 + 4 * i, *after_relative[i]);
}

}  // namespace

bool decode_particle_record(const uint8_t* data, size_t size, ParticleInfo& out) {
  uint8_t bytes[ParticleInfo::record_size] = {};
  // Every field is a 4-byte word (the relative byte with its padding), so a field cut by
  // the end of the data is dropped whole rather than read in part.
  const size_t n = (size < ParticleInfo::record_size ? size : ParticleInfo::record_size) / 4 * 4;
  if (n > 0) std::memcpy(bytes, data, n);
  out = ParticleInfo();
  out.flags = Nimb::LoadU32(bytes);
  out.emission = static_cast<int32_t>(Nimb::LoadU32(bytes + 4));
  out.relative = bytes[28];
  visit_floats(out, [&](size_t offset, float& field) {
    const uint32_t bits = Nimb::LoadU32(bytes + offset);
    std::memcpy(&field, &bits, 4);
  });
  return size >= ParticleInfo::record_size;
}

std::array<uint8_t, ParticleInfo::record_size> encode_particle_record(const ParticleInfo& info) {
  std::array<uint8_t, ParticleInfo::record_size> bytes{};
  Nimb::StoreU32(bytes.data(), info.flags);
  Nimb::StoreU32(bytes.data() + 4, static_cast<uint32_t>(info.emission));
  bytes[28] = info.relative;
  ParticleInfo copy = info;
  visit_floats(copy, [&](size_t offset, float& field) {
    uint32_t bits = 0;
    std::memcpy(&bits, &field, 4);
    Nimb::StoreU32(bytes.data() + offset, bits);
  });
  return bytes;
}

void scale_motion_to_steps(ParticleInfo& info) {
  float* motion[] = {&info.speed_min,  &info.speed_max,  &info.gravity_min,    &info.gravity_max,
                     &info.radial_min, &info.radial_max, &info.tangential_min, &info.tangential_max};
  for (float* field : motion) *field /= 100.0f;
}

ParticleInfo load_particle_info(const std::string& file_name) {
  uint8_t bytes[ParticleInfo::record_size] = {};
  size_t got = 0;
  if (Nimb::PFILE* file = Nimb::p_fopen(file_name.c_str(), "rb")) {
    got = Nimb::p_fread(bytes, 1, static_cast<int>(sizeof bytes), file);
    Nimb::p_fclose(file);
  }
  // What the file does not hold reads as zero, so a missing or cut file gives a quiet
  // system rather than whatever memory held.
  if (got < ParticleInfo::record_size) {
    log_write(default_warning_log(), "can't load particle settings: ")
        << file_name << " (" << got << " of " << ParticleInfo::record_size << " bytes)" << std::endl;
  }
  ParticleInfo info;
  decode_particle_record(bytes, got, info);
  scale_motion_to_steps(info);
  return info;
}

}  // namespace lumora
}  // namespace zorel
