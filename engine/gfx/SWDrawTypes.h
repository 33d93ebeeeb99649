#pragma once
// The records the software triangle rasterizer passes around: the caller's float vertex, the
// 16.16 vertex every triangle filler receives, the texture and global colour records, the
// destination description and the filler signature.
#include <cstdint>

namespace Nimb {

// Destination pixel-format codes. Any other code draws as 0x8888.
constexpr int kSWFormat8888 = 0x8888;  // 32-bit, alpha kept
constexpr int kSWFormat888 = 0x888;    // 32-bit, top byte carries no alpha
constexpr int kSWFormat565 = 0x565;
constexpr int kSWFormat555 = 0x555;

// What callers hand to SWDrawShape: a position in destination pixels (pixel (i, j) is sampled
// at the integer point (i, j)), a texture coordinate as a fraction of the texture (0 left or top
// edge, 1 right or bottom edge) and a colour 0xAARRGGBB.
struct SWShapeVertex {
  float x = 0;
  float y = 0;
  float u = 0;
  float v = 0;
  uint32_t color = 0;
};

// One vertex handed to a filler: signed 16.16 values. a, r, g, b hold colour channels 0..255
// shifted left by 16; u and v are texels (0 .. texture width or height).
struct SWVertex {
  int32_t x = 0;
  int32_t y = 0;
  int32_t a = 0;
  int32_t r = 0;
  int32_t g = 0;
  int32_t b = 0;
  int32_t u = 0;
  int32_t v = 0;
};

// The texture: 0xAARRGGBB texels row after row, width texels a row, no gaps. The fillers read
// the texels, width and size only; size bounds every texel read.
struct SWTexture {
  const uint32_t* texels = nullptr;
  int32_t shift = 0;       // 16 - floor(log2(width))
  uint32_t columnMask = 0;  // (width - 1) << 16
  uint32_t rowMask = 0;     // (height - 1) << 16
  int32_t width = 0;
  int32_t size = 0;  // width x height
  int32_t height = 0;
};

// The drawing colour, each channel 0..255.
struct SWGlobalColor {
  int32_t alpha = 255;
  int32_t red = 255;
  int32_t green = 255;
  int32_t blue = 255;
};

// A destination in memory: the address of pixel (0, 0), the bytes from one row to the next,
// the size in pixels and the pixel-format code.
struct SWSurface {
  void* pixels = nullptr;
  int32_t pitch = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t format = kSWFormat8888;
};

// A triangle filler: draws one whole triangle (three consecutive records) into the destination.
// It writes nothing but pixels inside the triangle and leaves the records as they were.
using SWDrawFunc = void (*)(const SWVertex* vertices, uint8_t* dest, int32_t pitch,
                            const SWTexture* texture, const SWGlobalColor* color);

}  // namespace Nimb
