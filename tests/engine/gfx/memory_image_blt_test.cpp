// Expected words are worked out by hand from the blit formulas; channels are often written as
// (alpha, red, green, blue) in the comments.
#include <gtest/gtest.h>

#include <algorithm>

#include "GfxTestUtil.h"
#include "RecordingImage.h"
#include "engine/gfx/MemoryImage.h"

using gfxtest::Filled;
using gfxtest::MakeImage;
using gfxtest::Pixels;
using Nimb::Color;
using Nimb::Rect;
using Words = std::vector<uint32_t>;

namespace {

Words BltOne(uint32_t dest, uint32_t src, const Color& color, int mode, bool forceDestAlpha = false) {
  auto d = Filled(1, 1, dest);
  if (forceDestAlpha) d->SetImageMode(false, true);
  auto s = Filled(1, 1, src);
  d->Blt(s.get(), 0, 0, Rect(0, 0, 1, 1), color, mode);
  return Pixels(*d);
}

}  // namespace

TEST(MemoryImageBlt, NormalBlendTable) {
  struct Case {
    const char* name;
    uint32_t dest, src;
    Color color;
    bool forceDestAlpha;
    uint32_t expected;
  } cases[] = {
      {"opaque copy (run-length path)", 0xFF123456, 0xFFFF0000, Color::White, false, 0xFFFF0000},
      // (128, 255, 0, 0) over opaque white: a = 128, j = 128 -> (255, 255, 127, 127).
      {"partial run over opaque", 0xFFFFFFFF, 0x80FF0000, Color::White, false, 0xFFFF7F7F},
      // Red and blue are mixed in one word: the two halves of 3 x 128 / 256 carry into red.
      {"combined red/blue rounding", 0xFF030000, 0x80030000, Color::White, false, 0xFF030000},
      // Transparent destination (HasTrans): N = 128, k = 255, j = 1 -> (128, 254, 0, 0).
      {"over transparent", 0x00000000, 0x80FF0000, Color::White, false, 0x80FE0000},
      // Da 128: N = 128 + 16256 / 255 = 191, k = 32640 / 191 = 170, red (255 x 170) >> 8 = 169.
      {"over half transparent", 0x80000000, 0x80FF0000, Color::White, false, 0xBFA90000},
      // Per-pixel path with an opaque source: k = 255, j = 1 gives 254, not a copy.
      {"opaque over a destination with alpha", 0xFF000000, 0xFFFFFFFF, Color::White, true, 0xFFFEFEFE},
      {"transparent source", 0x80102030, 0x00FFFFFF, Color::White, true, 0x80102030},
      // Grey tint 128: red ((200 x 128) >> 8) x 255 >> 8 = 99, green (100 x 128 x 255) >> 16 = 49,
      // blue 24.
      {"grey tint", 0xFF000000, 0xFFC86432, Color(128, 128, 128, 255), false, 0xFF633118},
      // Other tint (255, 0, 128): blue (50 x 255 x 128) >> 16 = 24, green 0,
      // red ((200 x 255) >> 8 x 255) >> 8 = 198.
      {"colour tint", 0xFF000000, 0xFFC86432, Color(255, 0, 128, 255), false, 0xFFC60018},
      // Tint alpha 128: e = 128 x 128 / 255 = 64 onto transparent: N = 64, k = 255;
      // red ((255 x 255) >> 8 = 254) x 255 >> 8 = 253.
      {"tint alpha", 0x00000000, 0x80FF0000, Color(255, 255, 255, 128), false, 0x40FD0000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BltOne(c.dest, c.src, c.color, 0, c.forceDestAlpha), Words({c.expected})) << c.name;
}

TEST(MemoryImageBlt, AdditiveTable) {
  struct Case {
    const char* name;
    uint32_t dest;
    std::vector<uint32_t> src;  // the first pixel is drawn; the others set the source's flags
    Color color;
    uint32_t expected;
  } cases[] = {
      {"saturates", 0xFF909090, {0xFF808080}, Color::White, 0xFFFFFFFF},
      // No HasAlpha: the colour of a transparent pixel is added too; destination alpha stays.
      {"transparent source colour", 0x10101010, {0x00404040}, Color::White, 0x10505050},
      // HasAlpha: (200 x 128) >> 8 = 100, 50, 25.
      {"weighted by alpha", 0xFF102030, {0x80C86432}, Color::White, 0xFF745249},
      // Tint (255, 128, 64, 200): k = 200, 100, 50. HasAlpha: (200 x 200 x 128) >> 16 = 78,
      // (100 x 100 x 128) >> 16 = 19, ((50 x 50) >> 8 x 128) >> 8 = 4.
      {"tinted with alpha", 0x40102030, {0x80C86432}, Color(255, 128, 64, 200), 0x405E3334},
      // Without HasAlpha: (200 x 200) >> 8 = 156, 39, 9.
      {"tinted opaque", 0x40102030, {0xFFC86432}, Color(255, 128, 64, 200), 0x40AC4739},
  };
  for (const Case& c : cases) {
    auto d = Filled(1, 1, c.dest);
    auto s = MakeImage(int(c.src.size()), 1, c.src);
    d->Blt(s.get(), 0, 0, Rect(0, 0, 1, 1), c.color, 1);
    EXPECT_EQ(Pixels(*d), Words({c.expected})) << c.name;
  }
}

// Additive along a row longer than a few pixels, every pixel different: each colour channel adds
// (channel x alpha) >> 8 with HasAlpha, the channel itself without, saturating at 255; the
// destination alpha stays.
TEST(MemoryImageBlt, AdditiveAlongARow) {
  constexpr int kWidth = 11;
  Words dest, src;
  for (int x = 0; x < kWidth; ++x) {
    dest.push_back(uint32_t(0x10 + x) << 24 | uint32_t(x * 23) << 16 | uint32_t(0xF0 - x * 9) << 8 | uint32_t(x * 5));
    src.push_back(uint32_t(x * 25 + 3) << 24 | uint32_t(0xC8 - x) << 16 | uint32_t(x * 20) << 8 | uint32_t(0xFF - x * 3));
  }
  for (bool hasAlpha : {true, false}) {
    Words expected;
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t a = hasAlpha ? src[size_t(x)] >> 24 : 256;
      uint32_t out = dest[size_t(x)] & 0xFF000000;
      for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t add = (((src[size_t(x)] >> shift) & 0xFF) * a) >> 8;
        out |= std::min<uint32_t>(((dest[size_t(x)] >> shift) & 0xFF) + add, 255) << shift;
      }
      expected.push_back(out);
    }
    Words source = src;
    if (!hasAlpha)
      for (uint32_t& w : source) w |= 0xFF000000;  // all opaque: the source has no alpha
    auto d = MakeImage(kWidth, 1, dest);
    auto s = MakeImage(kWidth, 1, source);
    ASSERT_EQ(s->mHasAlpha, hasAlpha);
    d->Blt(s.get(), 0, 0, Rect(0, 0, kWidth, 1), Color::White, 1);
    EXPECT_EQ(Pixels(*d), expected) << "has alpha " << hasAlpha;
  }
}

// A picture drawn additively again and again keeps its added colours; a change to the picture
// between blits must show in the next one, and a copy starts without them.
TEST(MemoryImageBlt, AdditiveAgainAfterTheSourceChanges) {
  // 9 pixels: eight at once and one after. (0x80 x 0x80) >> 8 = 0x40.
  auto s = MakeImage(9, 1, Words(9, 0x80808080));
  ASSERT_TRUE(s->mHasAlpha);
  for (int blit = 1; blit <= 3; ++blit) {
    auto d = Filled(9, 1, 0xFF101010);
    d->Blt(s.get(), 0, 0, Rect(0, 0, 9, 1), Color::White, 1);
    EXPECT_EQ(Pixels(*d), Words(9, 0xFF505050)) << "blit " << blit;
  }
  s->FillRect(Rect(0, 0, 9, 1), Color(0x40, 0x20, 0x10, 0x80), 0);  // every pixel replaced
  const uint32_t changed = Pixels(*s)[0];
  ASSERT_NE(changed, 0x80808080u);
  uint32_t expected = 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8)
    expected |= (0x10 + ((((changed >> shift) & 0xFF) * (changed >> 24)) >> 8)) << shift;
  for (int blit = 1; blit <= 2; ++blit) {
    auto d = Filled(9, 1, 0xFF101010);
    d->Blt(s.get(), 0, 0, Rect(0, 0, 9, 1), Color::White, 1);
    EXPECT_EQ(Pixels(*d), Words(9, expected)) << "after the change, blit " << blit;
  }
  Nimb::MemoryImage copy(*s);
  EXPECT_EQ(copy.mAddedColours, nullptr);
}

TEST(MemoryImageBlt, OtherModesAndMissedBlitsChangeNothing) {
  auto d = Filled(2, 2, 0xFF000000);
  auto s = Filled(2, 2, 0xFFFFFFFF);
  const int count = d->mChangeCount;
  d->Blt(s.get(), 0, 0, Rect(0, 0, 2, 2), Color::White, 2);
  d->Blt(s.get(), 2, 0, Rect(0, 0, 2, 2), Color::White, 0);
  d->Blt(s.get(), -2, -2, Rect(0, 0, 2, 2), Color::White, 0);
  gfxtest::RecordingImage notInMemory(2, 2);
  d->Blt(&notInMemory, 0, 0, Rect(0, 0, 2, 2), Color::White, 0);
  d->Blt(s.get(), 0, 0, Rect(1, 1, 2, 2), Color::White, 0);  // source rectangle outside its image
  d->Blt(s.get(), 0, 0, Rect(-1, 0, 2, 2), Color::White, 1);
  EXPECT_EQ(Pixels(*d), Words(4, 0xFF000000));
  EXPECT_EQ(d->mChangeCount, count);
}

TEST(MemoryImageBlt, ClippedToThePicture) {
  auto d = Filled(3, 2, 0xFF000000);
  auto s = MakeImage(2, 2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004});
  d->Blt(s.get(), -1, 1, Rect(0, 0, 2, 2), Color::White, 0);
  d->Blt(s.get(), 2, -1, Rect(0, 0, 2, 2), Color::White, 1);
  // Additive: destination black plus the source colour.
  EXPECT_EQ(Pixels(*d), Words({0xFF000000, 0xFF000000, 0xFF000003, 0xFF000002, 0xFF000000, 0xFF000000}));
}

TEST(MemoryImageBlt, MirroredRows) {
  const Words abc = {0xFF0000AA, 0xFF0000BB, 0xFF0000CC};
  auto s = MakeImage(3, 1, abc);
  auto d = Filled(3, 1, 0xFF000000);
  d->BltMirror(s.get(), 0, 0, Rect(0, 0, 3, 1), Color::White, 0);
  EXPECT_EQ(Pixels(*d), Words({0xFF0000CC, 0xFF0000BB, 0xFF0000AA}));

  auto narrow = Filled(2, 1, 0xFF000000);
  narrow->BltMirror(s.get(), 0, 0, Rect(0, 0, 3, 1), Color::White, 0);
  EXPECT_EQ(Pixels(*narrow), Words({0xFF0000CC, 0xFF0000BB}));

  auto added = Filled(3, 1, 0xFF000000);
  added->BltMirror(s.get(), 0, 0, Rect(0, 0, 3, 1), Color::White, 1);
  EXPECT_EQ(Pixels(*added), Words({0xFF0000CC, 0xFF0000BB, 0xFF0000AA}));

  // Run-length path mirrored: opaque red, a half-transparent white (127 each over black), a hole.
  auto runs = MakeImage(3, 1, {0xFFFF0000, 0x80FFFFFF, 0x00000000});
  auto over = Filled(3, 1, 0xFF000000);
  over->BltMirror(runs.get(), 0, 0, Rect(0, 0, 3, 1), Color::White, 0);
  EXPECT_EQ(Pixels(*over), Words({0xFF000000, 0xFF7F7F7F, 0xFFFF0000}));

  // Tinted mirrored goes through the per-pixel path.
  auto tinted = Filled(3, 1, 0xFF000000);
  tinted->BltMirror(s.get(), 0, 0, Rect(0, 0, 3, 1), Color(0, 0, 255, 255), 0);
  // Blue 0xCC with tint (0, 0, 255): (204 x 255 x 255) >> 16 = 202.
  EXPECT_EQ(Pixels(*tinted)[0], 0xFF0000CAu);
}

TEST(MemoryImageBlt, LongRunsAndCelsOfASheet) {
  // A 300-pixel opaque row is two runs (255 and 45) in the run-length table.
  Words row(300);
  for (size_t i = 0; i < row.size(); ++i) row[i] = 0xFF000000 | uint32_t(i);
  auto s = MakeImage(300, 2, [&] {
    Words w(row);
    w.insert(w.end(), 300, 0x00000000);
    return w;
  }());
  auto d = Filled(300, 1, 0xFF111111);
  d->Blt(s.get(), 0, 0, Rect(0, 0, 300, 1), Color::White, 0);
  EXPECT_EQ(Pixels(*d), row);

  // A cel away from the sheet's first row and column reads its own pixels.
  auto sheet = MakeImage(4, 2, {1, 2, 3, 4, 0xFF000005, 0xFF000006, 0xFF000007, 0xFF000008});
  auto cel = Filled(2, 1, 0xFF000000);
  cel->Blt(sheet.get(), 0, 0, Rect(2, 1, 2, 1), Color::White, 0);
  EXPECT_EQ(Pixels(*cel), Words({0xFF000007, 0xFF000008}));
}

TEST(MemoryImageBlt, PaletteFormAndLinkedSources) {
  const Words px = {0xFFFF0000, 0x80FFFFFF, 0x00000000, 0xFF00FF00};
  auto direct = Filled(4, 1, 0xFF000000);
  auto paletted = Filled(4, 1, 0xFF000000);
  auto plain = MakeImage(4, 1, px);
  auto palette = MakeImage(4, 1, px);
  ASSERT_TRUE(palette->Palletize());
  direct->Blt(plain.get(), 0, 0, Rect(0, 0, 4, 1), Color::White, 0);
  paletted->Blt(palette.get(), 0, 0, Rect(0, 0, 4, 1), Color::White, 0);
  EXPECT_EQ(Pixels(*paletted), Pixels(*direct));
  EXPECT_TRUE(palette->HasPaletteForm());  // drawing from it keeps it

  Nimb::Image linked;
  linked.link_to_texture(plain.get(), Rect(3, 0, 1, 1));
  auto d = Filled(1, 1, 0xFF000000);
  d->Blt(&linked, 0, 0, Rect(0, 0, 1, 1), Color::White, 0);
  EXPECT_EQ(Pixels(*d), Words({0xFF00FF00}));
}
