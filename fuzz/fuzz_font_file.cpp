// Any bytes as a system font file read through FreeType, the way the game's system fonts
// use a face: opened at a pixel size, measured, kerned, glyphs rendered and a line drawn.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzFile.h"
#include "platform/FontFace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzzing::WriteInput(data, size, "font");
  platform::FontFace face;
  // A scalable face takes any size; a bitmap face only its own.
  if (!face.OpenFile(path, 12) && !face.OpenFile(path, 8)) return 0;
  (void)face.Ascent();
  (void)face.Descent();
  const std::u32string text = U"AB Ay\u00e9\u4e2d\U0001F600";
  for (size_t i = 0; i < text.size(); ++i) {
    (void)face.HasGlyph(text[i]);
    (void)face.Advance(text[i]);
    if (i + 1 < text.size()) (void)face.Kerning(text[i], text[i + 1]);
    platform::GlyphImage glyph;
    if (face.RenderGlyph(text[i], &glyph) && glyph.coverage.size() != static_cast<size_t>(glyph.width) * glyph.height)
      __builtin_trap();
  }
  constexpr int kWidth = 64, kHeight = 24;
  std::vector<uint32_t> pixels(kWidth * kHeight);
  face.DrawText(pixels.data(), kWidth, kHeight, -3, 2, text, true);
  face.DrawText(pixels.data(), kWidth, kHeight, 40, -10, text, false);
  return 0;
}
