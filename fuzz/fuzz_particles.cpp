// Arbitrary bytes as a particle settings file, then a system built from it stepped for a
// while: any record must load and run without undefined behaviour, whatever its numbers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/lumora/skins/ParticleInfo.h"
#include "core/lumora/gui/particles/ParticleManager.h"
#include "engine/base/Random15.h"
#include "fuzz/FuzzFile.h"
#include "fuzz/FuzzQuiet.h"

using namespace zorel::lumora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietMakerOnce();
  const std::string path = fuzzing::WriteInput(data, size, "effect.psi");
  const ParticleInfo info = load_particle_info(path);
  // Loading reads the record and nothing else: the whole of it when there are 128 bytes.
  ParticleInfo direct;
  if (decode_particle_record(data, size, direct) != (size >= ParticleInfo::record_size)) __builtin_trap();
  if (size >= ParticleInfo::record_size && info.emission != direct.emission) __builtin_trap();

  Nimb::SeedRand15(1);
  ParticleManager manager(0.0f);
  ParticleSystem* system = manager.spawn(nullptr, info, 100.0f, 100.0f);
  if (system == nullptr) __builtin_trap();
  system->set_track_bounding_box(true);
  for (int i = 0; i < 30; ++i) {
    manager.update(0.02f);
    if (manager.is_alive(system)) {
      if (system->particle_count() < 0 || system->particle_count() > ParticleSystem::max_particles) __builtin_trap();
      system->move_to(100.0f + static_cast<float>(i), 100.0f, (i & 1) != 0);
    }
  }
  // A system of its own at uneven steps, as game objects drive them.
  ParticleSystem own(info, nullptr, 30.0f);
  own.fire_at(5.0f, 5.0f);
  for (int i = 0; i < 10; ++i) own.update(0.05f * static_cast<float>(i));
  return 0;
}
