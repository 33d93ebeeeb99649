// Vertex colours as the device draws them: a triangle whose corners share one colour is that
// colour in every pixel, one whose corners differ is shaded between them, and both kinds may go
// out in one draw (sprites held together, or a list long enough to be drawn at once). Vertices
// of user-pointer draws pass through a buffer that is written again from its start when full;
// draws made before it was written over keep their own vertices.
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/gl/Device3DFixture.h"

namespace device_vertex_colour_test {

namespace {

using namespace platform;
using namespace device3d_test;

constexpr uint32_t kBlack = 0xFF000000, kTeal = 0xFF336699, kRed = 0xFFFF0000;

// The six vertices of a rectangle of one colour, or shaded from `left` to `right`, corners half
// a pixel up and left as the engine draws.
void AddQuad(std::vector<TLVertex>* v, float x, float y, float w, float h, uint32_t left, uint32_t right) {
  const TLVertex a{x - 0.5f, y - 0.5f, 0, 1, left, 0, 0, 0, 0, 0};
  const TLVertex b{x + w - 0.5f, y - 0.5f, 0, 1, right, 0, 0, 0, 0, 0};
  const TLVertex c{x - 0.5f, y + h - 0.5f, 0, 1, left, 0, 0, 0, 0, 0};
  const TLVertex d{x + w - 0.5f, y + h - 0.5f, 0, 1, right, 0, 0, 0, 0, 0};
  v->insert(v->end(), {a, b, c, b, d, c});
}

// Triangles of no area, drawing nothing, to make a list long enough to be drawn at once.
void AddNothing(std::vector<TLVertex>* v, size_t triangles) {
  const TLVertex p{-10, -10, 0, 1, kRed, 0, 0, 0, 0, 0};
  v->insert(v->end(), triangles * 3, p);
}

class VertexColourTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    if (IsSkipped()) return;
    device->Clear(kClearTarget, kBlack, 1, 0);
    device->SetTexture(0, nullptr);
    device->SetFVF(kTL);
  }

  void DrawList(const std::vector<TLVertex>& v) {
    ASSERT_EQ(device->DrawPrimitiveUP(Primitive3D::TriangleList, uint32_t(v.size() / 3), v.data(), sizeof(TLVertex)),
              kOk3D);
  }

  // The pixels of an 8-pixel row shaded from black (left corners) to red (right corners) at
  // column x0: pixel i's centre lies (i + 0.5) / 8 of the way, so its red is 255 (i + 0.5) / 8
  // = 15.9, 47.8, 79.7, 111.6, 143.4, 175.3, 207.2, 239.1.
  void ExpectShadedRow(const std::vector<uint32_t>& p, int x0, int y, const char* what) {
    const int red[8] = {16, 48, 80, 112, 143, 175, 207, 239};
    for (int i = 0; i < 8; ++i) {
      const uint32_t got = At(p, x0 + i, y);
      EXPECT_NEAR(int((got >> 16) & 0xFF), red[i], 1) << what << ": pixel " << i << " is " << std::hex << got;
      EXPECT_EQ(got & 0xFF00FFFFu, 0xFF000000u) << what << ": pixel " << i << " is " << std::hex << got;
    }
  }
};

// A batch of sprites of one colour each, then a shaded rectangle with the same states: the
// sprites keep their exact colours and the shaded one is shaded, drawn together or apart.
TEST_F(VertexColourTest, SpritesOfOneColourAndAShadedRectangleHeldTogether) {
  std::vector<TLVertex> v;
  AddQuad(&v, 0, 0, 4, 4, kTeal, kTeal);
  AddQuad(&v, 4, 0, 4, 4, kRed, kRed);
  DrawList(v);
  v.clear();
  AddQuad(&v, 0, 8, 8, 2, kBlack, kRed);
  DrawList(v);
  Quad(10, 0, 2, 2, kTeal);  // a strip of one colour after them
  auto p = ReadTarget();
  for (int x : {0, 3}) EXPECT_EQ(At(p, x, 3), kTeal) << x;
  for (int x : {4, 7}) EXPECT_EQ(At(p, x, 0), kRed) << x;
  EXPECT_EQ(At(p, 11, 1), kTeal);
  ExpectShadedRow(p, 0, 8, "held");
  ExpectShadedRow(p, 0, 9, "held");
}

// Lists long enough to go to the driver at once: one all of one colour, one whose last two
// triangles are shaded, one whose first are.
TEST_F(VertexColourTest, LongListsShadeOnlyWhereTheCornersDiffer) {
  std::vector<TLVertex> v;
  AddNothing(&v, 700);  // 700 x 3 x 40 bytes: past the length drawn at once
  AddQuad(&v, 0, 0, 4, 4, kTeal, kTeal);
  DrawList(v);
  v.clear();
  AddNothing(&v, 700);
  AddQuad(&v, 0, 6, 8, 1, kBlack, kRed);
  DrawList(v);
  v.clear();
  AddQuad(&v, 0, 8, 8, 1, kBlack, kRed);
  AddNothing(&v, 700);
  AddQuad(&v, 10, 8, 2, 2, kTeal, kTeal);
  DrawList(v);
  auto p = ReadTarget();
  EXPECT_EQ(At(p, 0, 0), kTeal);
  EXPECT_EQ(At(p, 3, 3), kTeal);
  ExpectShadedRow(p, 0, 6, "shaded last");
  ExpectShadedRow(p, 0, 8, "shaded first");
  EXPECT_EQ(At(p, 11, 9), kTeal);
}

// 120 long lists of about 84 KB each, 10 MB in all: the vertex buffer fills and is written
// again from its start more than once. Each list lights its own pixel with its own colour.
TEST_F(VertexColourTest, EveryDrawKeepsItsVerticesWhenTheBufferIsWrittenAgain) {
  for (int i = 0; i < 120; ++i) {
    std::vector<TLVertex> v;
    AddNothing(&v, 700);
    const uint32_t colour = 0xFF000000u | uint32_t(i + 1) << 16 | uint32_t(2 * i) << 8 | uint32_t(255 - i);
    AddQuad(&v, float(i % 40), float(i / 40), 1, 1, colour, colour);
    DrawList(v);
  }
  auto p = ReadTarget();
  for (int i = 0; i < 120; ++i) {
    const uint32_t colour = 0xFF000000u | uint32_t(i + 1) << 16 | uint32_t(2 * i) << 8 | uint32_t(255 - i);
    EXPECT_EQ(At(p, i % 40, i / 40), colour) << "draw " << i;
  }
  EXPECT_EQ(At(p, 40, 0), kBlack);
}

}  // namespace

}  // namespace device_vertex_colour_test
