#pragma once
// Small helpers for the pixel tests: images from tables of words, and reading them back.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gfx/MemoryImage.h"

namespace gfxtest {

// An image of the given size holding the words row after row, committed (flags from the pixels).
inline std::unique_ptr<Nimb::MemoryImage> MakeImage(int width, int height,
                                                    const std::vector<uint32_t>& pixels) {
  auto image = std::make_unique<Nimb::MemoryImage>();
  image->SetBits(pixels.data(), width, height, true);
  return image;
}

inline std::unique_ptr<Nimb::MemoryImage> Filled(int width, int height, uint32_t word) {
  return MakeImage(width, height, std::vector<uint32_t>(size_t(width) * size_t(height), word));
}

inline std::vector<uint32_t> Pixels(Nimb::MemoryImage& image) {
  const uint32_t* bits = image.GetBits();
  return std::vector<uint32_t>(bits, bits + size_t(image.mWidth) * size_t(image.mHeight));
}

inline uint32_t PixelAt(Nimb::MemoryImage& image, int x, int y) {
  return image.GetBits()[size_t(y) * size_t(image.mWidth) + size_t(x)];
}

}  // namespace gfxtest
