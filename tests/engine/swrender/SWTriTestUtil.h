#pragma once
// Small pictures and vertex builders for the triangle rasterizer's tests.
#include <cstdint>
#include <vector>

#include "engine/gfx/SWDrawTable.h"
#include "engine/gfx/SWDrawTypes.h"

namespace swtri_test {

constexpr int32_t Fx(double v) { return int32_t(v * 65536.0); }

inline Nimb::SWVertex V(double x, double y) {
  Nimb::SWVertex v;
  v.x = Fx(x);
  v.y = Fx(y);
  return v;
}

// A vertex with a colour given as 16.16 channel values.
inline Nimb::SWVertex VC(double x, double y, int32_t a, int32_t r, int32_t g, int32_t b) {
  Nimb::SWVertex v = V(x, y);
  v.a = a, v.r = r, v.g = g, v.b = b;
  return v;
}

// A vertex with a texture coordinate in texels (16.16).
inline Nimb::SWVertex VT(double x, double y, int32_t u, int32_t v) {
  Nimb::SWVertex out = V(x, y);
  out.u = u, out.v = v;
  return out;
}

// A 32-bit picture filled with one value.
struct Picture {
  int width, height;
  std::vector<uint32_t> pixels;
  Picture(int w, int h, uint32_t fill) : width(w), height(h), pixels(size_t(w) * h, fill) {}
  uint32_t& at(int x, int y) { return pixels[size_t(y) * width + x]; }
  uint8_t* bytes() { return reinterpret_cast<uint8_t*>(pixels.data()); }
  int32_t pitch() const { return width * 4; }
};

struct Texture {
  std::vector<uint32_t> texels;
  Nimb::SWTexture record;
  Texture(int w, int h, uint32_t fill) : texels(size_t(w) * h, fill) {
    record.texels = texels.data();
    record.width = w;
    record.height = h;
    record.size = w * h;
  }
  uint32_t& at(int x, int y) { return texels[size_t(y) * record.width + x]; }
};

inline Nimb::SWGlobalColor Global(int a, int r, int g, int b) {
  Nimb::SWGlobalColor c;
  c.alpha = a, c.red = r, c.green = g, c.blue = b;
  return c;
}

// Calls the table entry for a 32-bit destination.
inline void Fill(int index, const Nimb::SWVertex* v, Picture& p, const Nimb::SWTexture* t = nullptr,
                 const Nimb::SWGlobalColor* c = nullptr) {
  static const Nimb::SWTexture kNoTexture;
  static const Nimb::SWGlobalColor kWhite;
  Nimb::InitSWDrawTable();
  Nimb::SWDrawTable[index](v, p.bytes(), p.pitch(), t ? t : &kNoTexture, c ? c : &kWhite);
}

}  // namespace swtri_test

namespace swtri_test {

// Draws the triangle (0,0), (2,0), (0,2), every vertex carrying the attributes of `attrs`, onto a
// 3 x 3 picture of `dest` with the table entry `index`; returns pixel (0, 0) and checks that
// pixel (2, 2), outside the triangle, kept its value.
inline uint32_t One(int index, uint32_t dest, const Nimb::SWVertex& attrs, const Nimb::SWTexture* t = nullptr,
                    const Nimb::SWGlobalColor* c = nullptr, bool* outsideKept = nullptr) {
  Nimb::SWVertex v[3] = {attrs, attrs, attrs};
  v[0].x = Fx(0), v[0].y = Fx(0);
  v[1].x = Fx(2), v[1].y = Fx(0);
  v[2].x = Fx(0), v[2].y = Fx(2);
  Picture p(3, 3, dest);
  Fill(index, v, p, t, c);
  if (outsideKept) *outsideKept = p.at(2, 2) == dest && p.at(1, 1) == dest;
  return p.at(0, 0);
}

// A vertex carrying only a colour (channels 0..255 as 16.16 values).
inline Nimb::SWVertex Colour(int32_t a, int32_t r, int32_t g, int32_t b) { return VC(0, 0, a, r, g, b); }
inline Nimb::SWVertex Colour8(int a, int r, int g, int b) { return Colour(a << 16, r << 16, g << 16, b << 16); }
// A vertex carrying only a texture coordinate (16.16 texels).
inline Nimb::SWVertex At(int32_t u, int32_t v) { return VT(0, 0, u, v); }

}  // namespace swtri_test
