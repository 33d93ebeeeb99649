#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/res/ImageCodecs.h"
#include "engine/res/ImageLib.h"
#include "engine/res/PakWriter.h"
#include "platform/SharedLibrary.h"
#include "platform/j2k-codec/J2KCodec.h"
#include "tests/engine/res/ResTestSupport.h"

// Everything of this file in a namespace of its own: the test programs compile in batches.
namespace image_test {

using namespace Nimb;
using namespace restest;
using ImageLib::Image;

namespace {

const std::string kFixtures = std::string(GV_TEST_FIXTURES) + "/images/";

// The fixtures' picture: 8 by 16, pixel (x, y) = palette[(x + 3y) % 4].
uint32_t PatternPixel(int x, int y) {
  static const uint32_t palette[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  return palette[(x + 3 * y) % 4];
}

void ExpectPattern(const Image* image, const std::string& what) {
  ASSERT_NE(image, nullptr) << what;
  ASSERT_EQ(image->mWidth, 8) << what;
  ASSERT_EQ(image->mHeight, 16) << what;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(image->mBits[y * 8 + x], PatternPixel(x, y)) << what << " at " << x << "," << y;
}

// Packs codes least significant bit first into GIF data sub-blocks.
struct BitWriter {
  std::string bytes;
  uint32_t acc = 0;
  int count = 0;
  void Put(int code, int size) {
    acc |= uint32_t(code) << count;
    count += size;
    while (count >= 8) {
      bytes += char(acc & 0xFF);
      acc >>= 8;
      count -= 8;
    }
  }
  std::string Blocks() {
    if (count > 0) bytes += char(acc & 0xFF);
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 255) {
      std::string chunk = bytes.substr(i, 255);
      out += char(chunk.size()) + chunk;
    }
    return out + char(0);
  }
};

// Every index sent as a literal code; a clear code after each two keeps the codes 3 bits wide
// (minimum code size 2: clear 4, end 5, first free code 6).
std::string LiteralCodes(const std::vector<int>& indices, bool endCode = true) {
  BitWriter w;
  for (size_t i = 0; i < indices.size(); ++i) {
    if (i % 2 == 0) w.Put(4, 3);
    w.Put(indices[i], 3);
  }
  if (endCode) w.Put(5, 3);
  return char(2) + w.Blocks();
}

std::string ColorTable(int entries) {
  std::string s;
  for (int i = 0; i < entries; ++i) s += std::string{char(i * 10), char(i * 20), char(i * 30)};
  return s;
}

uint32_t TableColor(int i) { return 0xFF000000u | uint32_t(i * 10) << 16 | uint32_t(i * 20) << 8 | uint32_t(i * 30); }

// Header with a global table of 2^(bits) entries, optional extension bytes, then one image.
std::string Gif(int w, int h, int tableBits, const std::string& extensions, const std::string& codes,
                int imageFlags = 0) {
  std::string s = "GIF89a" + U16(uint16_t(w)) + U16(uint16_t(h)) + char(0x80 | (tableBits - 1)) + char(0) + char(0);
  s += ColorTable(1 << tableBits);
  s += extensions;
  s += "," + U16(0) + U16(0) + U16(uint16_t(w)) + U16(uint16_t(h)) + char(imageFlags);
  return s + codes + ";";
}

std::unique_ptr<Image> Load(const std::string& name, bool alpha = false) {
  return std::unique_ptr<Image>(ImageLib::GetImage(name, alpha));
}

}  // namespace

TEST(ImageCodecs, TgaFirstStoredRowIsTheBottomRow) {
  TempDir dir;
  WriteFile("a.tga", Tga(2, 2, {0x80112233, 0x01445566, 0xFF778899, 0x00AABBCC}));
  auto image = Load("a.tga");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->mBits[0], 0x80112233u);
  EXPECT_EQ(image->mBits[1], 0x01445566u);
  EXPECT_EQ(image->mBits[2], 0xFF778899u);
  EXPECT_EQ(image->mBits[3], 0x00AABBCCu);
  // By hand: stored bytes of the first stored (bottom) row come first after the header.
  std::string bytes = ReadFile("a.tga");
  EXPECT_EQ(bytes.substr(18, 4), std::string("\x99\x88\x77\xFF", 4));
}

TEST(ImageCodecs, TgaRejectsWhatItCannotRead) {
  TempDir dir;
  const std::string good = Tga(2, 2, {1, 2, 3, 4});
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"depth24.tga", Tga(2, 2, {1, 2, 3, 4}, 24)},
      {"header.tga", good.substr(0, 17)},
      {"pixels.tga", good.substr(0, good.size() - 1)},  // short of its pixels
      {"empty.tga", Tga(0, 5, {})},
  };
  for (const Case& c : cases) {
    WriteFile(c.name, c.bytes);
    EXPECT_EQ(Load(c.name), nullptr) << c.name;
  }
}

TEST(ImageCodecs, GifFixturesPlainAndInterlaced) {
  ExpectPattern(Load(kFixtures + "pplain.gif").get(), "plain gif");
  ExpectPattern(Load(kFixtures + "pinter.gif").get(), "interlaced gif");
}

TEST(ImageCodecs, GifTransparentIndexAndInterlacedRows) {
  TempDir dir;
  // Graphic control: flags 1 (transparent), delay 0, index 5.
  std::string gce = std::string("!\xF9\x04\x01\x00\x00\x05", 7) + char(0);
  std::string comment = std::string("!\xFE\x03" "abc", 6) + char(0);
  // A 1 by 10 picture, interlaced: stored rows are 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
  std::vector<int> stored = {0, 1, 2, 3, 4, 5, 6, 7, 1, 2};
  std::vector<int> order = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
  BitWriter w;
  for (size_t i = 0; i < stored.size(); ++i) {
    if (i % 2 == 0) w.Put(8, 4);  // minimum code size 3: clear 8, 4-bit codes
    w.Put(stored[i], 4);
  }
  w.Put(9, 4);
  WriteFile("t.gif", Gif(1, 10, 3, comment + gce, char(3) + w.Blocks(), 0x40));
  auto image = Load("t.gif");
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->mHeight, 10);
  for (size_t i = 0; i < stored.size(); ++i) {
    uint32_t expected = stored[i] == 5 ? 0u : TableColor(stored[i]);
    EXPECT_EQ(image->mBits[order[i]], expected) << "stored row " << i;
  }
}

TEST(ImageCodecs, GifFullDictionaryEndsThePicture) {
  TempDir dir;
  // Literal codes without a clear: each adds an entry, the codes grow as the free code
  // reaches each power of two, and the entry at 4095 ends the decoding. That is 1 + 4090
  // pixels out of 64 * 64; the rest stays transparent black.
  BitWriter w;
  int size = 3, nextFree = 6;
  w.Put(4, 3);
  for (int i = 0; i < 4096; ++i) {
    w.Put(i % 4, size);
    if (i == 0) continue;
    ++nextFree;
    if (nextFree == (1 << size) && nextFree < 4096) ++size;
  }
  WriteFile("full.gif", Gif(64, 64, 2, "", char(2) + w.Blocks()));
  auto image = Load("full.gif");
  ASSERT_NE(image, nullptr);
  for (int i = 0; i < 4096; ++i) {
    uint32_t expected = i < 4091 ? TableColor(i % 4) : 0u;
    ASSERT_EQ(image->mBits[i], expected) << i;
  }
}

TEST(ImageCodecs, GifRejectsBadFiles) {
  TempDir dir;
  std::string good = Gif(2, 2, 2, "", LiteralCodes({0, 1, 2, 3}));
  ASSERT_NE(Load((WriteFile("good.gif", good), "good.gif")), nullptr);
  std::string noTable = "GIF89a" + U16(2) + U16(2) + char(0) + char(0) + char(0) + "," + U16(0) + U16(0) + U16(2) +
                        U16(2) + char(0) + LiteralCodes({0, 1, 2, 3}) + ";";
  BitWriter big;
  big.Put(1 << 12, 13);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"signature.gif", "GIF88a" + good.substr(6)},
      {"trailer.gif", good.substr(0, 13 + 12) + ";"},
      // Index 5 with a 4-entry table (minimum code size 3 lets the code through).
      {"index.gif", Gif(2, 1, 2, "", char(3) + [] { BitWriter b; b.Put(8, 4); b.Put(1, 4); b.Put(5, 4); return b.Blocks(); }())},
      {"codesize.gif", Gif(2, 2, 2, "", char(12) + big.Blocks())},
      {"truncated.gif", good.substr(0, good.size() - 4)},
      {"notable.gif", noTable},
      {"zero.gif", Gif(0, 2, 2, "", LiteralCodes({0}))},
  };
  for (const Case& c : cases) {
    WriteFile(c.name, c.bytes);
    EXPECT_EQ(Load(c.name), nullptr) << c.name;
  }
}

TEST(ImageCodecs, GifDataEndingEarlyLeavesTheRestTransparent) {
  TempDir dir;
  WriteFile("short.gif", Gif(2, 2, 2, "", LiteralCodes({3, 1})));
  auto image = Load("short.gif");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->mBits[0], TableColor(3));
  EXPECT_EQ(image->mBits[1], TableColor(1));
  EXPECT_EQ(image->mBits[2], 0u);
  EXPECT_EQ(image->mBits[3], 0u);
}

TEST(ImageCodecs, PngSixteenBitAndInterlaced) {
  ExpectPattern(Load(kFixtures + "p16.png").get(), "16-bit png");
  ExpectPattern(Load(kFixtures + "pinter.png").get(), "interlaced png");
}

TEST(ImageCodecs, PngWriterRoundTripsEveryChannel) {
  TempDir dir;
  Image image(3, 2);
  const uint32_t pixels[6] = {0x00000000, 0xFF102030, 0x80FFFFFF, 0x7F405060, 0x01ABCDEF, 0xFEFF0000};
  std::copy(pixels, pixels + 6, image.mBits);
  ASSERT_TRUE(ImageLib::WritePNGImage("out/Round.png", &image) == false);  // no such folder
  EXPECT_FALSE(fs::exists("out"));
  ASSERT_TRUE(ImageLib::WritePNGImage("round.png", &image));
  EXPECT_FALSE(fs::exists("round.png.tmp"));
  EXPECT_EQ(ReadFile("round.png").substr(0, 8), "\x89PNG\r\n\x1A\n");
  auto back = Load("round.png");
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->mWidth, 3);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(back->mBits[i], pixels[i]) << i;
}

TEST(ImageCodecs, PngTruncatedLoadsNothing) {
  TempDir dir;
  std::string bytes = ReadFile(kFixtures + "pinter.png");
  for (size_t cut : {size_t(8), size_t(40), bytes.size() - 20}) {
    WriteFile("cut.png", bytes.substr(0, cut));
    EXPECT_EQ(Load("cut.png"), nullptr) << cut;
  }
}

TEST(ImageCodecs, GreyJpegGivesOpaqueGrey) {
  auto image = Load(kFixtures + "grey.jpg");
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->mWidth, 8);
  ASSERT_EQ(image->mHeight, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      uint32_t p = image->mBits[y * 8 + x];
      int g = p & 0xFF;
      EXPECT_EQ(p >> 24, 0xFFu);
      EXPECT_EQ((p >> 16) & 0xFF, uint32_t(g));
      EXPECT_EQ((p >> 8) & 0xFF, uint32_t(g));
      EXPECT_NEAR(g, (x * 32 + y * 8) % 256, 4) << x << "," << y;
    }
}

TEST(ImageCodecs, JpegWriterAndDamagedFiles) {
  TempDir dir;
  Image image(16, 8);
  for (int i = 0; i < 16 * 8; ++i) image.mBits[i] = 0x00C08040;  // alpha is not stored
  ASSERT_TRUE(ImageLib::WriteJPEGImage("solid.jpg", &image, 95));
  EXPECT_EQ(ReadFile("solid.jpg").substr(0, 2), "\xFF\xD8");
  auto back = Load("solid.jpg");
  ASSERT_NE(back, nullptr);
  for (int i = 0; i < 16 * 8; ++i) {
    uint32_t p = back->mBits[i];
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 0xC0, 3);
    EXPECT_NEAR(int((p >> 8) & 0xFF), 0x80, 3);
    EXPECT_NEAR(int(p & 0xFF), 0x40, 3);
  }
  WriteFile("empty.jpg", "");
  EXPECT_EQ(Load("empty.jpg"), nullptr);
  WriteFile("junk.jpg", "\xFF\xD8\xFF\xE0 not really a jpeg at all");
  EXPECT_EQ(Load("junk.jpg"), nullptr);
  // Cut inside the scan: the reader supplies an end code and still gives a picture.
  std::string bytes = ReadFile("solid.jpg");
  WriteFile("cut.jpg", bytes.substr(0, bytes.size() - 10));
  auto cut = Load("cut.jpg");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->mWidth, 16);
}

TEST(ImageCodecs, Jpeg2000ThroughTheCodecLibrary) {
  ASSERT_TRUE(ImageLib::LoadJ2KLibrary());
  ExpectPattern(Load(kFixtures + "pattern.j2k").get(), "j2k");
  ExpectPattern(Load(kFixtures + "pattern.jp2").get(), "jp2");
  WriteFile(fs::temp_directory_path() / "gv_not.j2k", "not a codestream");
  EXPECT_EQ(Load((fs::temp_directory_path() / "gv_not.j2k").string()), nullptr);
  fs::remove(fs::temp_directory_path() / "gv_not.j2k");
  // Found by the extension order (after ".png" and before ".jp2").
  {
    TempDir dir;
    fs::copy_file(kFixtures + "pattern.jp2", "only.jp2");
    ExpectPattern(Load("ONLY", true).get(), "only.jp2 without extension");
  }
  ImageLib::FreeJ2KLibrary();
  EXPECT_EQ(Load(kFixtures + "pattern.j2k"), nullptr);
}

namespace {

void Be16(std::string& s, unsigned v) {
  s += char(v >> 8);
  s += char(v);
}
void Be32(std::string& s, uint32_t v) {
  Be16(s, v >> 16);
  Be16(s, v & 0xFFFF);
}

// The main header of a code stream of width by 1 pixels of 8-bit components, cut into
// tiles of tileWidth by 1, up to its first tile marker: all the decoder reads to open it.
std::string J2KHeader(uint32_t width, uint32_t tileWidth, unsigned components) {
  std::string s = "\xFF\x4F\xFF\x51";
  Be16(s, 38 + 3 * components);
  Be16(s, 0);  // capabilities
  for (uint32_t v : {width, 1u, 0u, 0u, tileWidth, 1u, 0u, 0u}) Be32(s, v);
  Be16(s, components);
  for (unsigned c = 0; c < components; ++c) s += std::string("\x07\x01\x01", 3);
  // One layer, no decomposition, 64 by 64 code blocks, reversible; no quantisation.
  s += std::string("\xFF\x52\x00\x0C\x00\x00\x00\x01\x00\x00\x04\x04\x00\x01", 14);
  s += std::string("\xFF\x5C\x00\x04\x00\x40", 6);
  s += std::string("\xFF\x90\x00\x0A\x00\x00\x00\x00\x00\x00\x00\x01", 12);
  s += "\xFF\xD9";
  return s;
}

struct MemoryStream {
  std::string bytes;
  size_t pos = 0;
};

int MemorySeek(void* data, int offset) {
  auto* m = static_cast<MemoryStream*>(data);
  if (offset < 0 || static_cast<size_t>(offset) > m->bytes.size()) return -1;
  m->pos = static_cast<size_t>(offset);
  return 0;
}

int MemoryRead(void* buffer, int size, void* data) {
  auto* m = static_cast<MemoryStream*>(data);
  size_t n = std::min(static_cast<size_t>(size), m->bytes.size() - m->pos);
  std::memcpy(buffer, m->bytes.data() + m->pos, n);
  m->pos += n;
  return static_cast<int>(n);
}

void MemoryClose(void*) {}

}  // namespace

// The decoder sets aside kilobytes for every component of every tile on reading the header:
// a header of a few bytes asking for tens of thousands of them is refused before that.
TEST(ImageCodecs, Jpeg2000TileComponentsAreBounded) {
  platform::SharedLibrary library;
  ASSERT_TRUE(library.Open(kJ2KLibraryName)) << library.Error();
  auto open = library.Function<J2K_OpenCustom_t>("J2K_OpenCustom");
  auto close = library.Function<J2K_Close_t>("J2K_Close");
  auto getInfo = library.Function<J2K_GetInfo_t>("J2K_GetInfo");
  ASSERT_TRUE(open && close && getInfo);
  J2K_Callbacks callbacks = {MemorySeek, MemoryRead, MemoryClose};
  struct Case {
    uint32_t width, tileWidth;
    unsigned components;
    bool opens;
  } cases[] = {
      {4095, 1, 1, true}, {4096, 1, 1, true}, {4097, 1, 1, false},   // tiles
      {2, 1, 2047, true}, {2, 1, 2048, true}, {2, 1, 2049, false},   // tiles times components
      {65535, 16, 1, true}, {65535, 15, 1, false}, {300000, 300000, 1, true},
  };
  for (const Case& c : cases) {
    MemoryStream stream{J2KHeader(c.width, c.tileWidth, c.components)};
    void* handle = open(&stream, &callbacks);
    EXPECT_EQ(handle != nullptr, c.opens) << c.width << " / " << c.tileWidth << " x " << c.components;
    if (!handle) continue;
    int w = 0, h = 0, n = 0;
    EXPECT_EQ(getInfo(handle, &w, &h, &n), 0);
    EXPECT_EQ(w, static_cast<int>(c.width));
    EXPECT_EQ(n, static_cast<int>(c.components));
    close(handle);
  }
  // The same inside a boxed file: the code stream box is found and its header checked.
  std::string boxed = std::string("\x00\x00\x00\x0CjP  \x0D\x0A\x87\x0A", 12);
  std::string stream = J2KHeader(4097, 1, 1);
  Be32(boxed, static_cast<uint32_t>(8 + stream.size()));
  boxed += "jp2c" + stream;
  MemoryStream boxedStream{boxed};
  EXPECT_EQ(open(&boxedStream, &callbacks), nullptr);
}

TEST(ImageCodecs, Jpeg2000WithoutAUsableLibrary) {
  EXPECT_FALSE(ImageLib::LoadJ2KLibrary("no-such-codec.so"));
  EXPECT_EQ(Load(kFixtures + "pattern.jp2"), nullptr);
  // A library without the entry points is dropped on first use.
  ASSERT_TRUE(ImageLib::LoadJ2KLibrary("libz.so.1") || ImageLib::LoadJ2KLibrary("/lib/x86_64-linux-gnu/libz.so.1"));
  EXPECT_EQ(Load(kFixtures + "pattern.jp2"), nullptr);
  EXPECT_EQ(Load(kFixtures + "pattern.jp2"), nullptr);
  ImageLib::FreeJ2KLibrary();
}

TEST(ImageLib, ExtensionOrderAndExplicitExtensions) {
  TempDir dir;
  fs::create_directories("pics");
  fs::copy_file(kFixtures + "pinter.png", "pics/a.png");
  fs::copy_file(kFixtures + "grey.jpg", "pics/a.jpg");
  fs::copy_file(kFixtures + "pplain.gif", "pics/b.gif");
  auto a = Load("pics/a");
  ASSERT_NE(a, nullptr);
  // Grey, so the ".jpg" came first (the ".png" has a green pixel here).
  EXPECT_EQ(a->mBits[1] & 0xFF, (a->mBits[1] >> 8) & 0xFF);
  EXPECT_EQ(a->mBits[1] & 0xFF, (a->mBits[1] >> 16) & 0xFF);
  ExpectPattern(Load("pics/a.PNG").get(), "a.PNG opens a.png");
  EXPECT_EQ(Load("pics/a.bmp"), nullptr);
  EXPECT_EQ(Load("pics/b.png"), nullptr);  // an explicit extension tries nothing else
  ExpectPattern(Load("pics/B").get(), "b without extension");
}

TEST(ImageLib, AlphaCompanions) {
  TempDir dir;
  fs::create_directories("pics");
  const std::vector<uint32_t> color = {0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC};
  WriteFile("pics/a.tga", Tga(2, 2, color));
  WriteFile("pics/a_.tga", Tga(2, 2, {0x000000A1, 0x000000A2, 0x000000A3, 0x000000A4}));
  auto a = Load("pics/a.tga", true);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->mBits[0], 0xA1112233u);
  EXPECT_EQ(a->mBits[3], 0xA4AABBCCu);
  EXPECT_EQ(Load("pics/a.tga", false)->mBits[0], 0xFF112233u);

  // "_a" comes before "a_", and only its blue channel counts.
  WriteFile("pics/_a.tga", Tga(2, 2, {0xFFFFFF10, 0x00000020, 0x12345630, 0x00000040}));
  a = Load("pics/a.tga", true);
  EXPECT_EQ(a->mBits[0], 0x10112233u);
  EXPECT_EQ(a->mBits[2], 0x30778899u);

  // A companion of another size is ignored.
  WriteFile("pics/c.tga", Tga(2, 2, color));
  WriteFile("pics/_c.tga", Tga(1, 1, {0x00000005}));
  EXPECT_EQ(Load("pics/c.tga", true)->mBits[1], 0xFF445566u);

  // A companion alone becomes the picture: alpha colour with the companion's blue as alpha.
  WriteFile("pics/_d.tga", Tga(1, 2, {0x000000F0, 0x0000000F}));
  auto d = Load("pics/d.tga", true);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->mBits[0], 0xF0FFFFFFu);
  ImageLib::SetAlphaColor(0x123456);
  d = Load("pics/d", true);
  ImageLib::SetAlphaColor(0xFFFFFF);
  EXPECT_EQ(d->mBits[1], 0x0F123456u);
  EXPECT_EQ(Load("pics/none.png", true), nullptr);
}

TEST(ImageLib, ImagesLoadFromArchives) {
  TempDir dir;
  ASSERT_TRUE(WritePakFile("img.pak", {{"gfx\\logo.png", ReadFile(kFixtures + "pinter.png"), 0},
                                       {"gfx\\logo_.gif", ReadFile(kFixtures + "pplain.gif"), 0}}));
  PakInterface pak;
  ASSERT_TRUE(pak.AddPakFile("img.pak"));
  PublishedLayer published(&pak);
  auto image = Load("GFX/Logo", true);
  ASSERT_NE(image, nullptr);
  // The companion's blue channel is the alpha: 0x00 for red and green, 0xFF for blue, white.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      uint32_t p = PatternPixel(x, y);
      ASSERT_EQ(image->mBits[y * 8 + x], (p & 0xFFFFFF) | ((p & 0xFF) << 24)) << x << "," << y;
    }
}

}  // namespace image_test
