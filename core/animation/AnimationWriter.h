#pragma once
// Writes scenes and sound lists in the newest form of the ".a3d" and ".snd" streams, for the
// tools that make scene files and for tests.
#include "core/animation/Animation.h"
#include "core/io/OStream.h"

namespace zorel {
namespace lumora {
namespace a3d {

// Version 7: objects, named transformations, cameras, camera switcher, 3-D flag, frame range, fog.
void write_animation(io::OStream& out, Animation& animation);
// Version 3: SoundInfo records of version 3, then the loop flag.
void write_sounds(io::OStream& out, const std::vector<std::shared_ptr<Animation::SoundInfo>>& sounds, bool loops);

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
