#pragma once
// The modifiers of a pest, written as suffixes of its name in the wave configuration:
// "@" level, "*" life factor, "#" speed factor, "$" prize count, "+" attack factor.
#include <functional>
#include <memory>
#include <string>

namespace Nimb {
class Image;
}

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io
namespace lumora {
class AnimationSpot;
}

namespace green_vale {

struct BugModifiers {
  int level = 0;  // 0: a plain pest
  float life_k = 1.0f;
  float speed_k = 1.0f;
  int prize_count = 0;
  float attack_k = 1.0f;
  int aura_offset_x = 0, aura_offset_y = 0;

  // Resets the values, then takes the suffixes out of the name. Without a level (or with
  // level 0) the other suffixes stay in the name and false is returned.
  bool parse(std::string& name);

  // The game's picture of a group and name, or null (the game's resource cache).
  using ImageLookup = std::function<Nimb::Image*(const std::string& group, const std::string& name)>;
  // The looping aura of a pest of this level ("root/aura/aura_" + level), playing; empty for
  // level 0 or when its picture does not exist. Sets the aura offset.
  std::shared_ptr<lumora::AnimationSpot> make_aura(const ImageLookup& get_image);

  // The record inside a pest's saved record; the aura offset is not part of it.
  void save(io::OStream& out) const;
  void load(io::IStream& in);
};

}  // namespace green_vale
}  // namespace zorel
