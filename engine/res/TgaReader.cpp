// Uncompressed 32-bit TGA only: the pixel data follows the header directly, blue, green,
// red, alpha, bottom row first. Nothing else in the header is interpreted.
#include <memory>

#include "engine/base/PakInterfaceBase.h"
#include "engine/res/ImageCodecs.h"

namespace Nimb {
namespace ImageLib {

namespace {

bool ReadU8(PFILE* f, uint8_t* v) { return p_fread(v, 1, 1, f) == 1; }

bool ReadU16(PFILE* f, uint16_t* v) {
  uint8_t b[2];
  if (p_fread(b, 1, 2, f) != 2) return false;
  *v = static_cast<uint16_t>(b[0] | (b[1] << 8));
  return true;
}

Image* ReadTGA(PFILE* f) {
  uint8_t idLength, colorMapType, imageType, colorMapDepth, pixelDepth, descriptor;
  uint16_t colorMapOrigin, colorMapLength, xOrigin, yOrigin, width, height;
  // A header cut short is a bad file.
  if (!ReadU8(f, &idLength) || !ReadU8(f, &colorMapType) || !ReadU8(f, &imageType) ||
      !ReadU16(f, &colorMapOrigin) || !ReadU16(f, &colorMapLength) || !ReadU8(f, &colorMapDepth) ||
      !ReadU16(f, &xOrigin) || !ReadU16(f, &yOrigin) || !ReadU16(f, &width) || !ReadU16(f, &height) ||
      !ReadU8(f, &pixelDepth) || !ReadU8(f, &descriptor))
    return nullptr;
  if (pixelDepth != 32 || width == 0 || height == 0) return nullptr;
  size_t pixels = static_cast<size_t>(width) * height;
  // Pixels a short file never supplies would be garbage: such a file is rejected.
  if (pixels > gMaxImagePixels || static_cast<size_t>(BytesLeft(f)) < pixels * 4) return nullptr;
  auto image = std::make_unique<Image>(width, height);
  for (int row = 0; row < height; ++row) {
    uint32_t* dst = image->mBits + static_cast<size_t>(height - 1 - row) * width;
    if (p_fread(dst, 4, width, f) != width) return nullptr;
    // Stored bytes B, G, R, A are the pixel 0xAARRGGBB read little-endian.
    for (int x = 0; x < width; ++x) {
      const uint8_t* b = reinterpret_cast<const uint8_t*>(dst + x);
      dst[x] = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
               (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    }
  }
  return image.release();
}

}  // namespace

Image* GetTGAImage(const std::string& fileName) {
  PFILE* f = p_fopen(fileName.c_str(), "rb");
  if (!f) return nullptr;
  Image* image = ReadTGA(f);
  p_fclose(f);
  return image;
}

}  // namespace ImageLib
}  // namespace Nimb
