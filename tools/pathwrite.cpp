// Positions paths for the game's data:
//   pathwrite paint OUT.png WIDTH HEIGHT X,Y [X,Y ...]
//       paints a path image: the points in increasing colours (the blue channel, then green,
//       counting up from 1), everything else transparent black, as an artist would paint it
//   pathwrite IN.png OUT.path
//       reads a painted path image (points ordered by colour) and writes the path stream
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/io/FileStream.h"
#include "core/lumora/paths/PositionsPath.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/res/ImageLib.h"

namespace {

int Paint(int argc, char** argv) {
  const int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096) {
    std::fprintf(stderr, "pathwrite: the size must be 1..4096 each way\n");
    return 1;
  }
  Nimb::ImageLib::Image image(w, h);
  uint32_t order = 1;
  for (int i = 5; i < argc; ++i, ++order) {
    int x = -1, y = -1;
    if (std::sscanf(argv[i], "%d,%d", &x, &y) != 2 || x < 0 || y < 0 || x >= w || y >= h) {
      std::fprintf(stderr, "pathwrite: '%s' is not a point inside the image\n", argv[i]);
      return 1;
    }
    image.GetBits()[y * w + x] = 0xFF000000u | order;
  }
  if (!Nimb::ImageLib::WritePNGImage(argv[2], &image)) {
    std::fprintf(stderr, "pathwrite: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}

int Convert(const char* in, const char* out) {
  std::unique_ptr<Nimb::ImageLib::Image> image(Nimb::ImageLib::GetImage(in, false));
  if (!image) {
    std::fprintf(stderr, "pathwrite: cannot read %s\n", in);
    return 1;
  }
  Nimb::MemoryImage pixels;
  pixels.SetBits(image->GetBits(), image->GetWidth(), image->GetHeight(), true);
  zorel::lumora::PositionsPath path(&pixels);
  zorel::io::OFStream stream(out);
  stream << path;
  stream.close();
  if (!stream.good()) {
    std::fprintf(stderr, "pathwrite: cannot write %s\n", out);
    return 1;
  }
  std::printf("pathwrite: %d points from %s\n", path.size(), in);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 6 && std::string(argv[1]) == "paint") return Paint(argc, argv);
  if (argc == 3) return Convert(argv[1], argv[2]);
  std::fprintf(stderr, "usage: pathwrite paint OUT.png WIDTH HEIGHT X,Y [X,Y ...]\n       pathwrite IN.png OUT.path\n");
  return 2;
}
