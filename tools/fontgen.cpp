// Renders a TrueType font into a bitmap font: a glyph image (white, coverage as alpha) and
// a font descriptor script that maps every character to its glyph.
//   fontgen FONT.ttf PIXELS OUTDIR NAME [--outline RADIUS]
// writes OUTDIR/NAME.txt and OUTDIR/NAME.png (and OUTDIR/NAME-outline.png with an
// outline layer drawn in black under the letters).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/res/ImageLib.h"
#include "platform/FileWrite.h"
#include "platform/FontFace.h"
#include "platform/Text.h"

namespace {

// Loads one face at a fixed pixel size, renders the supported characters it has into a glyph list,
// and collects kerning between ASCII pairs. With an outline radius, a grown copy of that list is
// packed, painted and described first; the untouched list then goes through the same steps as the
// main layer. Pack must run before WriteAtlas and LayerCommands, since both read the positions it
// stores in the glyphs. Both layers share the advances, ascent and kerning, so their letters line
// up. The descriptor is written last, once its images exist.
constexpr int kAtlasWidth = 512;
constexpr int kPadding = 1;

struct Glyph {
  char32_t c;
  platform::GlyphImage image;
  int x = 0, y = 0;  // place in the atlas
};

// Printable ASCII and Latin-1, skipping the control codes 127 to 159, then Russian Cyrillic and
// some typographic marks. No character may appear twice, because each entry becomes one glyph and
// one item in the descriptor lists.
std::vector<char32_t> CharacterSet() {
  std::vector<char32_t> set;
  for (char32_t c = 32; c < 127; ++c) set.push_back(c);
  for (char32_t c = 160; c < 256; ++c) set.push_back(c);
  set.push_back(0x401);
  for (char32_t c = 0x410; c < 0x450; ++c) set.push_back(c);
  set.push_back(0x451);
  for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2026, 0x2116}) set.push_back(c);
  return set;
}

// Grows every glyph's coverage by radius pixels in each direction (the outline).
platform::GlyphImage Dilate(const platform::GlyphImage& g, int radius) {
  platform::GlyphImage out = g;
  out.width = g.width + 2 * radius;
  out.height = g.height + 2 * radius;
  out.left = g.left - radius;
  // The top is measured upwards from the baseline, so growing raises it, while the left edge moves
  // the other way.
  out.top = g.top + radius;
  out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
  // A blank glyph such as the space stays blank; otherwise radius 2 would turn it into an empty 4
  // by 4 box that takes up atlas room. Its advance survives from the copy.
  if (g.width == 0 || g.height == 0) {
    out.width = out.height = 0;
    out.coverage.clear();
    out.left = g.left;
    out.top = g.top;
    return out;
  }
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      int best = 0;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
          // The extra radius in the limit rounds the disc generously: radius 1 allows 2, so
          // diagonals count, while radius 2 allows 6, which takes in (2, 1) at 5 but drops the
          // corner (2, 2) at 8.
          if (dx * dx + dy * dy > radius * radius + radius) continue;
          int sx = x - radius + dx, sy = y - radius + dy;
          if (sx < 0 || sy < 0 || sx >= g.width || sy >= g.height) continue;
          // Taking the maximum, not a sum, keeps the soft antialiased edge and cannot exceed 255.
          best = std::max<int>(best, g.coverage[static_cast<size_t>(sy) * g.width + sx]);
        }
      out.coverage[static_cast<size_t>(y) * out.width + x] = static_cast<uint8_t>(best);
    }
  return out;
}

// Places the glyphs in rows; returns the atlas height.
int Pack(std::vector<Glyph>& glyphs) {
  int x = 0, y = 0, rowHeight = 0;
  for (Glyph& g : glyphs) {
    if (g.image.width == 0 || g.image.height == 0) continue;
    // The padding counts towards the width, so a glyph of 20 pixels at x = 491 needs 512 and still
    // fits, but at 492 it starts a new row.
    if (x + g.image.width + kPadding > kAtlasWidth) {
      x = 0;
      y += rowHeight + kPadding;
      rowHeight = 0;
    }
    g.x = x;
    g.y = y;
    x += g.image.width + kPadding;
    rowHeight = std::max(rowHeight, g.image.height);
  }
  // At least 1, so a list without visible glyphs still gives a valid image size.
  return std::max(1, y + rowHeight);
}

bool WriteAtlas(const std::vector<Glyph>& glyphs, int height, const std::string& path) {
  Nimb::ImageLib::Image image(kAtlasWidth, height);
  // Transparent pixels are white too, so colour is constant across the atlas and only alpha
  // varies.
  for (int i = 0; i < kAtlasWidth * height; ++i) image.mBits[i] = 0x00FFFFFF;
  for (const Glyph& g : glyphs)
    for (int y = 0; y < g.image.height; ++y)
      for (int x = 0; x < g.image.width; ++x)
        image.mBits[static_cast<size_t>(g.y + y) * kAtlasWidth + g.x + x] =
            0x00FFFFFFu | (uint32_t(g.image.coverage[static_cast<size_t>(y) * g.image.width + x]) << 24);
  return Nimb::ImageLib::WritePNGImage(path, &image);
}

// A character as a one-character string of the descriptor script.
std::u32string Quoted(char32_t c) {
  // An apostrophe goes in double quotes, as it would end a single-quoted string.
  if (c == U'\'') return U"\"'\"";
  if (c == U'\\') return U"'\\\\'";
  return std::u32string(U"'") + c + U"'";
}

std::u32string Num(long v) {
  std::string s = std::to_string(v);
  return std::u32string(s.begin(), s.end());
}

std::u32string Ascii(const std::string& s) { return std::u32string(s.begin(), s.end()); }

// One layer's commands.
std::u32string LayerCommands(const std::u32string& layer, const std::string& imageFile, const std::vector<Glyph>& glyphs,
                             int ascent, int height, int pointSize,
                             const std::vector<std::pair<std::u32string, int>>& kerning) {
  std::u32string s;
  // Writes one item per glyph in list order, 16 to a line. The lists below are matched by
  // position, so all of them must come from this same order.
  auto list = [&](auto item) {
    std::u32string out = U"(";
    for (size_t i = 0; i < glyphs.size(); ++i) {
      if (i) out += (i % 16 == 0) ? U",\r\n  " : U", ";
      out += item(glyphs[i]);
    }
    return out + U")";
  };
  auto chars = list([](const Glyph& g) { return Quoted(g.c); });
  s += U"CreateLayer " + layer + U";\r\n";
  s += U"LayerSetPointSize " + layer + U" " + Num(pointSize) + U";\r\n";
  s += U"LayerSetImage " + layer + U" '" + Ascii(imageFile) + U"';\r\n";
  s += U"LayerSetAscent " + layer + U" " + Num(ascent) + U";\r\n";
  s += U"LayerSetCharWidths " + layer + U"\r\n  " + chars + U"\r\n  " +
       list([](const Glyph& g) { return Num(g.image.advance); }) + U";\r\n";
  // The vertical offset runs down from the ascent line: ascent 20 and top 15 give 5. An outline of
  // radius 2 has top 17 and gives 3, so it starts two pixels higher and surrounds the letter.
  s += U"LayerSetCharOffsets " + layer + U"\r\n  " + chars + U"\r\n  " + list([&](const Glyph& g) {
         return U"(" + Num(g.image.left) + U", " + Num(ascent - g.image.top) + U")";
       }) + U";\r\n";
  s += U"LayerSetImageMap " + layer + U"\r\n  " + chars + U"\r\n  " + list([](const Glyph& g) {
         bool empty = g.image.width == 0 || g.image.height == 0;
         return U"(" + Num(empty ? 0 : g.x) + U", " + Num(empty ? 0 : g.y) + U", " + Num(empty ? 0 : g.image.width) +
                U", " + Num(empty ? 0 : g.image.height) + U")";
       }) + U";\r\n";
  s += U"LayerSetDefaultHeight " + layer + U" " + Num(height) + U";\r\n";
  if (!kerning.empty()) {
    std::u32string pairs = U"(", offsets = U"(";
    for (size_t i = 0; i < kerning.size(); ++i) {
      if (i) {
        pairs += (i % 16 == 0) ? U",\r\n  " : U", ";
        offsets += U", ";
      }
      const std::u32string& p = kerning[i].first;
      // Two characters in one quoted string; quote marks and backslashes never kern here.
      pairs += U"'" + p + U"'";
      offsets += Num(kerning[i].second);
    }
    s += U"LayerSetKerningPairs " + layer + U"\r\n  " + pairs + U")\r\n  " + offsets + U");\r\n";
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: fontgen FONT.ttf PIXELS OUTDIR NAME [--outline RADIUS]\n");
    return 2;
  }
  const std::string fontPath = argv[1], outDir = argv[3], name = argv[4];
  const int pixels = std::atoi(argv[2]);
  int outline = 0;
  // The bound guarantees a value after the option; if it is repeated, the last one wins.
  for (int i = 5; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--outline") outline = std::atoi(argv[i + 1]);
  if (pixels < 4 || pixels > 256 || outline < 0 || outline > 8) {
    std::fprintf(stderr, "fontgen: bad size or outline\n");
    return 2;
  }

  platform::FontFace face;
  if (!face.OpenFile(fontPath, pixels)) {
    std::fprintf(stderr, "fontgen: cannot open %s\n", fontPath.c_str());
    return 1;
  }
  std::vector<Glyph> glyphs;
  for (char32_t c : CharacterSet()) {
    if (!face.HasGlyph(c)) continue;
    Glyph g;
    g.c = c;
    if (!face.RenderGlyph(c, &g.image)) continue;
    glyphs.push_back(std::move(g));
  }
  std::vector<std::pair<std::u32string, int>> kerning;
  for (const Glyph& a : glyphs)
    for (const Glyph& b : glyphs) {
      // Pairs are later quoted without escaping, so quote marks and backslashes must be left out
      // here.
      if (a.c > 126 || b.c > 126 || a.c == U'\'' || b.c == U'\'' || a.c == U'\\' || b.c == U'\\' || a.c == U'"' || b.c == U'"')
        continue;
      int k = face.Kerning(a.c, b.c);
      if (k != 0) kerning.push_back({std::u32string{a.c, b.c}, k});
    }

  // Converts pixels to points at 96 pixels per inch: 32 pixels become 24 points.
  const int pointSize = static_cast<int>(std::lround(pixels * 72.0 / 96.0));
  // Without a slash, rfind returns npos and adding 1 wraps to 0, keeping the whole name.
  std::u32string script = U"# Generated by fontgen from " + Ascii(fontPath.substr(fontPath.rfind('/') + 1)) + U" at " +
                          Num(pixels) + U" pixels per em.\r\n";
  script += U"SetDefaultPointSize " + Num(pointSize) + U";\r\n";
  if (outline > 0) {
    // Works on a copy because the main layer still needs the original images.
    std::vector<Glyph> grown = glyphs;
    for (Glyph& g : grown) g.image = Dilate(g.image, outline);
    int height = Pack(grown);
    if (!WriteAtlas(grown, height, outDir + "/" + name + "-outline.png")) {
      std::fprintf(stderr, "fontgen: cannot write the outline image\n");
      return 1;
    }
    script += LayerCommands(U"Outline", name + "-outline.png", grown, face.Ascent(), face.Height(), pointSize, kerning);
    // Under the letters: every outline glyph is drawn before any letter.
    script += U"LayerSetColorMult Outline (0, 0, 0, 1);\r\nLayerSetBaseOrder Outline -1;\r\n";
  }
  int height = Pack(glyphs);
  if (!WriteAtlas(glyphs, height, outDir + "/" + name + ".png")) {
    std::fprintf(stderr, "fontgen: cannot write the glyph image\n");
    return 1;
  }
  script += LayerCommands(U"Main", name + ".png", glyphs, face.Ascent(), face.Height(), pointSize, kerning);

  // UTF-16 little-endian with its mark: the script holds letters beyond Latin-1.
  std::wstring wide(script.begin(), script.end());
  std::string bytes = "\xFF\xFE" + platform::WideToUtf16LeBytes(wide);
  std::string descriptor = outDir + "/" + name + ".txt", temp;
  FILE* fp = platform::OpenTempForWrite(descriptor, &temp);
  bool ok = fp && std::fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
  // Called even when opening failed, with a null file and ok false, so both failures share one
  // error path.
  if (!platform::FinishTempWrite(fp, temp, descriptor, ok)) {
    std::fprintf(stderr, "fontgen: cannot write %s\n", descriptor.c_str());
    return 1;
  }
  return 0;
}
