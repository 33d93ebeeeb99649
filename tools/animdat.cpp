// Writes a sprite animation data file ("_anim.dat") from a text description:
//   animdat IN.txt OUT_anim.dat
// where IN.txt holds, one per line ('#' starts a comment):
//   size WIDTH HEIGHT                          the frame box
//   frame LEFT TOP RIGHT BOTTOM OFFSETX OFFSETY  one frame, in order: its rectangle in the
//                                              sprite image (right and bottom outside it)
//                                              and its corner's place inside the frame box
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/lumora/skins/AnimationData.h"

namespace {

bool Fail(const std::string& in, int line, const char* what) {
  std::fprintf(stderr, "animdat: %s:%d: %s\n", in.c_str(), line, what);
  return false;
}

bool Parse(const std::string& in, zorel::lumora::AnimationOptimizedData& table) {
  std::ifstream file(in);
  if (!file) return Fail(in, 0, "cannot open");
  std::string text;
  bool has_size = false;
  for (int line = 1; std::getline(file, text); ++line) {
    text = text.substr(0, text.find('#'));
    std::istringstream words(text);
    std::string word;
    if (!(words >> word)) continue;
    if (word == "size") {
      int w = 0, h = 0;
      if (!(words >> w >> h) || w < 0 || h < 0) return Fail(in, line, "size needs two numbers of 0 or more");
      table.set_frame_size(w, h);
      has_size = true;
    } else if (word == "frame") {
      int v[6];
      for (int& n : v)
        if (!(words >> n)) return Fail(in, line, "frame needs six numbers");
      zorel::lumora::AnimationData::Frame frame;
      frame.rect = zorel::math::Rectangle2<int>(v[0], v[1], v[2], v[3]);
      frame.offset = zorel::math::Point2I(v[4], v[5]);
      table.add_frame(frame);
    } else {
      return Fail(in, line, "expected 'size' or 'frame'");
    }
    if (words >> word) return Fail(in, line, "unexpected text after the numbers");
  }
  if (!has_size) return Fail(in, 0, "no 'size' line");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: animdat IN.txt OUT_anim.dat\n");
    return 2;
  }
  zorel::lumora::AnimationOptimizedData table;
  if (!Parse(argv[1], table)) return 1;
  if (!table.save(argv[2])) {
    std::fprintf(stderr, "animdat: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
