// The fills, lines, coverage fill and row conversions each layout's table holds, drawn where no
// other test shows their pixels: 5-5-5 and 5-6-5 translucent and additive, the anti-aliased
// line's packed blends, 8888 with its alpha byte, and the two layouts no display of this
// platform makes (any other 16-bit layout, 32-bit with blue on top), whose workers are called
// on a surface view made by hand. Every expected pixel is worked out by hand from the blending
// rules: a worker of another layout rounds differently, a missing one draws nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SurfaceTestDisplay.h"
#include "engine/gfx/SWDrawTypes.h"
#include "engine/swrender/SurfaceBlitters.h"

namespace shape_table_test {

namespace {

using Nimb::Color;
using Nimb::DDImage;
using Nimb::Rect;
using platform::SurfaceFormat;
namespace sw = Nimb::sw;

enum class Target { k565, k555, k8888, kMasked16, kMasked32 };
enum class Op { kFill, kAdditiveFill, kLine, kAdditiveLine, kLineAA, kCoverage };

constexpr int kW = 12, kH = 4;

struct Case {
  const char* name;
  Target target;
  Op op;
  Color colour;
  uint32_t before;  // every pixel, raw
  int x, y;         // the pixel looked at
  uint32_t after;
  int cover = 255;  // the coverage byte of the coverage fill
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

// What every case draws: a fill of (1, 1) and (2, 1); a line from (0, 0) to (10, 3); a coverage
// span over (1, 1) and (2, 1).
const Rect kFillRect(1, 1, 2, 1);
const Nimb::Span kSpan{1, 1, 2};

// A surface of the two layouts no display makes, and its view: 4-4-4 in 16 bits (red 0x0F00,
// green 0x00F0, blue 0x000F) and 8-8-8 with blue in the top byte (red 0xFF, green 0xFF00, blue
// 0xFF0000, no alpha).
struct HandSurface {
  std::vector<uint8_t> bytes;
  std::vector<int> tables[3];
  sw::SurfaceView view;
  int size;

  explicit HandSurface(Target t) : size(t == Target::kMasked16 ? 2 : 4) {
    bytes.assign(size_t(kW * kH * size), 0);
    view.pixels = bytes.data();
    view.pitch = kW * size;
    view.bitCount = size * 8;
    const bool small = t == Target::kMasked16;
    for (int c = 0; c < 3; ++c) {
      sw::Channel& k = view.ch[c];
      k.bits = small ? 4 : 8;
      k.shift = small ? 8 - 4 * c : 8 * c;
      k.mask = ((1u << k.bits) - 1) << k.shift;
      for (int i = 0; i < 2 << k.bits; ++i) tables[c].push_back(std::min(i, (1 << k.bits) - 1));
      k.table = tables[c].data();
    }
  }
  const sw::Blitters& Table(Target t) const {
    return sw::BlittersFor(t == Target::kMasked16 ? sw::kLayoutMasked16 : sw::kLayoutMasked32, false);
  }
  uint32_t Get(int x, int y) const {
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + (y * kW + x) * size, size_t(size));
    return v;
  }
  void Set(int x, int y, uint32_t v) { std::memcpy(bytes.data() + (y * kW + x) * size, &v, size_t(size)); }
};

std::vector<uint8_t> Coverage(int cover) { return std::vector<uint8_t>(size_t(kW * kH), uint8_t(cover)); }

uint32_t DrawOnHandSurface(const Case& c) {
  HandSurface s(c.target);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) s.Set(x, y, c.before);
  const sw::Blitters& t = s.Table(c.target);
  sw::LineJob line;
  line.x2 = 10, line.y2 = 3, line.width = kW, line.height = kH;
  const std::vector<uint8_t> cover = Coverage(c.cover);
  sw::CoverageJob job;
  job.spans = &kSpan, job.count = 1, job.coverage = cover.data(), job.coverPitch = kW;
  switch (c.op) {
    case Op::kFill: t.fill[0](s.view, kFillRect, c.colour); break;
    case Op::kAdditiveFill: t.fill[1](s.view, kFillRect, c.colour); break;
    case Op::kLine: t.line[0](s.view, line, c.colour); break;
    case Op::kAdditiveLine: t.line[1](s.view, line, c.colour); break;
    case Op::kLineAA: t.line[2](s.view, line, c.colour); break;
    case Op::kCoverage: t.coverage(s.view, job, c.colour); break;
  }
  // Nothing outside the fill, the span or the line's first rows.
  EXPECT_EQ(s.Get(11, 0), c.before);
  return s.Get(c.x, c.y);
}

uint32_t DrawOnDisplay(const Case& c) {
  const SurfaceFormat f =
      c.target == Target::k565 ? SurfaceFormat::RGB565 : (c.target == Target::k555 ? SurfaceFormat::RGB555 : SurfaceFormat::ARGB8888);
  swtest::TestDisplay display(f);
  DDImage image(&display);
  swtest::MakeSurfaceImage(image, kW, kH, c.before);
  const std::vector<uint8_t> cover = Coverage(c.cover);
  switch (c.op) {
    case Op::kFill: image.FillRect(kFillRect, c.colour, 0); break;
    case Op::kAdditiveFill: image.FillRect(kFillRect, c.colour, 1); break;
    case Op::kLine: image.DrawLine(0, 0, 10, 3, c.colour, 0); break;
    case Op::kAdditiveLine: image.DrawLine(0, 0, 10, 3, c.colour, 1); break;
    case Op::kLineAA: image.DrawLineAA(0, 0, 10, 3, c.colour, 0); break;
    case Op::kCoverage: image.FillScanLinesWithCoverage(&kSpan, 1, c.colour, 0, cover.data(), 0, 0, kW, kH); break;
  }
  EXPECT_EQ(swtest::SurfacePixel(image, 11, 0), c.before);
  return swtest::SurfacePixel(image, c.x, c.y);
}

class ShapeTable : public ::testing::TestWithParam<Case> {};

TEST_P(ShapeTable, DrawsTheLayoutsPixels) {
  const Case& c = GetParam();
  const bool byHand = c.target == Target::kMasked16 || c.target == Target::kMasked32;
  EXPECT_EQ(byHand ? DrawOnHandSurface(c) : DrawOnDisplay(c), c.after);
}

const Color kWhite(255, 255, 255, 255);
const Color kBlack(0, 0, 0, 255);

INSTANTIATE_TEST_SUITE_P(
    Entries, ShapeTable,
    ::testing::Values(
        // (200, 100, 50) at alpha 128 on 5-6-5: each channel (c x 128 + 128) >> 8 = 100, 50, 25,
        // scaled into its field with a mask's rounding: red 12, green 12, blue 3; white kept at
        // (field x 128 + mask) >> 8: 15, 31, 15. Red 27, green 43, blue 18.
        Case{"Translucent565", Target::k565, Op::kFill, Color(200, 100, 50, 128), 0xFFFF, 1, 1, 0xDD72},
        // The same on 5-5-5: red 12, green 6, blue 3, plus 15 each: 27, 21, 18.
        Case{"Translucent555", Target::k555, Op::kFill, Color(200, 100, 50, 128), 0x7FFF, 1, 1, 0x6EB2},
        // Additive on 5-5-5: 160 >> 3 = 20, 64 >> 3 = 8, 8 >> 3 = 1 onto (20, 10, 30): red and blue
        // hold at 31, green 18.
        Case{"Additive555", Target::k555, Op::kAdditiveFill, Color(160, 64, 8), 0x515E, 2, 1, 0x7E5F},
        // Additive on 8888 at alpha 128: 16, 32, 64 x 128 / 255 = 8, 16, 32 added; the alpha byte
        // is not a channel and goes.
        Case{"Additive8888", Target::k8888, Op::kAdditiveFill, Color(16, 32, 64, 128), 0xFF0A0A0A, 1, 1, 0x00121A2A},
        // The plain line on 5-6-5: opaque red (255 x 0xF800 + 0x7C00) >> 8 & 0xF800 is red 30; at
        // alpha 128 over white red 15 + 15, green 31, blue 15.
        Case{"Line565", Target::k565, Op::kLine, Color(255, 0, 0), 0, 0, 0, 0xF000},
        Case{"TranslucentLine565", Target::k565, Op::kLine, Color(255, 0, 0, 128), 0xFFFF, 0, 0, 0xF3EF},
        // An additive line on 5-5-5: 40 >> 3 = 5 red.
        Case{"AdditiveLine555", Target::k555, Op::kAdditiveLine, Color(40, 0, 0), 0, 0, 0, 0x1400},
        // The anti-aliased line on 5-6-5 in the packed form: white is (30, 62, 30); the first pixel
        // at weight 255 takes 31 32nds: 29, 60, 29; the last at weight 76 takes 9: 8, 17, 8.
        Case{"AntiAliased565First", Target::k565, Op::kLineAA, kWhite, 0, 0, 0, 0xEF9D},
        Case{"AntiAliased565Last", Target::k565, Op::kLineAA, kWhite, 0, 10, 3, 0x4228},
        // On 5-5-5 white is (30, 30, 30): 29 each; black over white keeps (256 - 76) >> 3 = 22
        // 32nds of 31 at the last pixel: 21 each.
        Case{"AntiAliased555First", Target::k555, Op::kLineAA, kWhite, 0, 0, 0, 0x77BD},
        Case{"AntiAliased555Last", Target::k555, Op::kLineAA, kBlack, 0x7FFF, 10, 3, 0x56B5},
        // A full coverage of white over black on 5-5-5: 30 x 255 >> 8 = 29 each.
        Case{"Coverage555", Target::k555, Op::kCoverage, kWhite, 0, 1, 1, 0x77BD},
        // 4-4-4: opaque (255, 128, 0) with a mask's rounding is (15, 7, 0); half red over white
        // 7 + 7, 7, 7; additive (32, 64, 16) >> 4 = 2, 4, 1 onto (1, 2, 3).
        Case{"Masked16Fill", Target::kMasked16, Op::kFill, Color(255, 128, 0), 0, 1, 1, 0x0F70},
        Case{"Masked16Translucent", Target::kMasked16, Op::kFill, Color(255, 0, 0, 128), 0x0FFF, 2, 1, 0x0E77},
        Case{"Masked16Additive", Target::kMasked16, Op::kAdditiveFill, Color(32, 64, 16), 0x0123, 1, 1, 0x0364},
        // The anti-aliased line channel by channel: white is 14 each, at weight 255 13.
        Case{"Masked16AntiAliased", Target::kMasked16, Op::kLineAA, kWhite, 0, 0, 0, 0x0DDD},
        // Coverage 128 (weight 129 x 255 >> 8 = 128) of white (14 each) over black: 7 each.
        Case{"Masked16Coverage", Target::kMasked16, Op::kCoverage, kWhite, 0, 2, 1, 0x0777, 128},
        // Blue on top: (10, 20, 30) opaque is 9, 0x13, 0x1D, red in the low byte; half red over
        // white red 0x7F + 0x7F, green and blue 0x7F.
        Case{"Masked32Fill", Target::kMasked32, Op::kFill, Color(10, 20, 30), 0, 1, 1, 0x001D1309},
        Case{"Masked32Translucent", Target::kMasked32, Op::kFill, Color(255, 0, 0, 128), 0x00FFFFFF, 2, 1, 0x007F7FFE},
        Case{"Masked32Line", Target::kMasked32, Op::kLine, Color(255, 0, 0), 0, 0, 0, 0x000000FE},
        Case{"Masked32AntiAliased", Target::kMasked32, Op::kLineAA, kWhite, 0, 0, 0, 0x00FDFDFD},
        Case{"Masked32Coverage", Target::kMasked32, Op::kCoverage, Color(255, 0, 0), 0, 1, 1, 0x000000FD}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Rows converted both ways in the hand-made layouts: each channel's top bits in place, and back
// at the top of its byte; a key stands for a pixel that is not opaque and reads back as 0.
TEST(ShapeTableRows, HandMadeLayoutsConvertRows) {
  struct {
    Target target;
    uint32_t written, read;
  } const cases[] = {
      {Target::kMasked16, 0x0135, 0xFF103050},
      {Target::kMasked32, 0x00563412, 0xFF123456},
  };
  for (const auto& c : cases) {
    HandSurface s(c.target);
    const sw::Blitters& t = s.Table(c.target);
    const uint32_t key = 0x0ABC;
    const uint32_t in[3] = {0xFF123456, 0x00FFFFFF, 0x80123456};
    t.writeRow(s.view, 1, 2, 3, in, &key);
    EXPECT_EQ(s.Get(1, 2), c.written);
    EXPECT_EQ(s.Get(2, 2), key);
    EXPECT_EQ(s.Get(3, 2), key);  // translucent: keyed too
    EXPECT_EQ(s.Get(0, 2), 0u);
    EXPECT_EQ(s.Get(4, 2), 0u);
    uint32_t out[3] = {1, 1, 1};
    t.readRow(s.view, 1, 2, 3, out, &key);
    EXPECT_EQ(out[0], c.read);
    EXPECT_EQ(out[1], 0u);
    t.readRow(s.view, 1, 2, 3, out, nullptr);
    EXPECT_EQ(out[0], c.read);
    EXPECT_NE(out[1], 0u);  // the key's colour, opaque
  }
}

// A layout that cannot be drawn reads as opaque black (or transparent where the key is 0) and
// writes nothing.
TEST(ShapeTableRows, AnUndrawableLayoutReadsBlackAndWritesNothing) {
  const sw::Blitters& t = sw::BlittersFor(sw::kLayoutNone, false);
  std::vector<uint8_t> bytes(12, 0x5A);
  sw::SurfaceView v;
  v.pixels = bytes.data();
  v.pitch = 12;
  v.bitCount = 24;
  const uint32_t in[4] = {0xFFFFFFFF, 0, 0x12345678, 0xFF000000};
  t.writeRow(v, 0, 0, 4, in, nullptr);
  EXPECT_EQ(bytes, std::vector<uint8_t>(12, 0x5A));
  uint32_t out[2] = {7, 7};
  t.readRow(v, 0, 0, 2, out, nullptr);
  EXPECT_EQ(out[0], 0xFF000000u);
  const uint32_t key = 0;
  t.readRow(v, 0, 0, 2, out, &key);
  EXPECT_EQ(out[1], 0u);
}

// The triangle rasterizer's destination code of each layout: 5-6-5 and 5-5-5 only with red on
// top, every 32-bit layout as 0x888, nothing for the others.
TEST(ShapeTableRows, TriangleTargetOfEachLayout) {
  struct {
    sw::Layout layout;
    bool ordered;
    int format;
  } const cases[] = {
      {sw::kLayout565, true, Nimb::kSWFormat565},     {sw::kLayout565, false, 0},
      {sw::kLayout555, true, Nimb::kSWFormat555},     {sw::kLayout555, false, 0},
      {sw::kLayoutMasked16, true, 0},                 {sw::kLayoutOrdered32, true, Nimb::kSWFormat888},
      {sw::kLayoutMasked32, false, Nimb::kSWFormat888}, {sw::kLayoutNone, false, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(sw::BlittersFor(c.layout, c.ordered).rasterFormat, c.format) << c.layout << " " << c.ordered;
}

}  // namespace

}  // namespace shape_table_test
