/*
 * Takes a pest's strength out of its configured name, saves and loads it, and builds the matching
 * aura. parse lifts each marker with its number out of the string, so the caller is left with the
 * bare name. The level decides over the rest: at 0 the other markers are not read and there is no
 * aura.
 */
#include "game/pests/BugModifiers.h"

#include <cstdlib>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/skins/AnimationData.h"
#include "core/lumora/gui/AnimationSpot.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "engine/gfx/Image.h"

namespace zorel {
namespace green_vale {

namespace {

bool is_number_char(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// Takes the marker and the run of digits and dots after it out of the name; false (and the
// name unchanged) when the marker is missing or has no number after it.
bool take_suffix(std::string& name, char marker, std::string& number) {
  // For the marker "@", "beetle@3*1.5" gives the number "3" and leaves "beetle*1.5". Just the
  // first marker in the name is looked at.
  size_t at = name.find(marker);
  if (at == std::string::npos) return false;
  size_t end = at + 1;
  while (end < name.size() && is_number_char(name[end])) ++end;
  if (end == at + 1) return false;
  number = name.substr(at + 1, end - at - 1);
  name.erase(at, end - at);
  return true;
}

// Leaves value alone when the suffix is missing, so the defaults set by parse survive. Dots are
// taken along but end the number: "@2.7" gives 2.
void take_int(std::string& name, char marker, int& value) {
  std::string number;
  if (take_suffix(name, marker, number)) value = static_cast<int>(std::strtol(number.c_str(), nullptr, 10));
}

void take_float(std::string& name, char marker, float& value) {
  std::string number;
  if (take_suffix(name, marker, number)) value = std::strtof(number.c_str(), nullptr);
}

}  // namespace

bool BugModifiers::parse(std::string& name) {
  life_k = speed_k = attack_k = 1.0f;
  level = prize_count = 0;
  // The level is read first because it decides whether the others count. "beetle@2*1.5#0.8$3" ends
  // as "beetle" with level 2, life 1.5, speed 0.8 and prize count 3; the attack factor stays 1.
  take_int(name, '@', level);
  if (level == 0) return false;
  take_float(name, '*', life_k);
  take_float(name, '#', speed_k);
  take_int(name, '$', prize_count);
  take_float(name, '+', attack_k);
  return true;
}

std::shared_ptr<lumora::AnimationSpot> BugModifiers::make_aura(const ImageLookup& get_image) {
  if (level == 0) return nullptr;
  lumora::LumoraPropertyHolder holder("root/aura/aura_" + std::to_string(level), true);
  std::string image_name = holder.get_value("image", "");
  Nimb::Image* image = get_image ? get_image("common", image_name) : nullptr;
  if (!image) return nullptr;
  float play_time = holder.get_float("play_time", 1.0f);
  int rows = holder.get_int("rows", 1);
  math::Vector2I offset = holder.get_offset("offset", math::Vector2I(0, 0));
  aura_offset_x = offset.x();
  aura_offset_y = offset.y();
  // The picture is cut into one column of frames before the animation data is made from it.
  image->mNumRows = rows;
  image->mNumCols = 1;
  auto spot = std::make_shared<lumora::AnimationSpot>();
  spot->set_animation(image, std::make_shared<lumora::AnimationRegularData>(image));
  spot->set_play_time(play_time);
  spot->set_loop(true);
  spot->play();
  return spot;
}

void BugModifiers::save(io::OStream& out) const {
  io::write_int32(out, int32_t{0});
  io::write_int32(out, int32_t{level});
  io::write_int32(out, life_k);
  io::write_int32(out, speed_k);
  io::write_int32(out, int32_t{prize_count});
  io::write_int32(out, attack_k);
}

// Fields come in the order save writes them; the leading version number is read but selects
// nothing.
void BugModifiers::load(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  io::read_int32(in, level);
  io::read_int32(in, life_k);
  io::read_int32(in, speed_k);
  io::read_int32(in, prize_count);
  io::read_int32(in, attack_k);
}

}  // namespace green_vale
}  // namespace zorel
