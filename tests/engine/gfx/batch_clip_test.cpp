// The batch renderer, the polygon clipper, vertex buffers and their pool, on a recording device.
#include <gtest/gtest.h>

#include <stdexcept>

#include "FakeDevice3D.h"
#include "engine/gfx/BatchRenderer.h"
#include "engine/gfx/ClipPolygon.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/VertexBuffer.h"

namespace {

using namespace Nimb;
using gfxtest::FakeDevice3D;
using gfxtest::FakeDirect3D;

// Gives each test a fresh 800 x 600 interface on a recording device. Members are destroyed in
// reverse order, so the interface goes while the host is still registered.
class Batches : public ::testing::Test {
 protected:
  void SetUp() override {
    // The address of device goes in here, and the pointer is filled when the interface creates its
    // device.
    d3d = std::make_unique<D3DInterface>(std::make_unique<FakeDirect3D>(&device));
    host.d3d = d3d.get();
    ASSERT_TRUE(d3d->Init(0, 800, 600, true));
  }
  gfxtest::D3DTestHost host;
  FakeDevice3D* device = nullptr;
  std::unique_ptr<D3DInterface> d3d;
};

D3DTLVERTEX At(float x, float y, uint32_t c = 0xFFFFFFFF) {
  D3DTLVERTEX v;
  v.x = x;
  v.y = y;
  v.diffuse = c;
  return v;
}

// Small sizes grow by doubling: 33 goes to 64, and 100 with a unit of 40 goes to 160, which is 4
// units. Zero stays zero and 400000 comes back unchanged, so not every result is a power of two.
TEST(RoundUpSize, Table) {
  const struct {
    uint32_t n, k, out;
  } cases[] = {{1, 1, 32}, {32, 1, 32}, {33, 1, 64}, {400000, 1, 400000}, {100, 40, 160}, {0, 1, 0}};
  for (const auto& c : cases) EXPECT_EQ(RoundUpSize(c.n, c.k), c.out) << c.n << "," << c.k;
}

// 100 * 3 is 300, while 30000 * 3 would be 90000 and is held at 60000.
TEST_F(Batches, CapacityIsThreeTimesTheRequestUpToSixtyThousand) {
  BatchRenderer a(platform::Primitive3D::TriangleList);
  a.Begin(d3d.get(), 100);
  EXPECT_EQ(a.GetCapacity(), 300);
  a.End();
  BatchRenderer b(platform::Primitive3D::TriangleList);
  b.Begin(d3d.get(), 30000);
  EXPECT_EQ(b.GetCapacity(), 60000);
  b.End();
}

TEST_F(Batches, EnsureRoomFlushesOnlyWhenTheVerticesWouldNotFit) {
  BatchRenderer batch(platform::Primitive3D::TriangleList);
  batch.Begin(d3d.get(), 100);
  // 297 + 3 fills the 300 places exactly, so there is no flush. One more vertex makes 298 + 3 =
  // 301, which no longer fits.
  for (int i = 0; i < 297; ++i) *batch.NextVertex() = At(float(i), 0);
  EXPECT_FALSE(batch.EnsureRoom(3));
  *batch.NextVertex() = At(0, 0);
  EXPECT_TRUE(batch.EnsureRoom(3));
  ASSERT_EQ(device->draws.size(), 1u);
  EXPECT_EQ(device->draws[0].primitives, 99u);  // 298 vertices make 99 triangles
  EXPECT_EQ(batch.GetCount(), 0);
  // A request above the capacity raises it to 500. The batch is empty at this point, so the true
  // result comes without another draw.
  EXPECT_TRUE(batch.EnsureRoom(500));
  EXPECT_EQ(batch.GetCapacity(), 500);
  batch.End();
  EXPECT_EQ(device->draws.size(), 1u);  // nothing written since: nothing drawn
}

TEST_F(Batches, BatchesFollowEachOtherThroughTheBufferThenDiscard) {
  BatchRenderer batch(platform::Primitive3D::TriangleList);
  batch.Begin(d3d.get(), 100);  // 300 vertices, from a pooled buffer of 10000 x 40 + 500 bytes
  ASSERT_EQ(d3d->GetVertexBufferPool().size(), 1u);
  VertexBuffer* vb = d3d->GetVertexBufferPool().front().get();
  EXPECT_EQ(vb->GetSize(), RoundUpSize(10000 * 40 + 500, 1));
  auto* fake = device->buffers.back().get();
  EXPECT_EQ(fake->locks.back().flags, platform::kLockNoOverwrite);
  EXPECT_EQ(batch.GetStartVertex(), 0);  // (0 + 1) / 40 = 0
  for (int i = 0; i < 3; ++i) *batch.NextVertex() = At(1, 1);
  batch.Flush();
  EXPECT_EQ(device->draws.back().startVertex, 0u);
  EXPECT_EQ(batch.GetStartVertex(), 300);  // after the claimed end of 300 x 40 bytes
  for (int i = 0; i < 3; ++i) *batch.NextVertex() = At(2, 2);
  batch.Flush();
  EXPECT_EQ(device->draws.back().startVertex, 300u);
  EXPECT_EQ(device->draws.back().tl[0].x, 2.0f);
  // Run the batches up to the buffer's end: the next one starts over with a discard.
  while (batch.GetStartVertex() != 0) batch.Flush();
  // Flushes with nothing written must still move the start vertex on, or the loop above would not
  // end.
  EXPECT_EQ(fake->locks.back().flags, platform::kLockDiscard);
  batch.End();
}

TEST_F(Batches, ABatchStartsAfterTheClaimedEndOrDiscardsWhenItWouldNotFit) {
  // Last lock ended at byte 400000: vertex 10000 follows when the buffer holds 10300 vertices.
  VertexBuffer* big = d3d->GetVertexBuffer(kTLVertexFVF, 40, 10300, 0);
  EXPECT_EQ(big->GetSize(), RoundUpSize(10300 * 40 + 500, 1));
  // This lock only places the claimed end: 399200 + 800 = 400000 bytes, or 10000 vertices of 40
  // bytes. A batch of 300 then ends at byte 412000, inside the buffer.
  big->Lock(399200, 800, platform::kLockNoOverwrite);
  EXPECT_EQ(big->GetClaimedEnd(), 400000u);
  big->Unlock();
  BatchRenderer batch(platform::Primitive3D::TriangleList);
  batch.Begin(d3d.get(), 100);
  EXPECT_EQ(batch.GetStartVertex(), 10000);
  batch.End();
  // In a buffer of exactly 10000 vertices the batch does not fit and starts over at 0.
  big->Lock(0, 40, 0);  // held locked, so the pool makes a second buffer
  VertexBuffer* small = d3d->GetVertexBuffer(kTLVertexFVF, 40, 300, 0);
  ASSERT_NE(small, big);
  // Shrinks the second buffer to exactly 400000 bytes, so the next lock claims it to its very end
  // and leaves no room for a batch.
  small->Init(10000 * 40, platform::kUsageDynamic, platform::Pool3D::Default);
  small->Lock(399200, 800, platform::kLockNoOverwrite);
  small->Unlock();
  BatchRenderer second(platform::Primitive3D::TriangleList);
  second.Begin(d3d.get(), 100);
  EXPECT_EQ(second.GetStartVertex(), 0);
  second.End();
  // Held until now so that the second batch could not be given the big buffer.
  big->Unlock();
}

// A fan of 5 vertices has 5 - 2 = 3 triangles, and 7 line vertices make 3 whole lines with one
// left over. The strip throws for its type alone, as it was never begun.
TEST_F(Batches, PrimitiveCountsAndTheUnreachableType) {
  BatchRenderer fan(platform::Primitive3D::TriangleFan);
  fan.Begin(d3d.get(), 10);
  for (int i = 0; i < 5; ++i) *fan.NextVertex() = At(float(i), 0);
  EXPECT_EQ(fan.GetPrimitiveCount(), 3u);
  fan.End();
  BatchRenderer lines(platform::Primitive3D::LineList);
  lines.Begin(d3d.get(), 10);
  for (int i = 0; i < 7; ++i) *lines.NextVertex() = At(float(i), 0);
  EXPECT_EQ(lines.GetPrimitiveCount(), 3u);
  lines.End();
  BatchRenderer strip(platform::Primitive3D::LineStrip);
  EXPECT_THROW(strip.GetPrimitiveCount(), std::logic_error);
}

TEST_F(Batches, ABatchLargerThanThePooledBufferTakesALargerOne) {
  BatchRenderer batch(platform::Primitive3D::TriangleList);
  batch.Begin(d3d.get(), 100);
  // 60000 vertices are 2.4 MB, more than the 400 KB buffer: the batch must not lock past its end.
  ASSERT_TRUE(batch.EnsureRoom(60000));
  // The modulo and the division lay the vertices out in rows of 800, with x from 0 to 799 and y
  // from 0 to 74.
  for (int i = 0; i < 60000; ++i) *batch.NextVertex() = At(float(i % 800), float(i / 800));
  batch.End();
  // All 60000 vertices must go out in one draw of 20000 triangles, with no flush on the way.
  ASSERT_EQ(device->draws.size(), 1u);
  EXPECT_EQ(device->draws[0].primitives, 20000u);
  for (const auto& b : device->buffers)
    for (const auto& l : b->locks) EXPECT_LE(uint64_t(l.offset) + l.length, b->data.size());
}

// NextVertex itself flushes a full batch: with room for 3, the 7 vertices go out as 3, 3 and 1.
TEST_F(Batches, NextVertexNeverWritesPastTheBatch) {
  BatchRenderer batch(platform::Primitive3D::TriangleList);
  batch.Begin(d3d.get(), 1);  // room for 3
  for (int i = 0; i < 7; ++i) *batch.NextVertex() = At(float(i), 0);
  batch.End();
  ASSERT_EQ(device->draws.size(), 3u);
  EXPECT_EQ(device->draws[0].primitives, 1u);
  EXPECT_EQ(device->draws[1].primitives, 1u);
  EXPECT_EQ(device->draws[2].primitives, 0u);  // one stray vertex makes no triangle
}

TEST_F(Batches, VertexBufferPoolHandsOutUnlockedBuffersAndOnlyGrows) {
  VertexBuffer* first = d3d->GetVertexBuffer(kTLVertexFVF, 40, 300, 0);
  EXPECT_EQ(first->GetSize(), RoundUpSize(10000 * 40 + 500, 1));
  // Holding the first buffer locked is what forces the pool to make a second one.
  first->Lock(0, 40, 0);
  VertexBuffer* second = d3d->GetVertexBuffer(kTLVertexFVF, 40, 300, 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(d3d->GetVertexBufferPool().size(), 2u);
  first->Unlock();
  // Neither buffer is large enough for 12000 * 40 = 480000 bytes, so an existing one is enlarged
  // and the pool stays at two.
  VertexBuffer* bigger = d3d->GetVertexBuffer(kTLVertexFVF, 40, 12000, 0);
  EXPECT_EQ(bigger->GetSize(), 12000u * 40);
  EXPECT_EQ(d3d->GetVertexBufferPool().size(), 2u);
  EXPECT_EQ(d3d->GetVertexBufferPool().front().get(), bigger);
}

TEST_F(Batches, VertexBufferClaimedEndAndDeviceReset) {
  VertexBuffer vb(d3d.get());
  vb.Init(8000, platform::kUsageDynamic, platform::Pool3D::Default);
  // Init only notes the size and kind; the device buffer appears with the first Lock or with
  // RestoreDeviceObjects.
  EXPECT_FALSE(vb.HasDeviceBuffer());
  vb.Lock(4000, 800, platform::kLockNoOverwrite);
  EXPECT_EQ(vb.GetClaimedEnd(), 4800u);
  vb.Unlock();
  // A lock without the no-overwrite flag leaves the claimed end at 4000 + 800 = 4800.
  vb.Lock(0, 40, 0);
  EXPECT_EQ(vb.GetClaimedEnd(), 4800u);
  vb.Unlock();
  EXPECT_TRUE(vb.HasDeviceBuffer());
  vb.InvalidateDeviceObjects();
  EXPECT_FALSE(vb.HasDeviceBuffer());
  VertexBuffer managed(d3d.get());
  managed.Init(64, 0, platform::Pool3D::Managed);
  managed.RestoreDeviceObjects();
  // Invalidation drops the device buffer in the default pool, as above, but a managed one stays.
  managed.InvalidateDeviceObjects();
  EXPECT_TRUE(managed.HasDeviceBuffer());
}

TEST_F(Batches, ResourcesJoinAndLeaveTheirOwnersList) {
  D3DInterface other(std::make_unique<FakeDirect3D>());
  const size_t before = d3d->GetResources().size();
  {
    VertexBuffer vb(d3d.get());
    EXPECT_EQ(d3d->GetResources().size(), before + 1);
    // Setting the same owner again must not list the resource twice. The inner block ends its life
    // so that the last check sees it leave the new owner's list.
    vb.SetOwner(d3d.get());
    EXPECT_EQ(d3d->GetResources().size(), before + 1);
    vb.Init(64, 0, platform::Pool3D::Default);
    vb.RestoreDeviceObjects();
    vb.SetOwner(&other);  // moving invalidates it
    EXPECT_FALSE(vb.HasDeviceBuffer());
    EXPECT_EQ(d3d->GetResources().size(), before);
    EXPECT_EQ(other.GetResources().size(), 1u);
  }
  EXPECT_EQ(other.GetResources().size(), 0u);
}

// The corners at x 20 are replaced by cuts at (10,0) and (10,10), so the polygon still has four
// vertices.
TEST(ClipPolygon, SquareCutAtTheRightEdgeEndsThere) {
  TLPolygon square, out;
  square.Add(At(0, 0));
  square.Add(At(20, 0));
  square.Add(At(20, 10));
  square.Add(At(0, 10));
  ClipPolygonToRect(0, 0, 10, 100, square, out);
  ASSERT_EQ(out.Count(), 4);
  float maxX = 0;
  for (int i = 0; i < out.Count(); ++i) maxX = std::max(maxX, out[i].x);
  EXPECT_FLOAT_EQ(maxX, 10.0f);
}

TEST(ClipPolygon, WhollyOutsideLeavesNothing) {
  TLPolygon tri, out;
  tri.Add(At(50, 50));
  tri.Add(At(60, 50));
  tri.Add(At(50, 60));
  ClipPolygonToRect(0, 0, 10, 10, tri, out);
  EXPECT_EQ(out.Count(), 0);
}

TEST(ClipPolygon, BoundariesMinimumInsideMaximumOutside) {
  TLPolygon in, out;
  in.Add(At(10, 0));
  in.Add(At(10, 5));
  in.Add(At(20, 5));
  ClipPolygonMin(kClipX, 10, in, out);
  EXPECT_EQ(out.Count(), 3);  // all on or right of the minimum: kept
  TLPolygon out2;
  // Two vertices are kept, and the edges into and out of (20,5) each add a cut, which makes four.
  ClipPolygonMax(kClipX, 20, in, out2);
  // the vertex on the maximum is outside: the edge to it is cut at 20, the same point, twice
  EXPECT_EQ(out2.Count(), 4);
}

// Halfway between 0 and 255 is 127.5, cut to 127 or 0x7F. Equal colours must come back unchanged,
// with no byte lost to rounding at 0.3.
TEST(ClipPolygon, InterpolatedColourTruncatesEachByte) {
  const D3DTLVERTEX v = InterpolateVertex(At(0, 0, 0xFF000000), At(10, 0, 0xFFFFFFFF), 0.5f);
  EXPECT_EQ(v.diffuse, 0xFF7F7F7Fu);
  EXPECT_FLOAT_EQ(v.x, 5.0f);
  const D3DTLVERTEX same = InterpolateVertex(At(0, 0, 0x12345678), At(10, 0, 0x12345678), 0.3f);
  EXPECT_EQ(same.diffuse, 0x12345678u);
}

TEST(ClipPolygon, GrowsPastItsInsideRoom) {
  TLPolygon p;
  for (int i = 0; i < 250; ++i) p.Add(At(float(i), 0));
  EXPECT_EQ(p.Count(), 250);
  EXPECT_GE(p.Capacity(), 250);
  EXPECT_EQ(p[249].x, 249.0f);
  TLPolygon q;
  // Assign into a fresh polygon has to make room for all 250 vertices as well.
  q.Assign(p);
  EXPECT_EQ(q.Count(), 250);
}

// The triangle crosses the left, right and bottom edges of the square. What remains is the band
// from v 0.5 to 1 across the full width.
TEST(ClipPolygon, ToPieceUVKeepsTheUnitSquare) {
  Polygon3D tri;
  Vertex3D a, b, c;
  a.tu1 = -0.5f, a.tv1 = 0.5f;
  b.tu1 = 1.5f, b.tv1 = 0.5f;
  c.tu1 = 0.5f, c.tv1 = 1.5f;
  tri.Add(a);
  tri.Add(b);
  tri.Add(c);
  ClipToPieceUV(tri);
  // Stops here if clipping removed too much, since the loop below would pass on an empty polygon.
  ASSERT_GE(tri.Count(), 3);
  for (int i = 0; i < tri.Count(); ++i) {
    EXPECT_GE(tri[i].tu1, 0.0f);
    EXPECT_LE(tri[i].tu1, 1.0f);
    EXPECT_GE(tri[i].tv1, 0.0f);
    EXPECT_LE(tri[i].tv1, 1.0f);
  }
}

}  // namespace
