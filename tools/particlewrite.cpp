// Writes a particle settings file (the 128-byte record) from a text description:
//   particlewrite IN.txt OUT.psi
// where IN.txt holds one field per line ('#' starts a comment), motion in pixels per second:
//   blend additive|normal          emission N (per second)      system_lifetime S (-1: endless)
//   life MIN MAX (s)               direction RADIANS            spread RADIANS
//   relative 0|1                   speed MIN MAX                gravity MIN MAX
//   radial MIN MAX                 tangential MIN MAX           size START END VARIATION
//   spin START END VARIATION       colour_start R G B A         colour_end R G B A
//   colour_variation V             alpha_variation V
// Fields not given are 0.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/lumora/skins/ParticleInfo.h"
#include "platform/FileWrite.h"

namespace {

using zorel::lumora::ParticleInfo;

bool Fail(const std::string& in, int line, const std::string& what) {
  std::fprintf(stderr, "particlewrite: %s:%d: %s\n", in.c_str(), line, what.c_str());
  return false;
}

bool Parse(const std::string& in, ParticleInfo& info) {
  std::ifstream file(in);
  if (!file) return Fail(in, 0, "cannot open");
  const std::map<std::string, std::vector<float*>> fields = {
      {"system_lifetime", {&info.system_lifetime}},
      {"life", {&info.particle_life_min, &info.particle_life_max}},
      {"direction", {&info.direction}},
      {"spread", {&info.spread}},
      {"speed", {&info.speed_min, &info.speed_max}},
      {"gravity", {&info.gravity_min, &info.gravity_max}},
      {"radial", {&info.radial_min, &info.radial_max}},
      {"tangential", {&info.tangential_min, &info.tangential_max}},
      {"size", {&info.size_start, &info.size_end, &info.size_variation}},
      {"spin", {&info.spin_start, &info.spin_end, &info.spin_variation}},
      {"colour_start", {&info.colour_start[0], &info.colour_start[1], &info.colour_start[2], &info.colour_start[3]}},
      {"colour_end", {&info.colour_end[0], &info.colour_end[1], &info.colour_end[2], &info.colour_end[3]}},
      {"colour_variation", {&info.colour_variation}},
      {"alpha_variation", {&info.alpha_variation}},
  };
  std::string text;
  for (int line = 1; std::getline(file, text); ++line) {
    text = text.substr(0, text.find('#'));
    std::istringstream words(text);
    std::string key, word;
    if (!(words >> key)) continue;
    if (key == "blend") {
      if (!(words >> word) || (word != "additive" && word != "normal")) return Fail(in, line, "blend additive|normal");
      info.flags = word == "normal" ? ParticleInfo::normal_blend_flag : 0;
    } else if (key == "emission") {
      if (!(words >> info.emission) || info.emission < 0) return Fail(in, line, "emission needs a count of 0 or more");
    } else if (key == "relative") {
      int relative = 0;
      if (!(words >> relative)) return Fail(in, line, "relative 0|1");
      info.relative = relative != 0 ? 1 : 0;
    } else {
      auto found = fields.find(key);
      if (found == fields.end()) return Fail(in, line, "unknown field '" + key + "'");
      for (float* value : found->second) {
        if (!(words >> *value)) return Fail(in, line, key + " needs " + std::to_string(found->second.size()) + " numbers");
      }
    }
    if (words >> word) return Fail(in, line, "unexpected text after the values");
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: particlewrite IN.txt OUT.psi\n");
    return 2;
  }
  ParticleInfo info;
  if (!Parse(argv[1], info)) return 1;
  const auto bytes = zorel::lumora::encode_particle_record(info);
  if (!platform::WriteFileReplacing(argv[2], bytes.data(), bytes.size())) {
    std::fprintf(stderr, "particlewrite: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
