// Random triangle strips, clips, textures, colours and destinations thrown at the software
// triangle rasterizer, on 32-bit and 16-bit destinations. No byte outside the clip (narrowed to
// the destination) may change, nothing outside the destination's own rows and columns either,
// and a 555 pixel is never written with bit 15 set.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SWDrawShape.h"
#include "engine/gfx/SWDrawTable.h"

namespace {

struct Cursor {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
  uint8_t Byte() { return pos < size ? data[pos++] : 0; }
  uint16_t U16() { return uint16_t(Byte() | Byte() << 8); }
  uint32_t U32() { return uint32_t(U16()) | uint32_t(U16()) << 16; }
  float Raw() {
    const uint32_t bits = U32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  // Mostly coordinates near the picture with fractions; now and then any float at all.
  float Coordinate(float span) {
    const uint8_t kind = Byte();
    if (kind < 16) return Raw();
    return (int16_t(U16()) / 256.0f) * (span / 64.0f) + (kind & 0x0F) - 4.0f;
  }
};

void Check(bool ok) {
  if (!ok) std::abort();
}

constexpr int kMargin = 3;
constexpr uint32_t kGuard = 0xC3A5C3A5;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool tableFilled = (Nimb::InitSWDrawTable(), true);
  (void)tableFilled;
  Cursor in{data, size};

  const int width = 1 + in.Byte() % 48, height = 1 + in.Byte() % 48;
  const int extra = in.Byte() % 4;
  static const int kFormats[] = {Nimb::kSWFormat8888, Nimb::kSWFormat888, Nimb::kSWFormat565,
                                 Nimb::kSWFormat555, 0x4444};
  const int format = kFormats[in.Byte() % 5];
  const int pixelBytes = (format == Nimb::kSWFormat565 || format == Nimb::kSWFormat555) ? 2 : 4;

  // The destination lies inside a larger guarded buffer: kMargin rows above and below, kMargin
  // pixels to the left and extra + kMargin to the right.
  const int rowPixels = width + 2 * kMargin + extra;
  const int pitch = rowPixels * pixelBytes;
  const size_t bufferBytes = size_t(pitch) * (height + 2 * kMargin);
  std::vector<uint32_t> buffer((bufferBytes + 3) / 4, kGuard);
  uint8_t* bytes = reinterpret_cast<uint8_t*>(buffer.data());
  for (size_t i = 0; i < bufferBytes; ++i) bytes[i] = uint8_t(i * 131 + 7);
  const std::vector<uint8_t> before(bytes, bytes + bufferBytes);

  Nimb::SWSurface dest;
  dest.pixels = bytes + size_t(kMargin) * pitch + size_t(kMargin) * pixelBytes;
  dest.pitch = pitch;
  dest.width = width;
  dest.height = height;
  dest.format = format;

  const uint8_t clipKind = in.Byte();
  Nimb::Rect clip(int16_t(in.U16()) % 80, int16_t(in.U16()) % 80, int16_t(in.U16()) % 120, int16_t(in.U16()) % 120);
  if (clipKind < 8) clip = Nimb::Rect(int32_t(in.U32()), int32_t(in.U32()), int32_t(in.U32()), int32_t(in.U32()));

  std::unique_ptr<Nimb::MemoryImage> texture;
  const uint8_t textureKind = in.Byte();
  if (textureKind & 1) {
    const int tw = 1 + in.Byte() % 8, th = 1 + in.Byte() % 8;
    std::vector<uint32_t> texels(size_t(tw) * th);
    for (uint32_t& t : texels) t = in.U32();
    texture = std::make_unique<Nimb::MemoryImage>();
    texture->SetBits(texels.data(), tw, th, true);
  }
  const uint32_t packed = in.U32();
  const Nimb::Color color(int(packed >> 16 & 0xFF), int(packed >> 8 & 0xFF), int(packed & 0xFF), int(packed >> 24));
  const uint8_t flags = in.Byte();
  const int drawMode = (flags & 0xE0) == 0xE0 ? 1 : 0;
  const bool linear = flags & 1, vertexColors = flags & 2;

  const int count = in.Byte() % 9;
  std::vector<Nimb::SWShapeVertex> strip(static_cast<size_t>(count));
  for (Nimb::SWShapeVertex& v : strip) {
    v.x = in.Coordinate(float(width));
    v.y = in.Coordinate(float(height));
    v.u = in.Coordinate(2.0f) / 4.0f;
    v.v = in.Coordinate(2.0f) / 4.0f;
    v.color = in.U32();
  }

  Nimb::SWDrawShape(strip.data(), count, texture.get(), color, drawMode, clip, dest, linear, vertexColors);

  // The pixels that may change: the clip inside the destination, last column and row included.
  const Nimb::Rect area = clip.Intersection(Nimb::Rect(0, 0, width, height));
  for (int row = 0; row < height + 2 * kMargin; ++row) {
    for (int col = 0; col < rowPixels; ++col) {
      const int x = col - kMargin, y = row - kMargin;
      const bool writable = area.width > 0 && area.height > 0 && x >= area.x && x < area.x + area.width &&
                            y >= area.y && y < area.y + area.height;
      const size_t at = size_t(row) * pitch + size_t(col) * pixelBytes;
      const bool changed = std::memcmp(bytes + at, before.data() + at, size_t(pixelBytes)) != 0;
      // A 555 pixel is written with bit 15 clear: the packing never sets it, the blend drops it
      // and no field carries into it.
      if (writable && changed && format == Nimb::kSWFormat555) {
        uint16_t pixel;
        std::memcpy(&pixel, bytes + at, sizeof pixel);
        Check((pixel & 0x8000) == 0);
      }
      if (writable) continue;
      Check(!changed);
    }
  }
  return 0;
}
