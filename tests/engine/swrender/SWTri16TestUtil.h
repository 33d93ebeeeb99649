#pragma once
// 16-bit destinations for the triangle rasterizer's tests.
#include <cstdint>
#include <vector>

#include "tests/engine/swrender/SWTriTestUtil.h"

namespace swtri_test {

// A 16-bit picture filled with one value.
struct Picture16 {
  int width, height;
  std::vector<uint16_t> pixels;
  Picture16(int w, int h, uint16_t fill) : width(w), height(h), pixels(size_t(w) * h, fill) {}
  uint16_t& at(int x, int y) { return pixels[size_t(y) * width + x]; }
  uint8_t* bytes() { return reinterpret_cast<uint8_t*>(pixels.data()); }
  int32_t pitch() const { return width * 2; }
};

// A pixel from its fields: 565 (red 0-31, green 0-63, blue 0-31) and 555 (each 0-31).
constexpr uint16_t P565(int r, int g, int b) { return uint16_t(r << 11 | g << 5 | b); }
constexpr uint16_t P555(int r, int g, int b) { return uint16_t(r << 10 | g << 5 | b); }

// As One() for a 16-bit destination: draws (0,0), (2,0), (0,2) with the attributes of attrs onto
// a 3 x 3 picture of dest with the table entry index and returns pixel (0, 0); outsideKept tells
// whether pixels (1, 1) and (2, 2), outside the triangle, kept their value.
inline uint16_t One16(int index, uint16_t dest, const Nimb::SWVertex& attrs, const Nimb::SWTexture* t = nullptr,
                      const Nimb::SWGlobalColor* c = nullptr, bool* outsideKept = nullptr) {
  static const Nimb::SWTexture kNoTexture;
  static const Nimb::SWGlobalColor kWhite;
  Nimb::SWVertex v[3] = {attrs, attrs, attrs};
  v[0].x = Fx(0), v[0].y = Fx(0);
  v[1].x = Fx(2), v[1].y = Fx(0);
  v[2].x = Fx(0), v[2].y = Fx(2);
  Picture16 p(3, 3, dest);
  Nimb::InitSWDrawTable();
  Nimb::SWDrawTable[index](v, p.bytes(), p.pitch(), t ? t : &kNoTexture, c ? c : &kWhite);
  if (outsideKept) *outsideKept = p.at(2, 2) == dest && p.at(1, 1) == dest;
  return p.at(0, 0);
}

}  // namespace swtri_test
