#include "game/farm/BugModifiers.h"

#include <cstdlib>

#include "core/io/IStream.h"
#include "core/io/OStream.h"

namespace zorel {
namespace green_vale {

namespace {

bool is_number_char(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// Takes the marker and the run of digits and dots after it out of the name; false (and the
// name unchanged) when the marker is missing or has no number after it.
bool take_suffix(std::string& name, char marker, std::string& number) {
  size_t at = name.find(marker);
  if (at == std::string::npos) return false;
  size_t end = at + 1;
  while (end < name.size() && is_number_char(name[end])) ++end;
  if (end == at + 1) return false;
  number = name.substr(at + 1, end - at - 1);
  name.erase(at, end - at);
  return true;
}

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
  take_int(name, '@', level);
  if (level == 0) return false;
  take_float(name, '*', life_k);
  take_float(name, '#', speed_k);
  take_int(name, '$', prize_count);
  take_float(name, '+', attack_k);
  return true;
}

void BugModifiers::save(io::OStream& out) const {
  io::write_int32(out, int32_t{0});
  io::write_int32(out, int32_t{level});
  io::write_int32(out, life_k);
  io::write_int32(out, speed_k);
  io::write_int32(out, int32_t{prize_count});
  io::write_int32(out, attack_k);
}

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
