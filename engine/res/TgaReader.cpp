// Uncompressed 32-bit TGA only: the pixel data follows the header directly, blue, green,
// red, alpha, bottom row first. Nothing else in the header is interpreted.
#include <memory>

#include "engine/base/LittleEndian.h"
#include "engine/base/PakInterfaceBase.h"
#include "engine/res/ImageCodecs.h"

namespace Nimb {
namespace ImageLib {

namespace {

Image* ReadTGA(PFILE* f) {
  // The 18-byte header; only the size and the pixel depth are used.
  uint8_t header[18];
  ByteReader in(header, static_cast<size_t>(p_fread(header, 1, sizeof header, f)));
  uint16_t width = 0, height = 0;
  uint8_t pixelDepth = 0;
  // A header cut short is a bad file.
  if (!in.Skip(12) || !in.U16(width) || !in.U16(height) || !in.U8(pixelDepth) || !in.Skip(1)) return nullptr;
  if (pixelDepth != 32 || width == 0 || height == 0) return nullptr;
  size_t pixels = static_cast<size_t>(width) * height;
  // Pixels a short file never supplies would be garbage: such a file is rejected.
  if (pixels > gMaxImagePixels || static_cast<size_t>(BytesLeft(f)) < pixels * 4) return nullptr;
  auto image = std::make_unique<Image>(width, height);
  for (int row = 0; row < height; ++row) {
    uint32_t* dst = image->mBits + static_cast<size_t>(height - 1 - row) * width;
    if (p_fread(dst, 4, width, f) != width) return nullptr;
    // Stored bytes B, G, R, A are the pixel 0xAARRGGBB read little-endian.
    ByteReader stored(dst, static_cast<size_t>(width) * 4);
    for (int x = 0; x < width; ++x) stored.U32(dst[x]);
  }
  return image.release();
}

}  // namespace

Image* GetTGAImage(const std::string& fileName) {
  PFILE* f = OpenImageFile(fileName);
  if (!f) return nullptr;
  Image* image = ReadTGA(f);
  p_fclose(f);
  return image;
}

}  // namespace ImageLib
}  // namespace Nimb
