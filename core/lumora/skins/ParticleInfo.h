#pragma once
// The settings of one particle emitter, as kept in a 128-byte little-endian settings file
// with no header. The image a system draws is not part of the record: systems keep it
// beside their copy of the record.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zorel {
namespace lumora {

struct ParticleInfo {
  static constexpr size_t record_size = 128;
  // Set in the flags word: normal alpha blending; clear: additive drawing.
  static constexpr uint32_t normal_blend_flag = 0x20000;

  uint32_t flags = 0;
  int32_t emission = 0;            // particles per second while firing
  float system_lifetime = 0;       // seconds of firing; -1 fires without end
  float particle_life_min = 0;     // seconds
  float particle_life_max = 0;
  float direction = 0;             // radians
  float spread = 0;                // width of the emission cone, radians
  uint8_t relative = 0;            // direction relative to the emitter's movement
  // Motion: pixels per second (squared) in the file; pixels per 0.01 s step once loaded.
  float speed_min = 0, speed_max = 0;
  float gravity_min = 0, gravity_max = 0;
  float radial_min = 0, radial_max = 0;
  float tangential_min = 0, tangential_max = 0;
  float size_start = 0, size_end = 0, size_variation = 0;
  float spin_start = 0, spin_end = 0, spin_variation = 0;
  float colour_start[4] = {0, 0, 0, 0};  // red, green, blue, alpha, 0..1
  float colour_end[4] = {0, 0, 0, 0};
  float colour_variation = 0;
  float alpha_variation = 0;

  bool is_additive() const { return (flags & normal_blend_flag) == 0; }
};

// Decodes a record as the file holds it (motion fields in file units). Fields not wholly
// within the data read as 0; true when the whole record was there.
bool decode_particle_record(const uint8_t* data, size_t size, ParticleInfo& out);
// The record's 128 bytes, motion fields written as they are.
std::array<uint8_t, ParticleInfo::record_size> encode_particle_record(const ParticleInfo& info);
// Converts the eight motion fields from the file's per-second units to per-step units.
void scale_motion_to_steps(ParticleInfo& info);

// Reads the settings file through the archive layer. A file that cannot be opened, or that
// is short, gives zeros for what it lacks and a warning in the log.
ParticleInfo load_particle_info(const std::string& file_name);

}  // namespace lumora
}  // namespace zorel
