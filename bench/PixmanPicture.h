#pragma once
// The yardstick's side of the blit benchmarks: pictures held as pixman images over their own
// pixels, and premultiplication into pixman's alpha form.
#include <pixman.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace bench {

inline std::vector<uint32_t> Premultiplied(const std::vector<uint32_t>& in) {
  std::vector<uint32_t> out(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    const uint32_t p = in[i], a = p >> 24;
    auto m = [a](uint32_t c) { return (c * a + 127) / 255; };
    out[i] = a << 24 | m((p >> 16) & 0xFF) << 16 | m((p >> 8) & 0xFF) << 8 | m(p & 0xFF);
  }
  return out;
}

struct PixmanPicture {
  std::vector<uint32_t> pixels;
  pixman_image_t* image;
  explicit PixmanPicture(std::vector<uint32_t> p, pixman_format_code_t format = PIXMAN_a8r8g8b8, int w = 800,
                         int h = 600)
      : pixels(std::move(p)), image(pixman_image_create_bits(format, w, h, pixels.data(), w * 4)) {}
  PixmanPicture(const PixmanPicture&) = delete;
  PixmanPicture& operator=(const PixmanPicture&) = delete;
  ~PixmanPicture() { pixman_image_unref(image); }
};

}  // namespace bench
