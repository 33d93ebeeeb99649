// Untextured drawing (rectangles, lines, polygons), the scene bracket, the end of a frame and
// the pool of dynamic vertex buffers.
#include <cstring>

#include "engine/base/ProfileScope.h"
#include "engine/gfx/ClipPolygon.h"
#include "engine/gfx/D3DCheck.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/TextureData.h"
#include "engine/gfx/VertexBuffer.h"

namespace Nimb {

namespace {

D3DTLVERTEX Plain(float x, float y, uint32_t color) {
  D3DTLVERTEX v;
  v.x = x;
  v.y = y;
  v.diffuse = color;
  return v;
}

}  // namespace

void D3DInterface::FillRect(const Rect& rect, const Color& color, int drawMode, Graphics* g) {
  if (CutAway(VertexBox::OfPixels(float(rect.x), float(rect.y), float(rect.width), float(rect.height)), nullptr))
    return;
  if (!PreDraw(g)) return;
  SetupDrawMode(drawMode, g);
  const uint32_t c = PackColor(color);
  // With no texture bound, the fill takes its colour from the vertices and not from the last
  // picture drawn.
  D3DCheckError(mD3DDevice->SetTexture(0, nullptr), "SetTexture NULL");
  // Pixel centres lie at whole coordinates, so the edges go half a pixel before them: x = 10 with
  // width 4 spans 9.5 to 13.5 and covers pixels 10 to 13.
  const float left = float(rect.x) - 0.5f, top = float(rect.y) - 0.5f;
  const float w = float(rect.width), h = float(rect.height);
  // Strip order, top pair then bottom pair: the two triangles share the diagonal from top right to
  // bottom left.
  const D3DTLVERTEX quad[4] = {Plain(left, top, c), Plain(left + w, top, c), Plain(left, top + h, c),
                               Plain(left + w, top + h, c)};
  mD3DDevice->SetFVF(kTLVertexFVF);
  D3DCheckError(mD3DDevice->DrawPrimitiveUP(platform::Primitive3D::TriangleStrip, 2, quad, sizeof(D3DTLVERTEX)),
                "DrawPrimitive (Rect)");
}

void D3DInterface::DrawLine(double startX, double startY, double endX, double endY, const Color& color,
                            int drawMode, Graphics* g) {
  VertexBox box;
  box.Add(float(startX), float(startY));
  box.Add(float(endX), float(endY));
  // A level or upright line has a box without height or width, yet it lights pixels; the margin
  // keeps it from being judged outside a part it touches.
  box.margin = 1;
  if (CutAway(box, nullptr)) return;
  if (!PreDraw(g)) return;
  SetupDrawMode(drawMode, g);
  const uint32_t c = PackColor(color);
  D3DCheckError(mD3DDevice->SetTexture(0, nullptr), "SetTexture NULL");
  // The ends are not shifted by half a pixel as a rectangle's are, since a whole coordinate is
  // already a pixel's centre.
  const D3DTLVERTEX line[2] = {Plain(float(startX), float(startY), c), Plain(float(endX), float(endY), c)};
  mD3DDevice->SetFVF(kTLVertexFVF);
  D3DCheckError(mD3DDevice->DrawPrimitiveUP(platform::Primitive3D::LineStrip, 1, line, sizeof(D3DTLVERTEX)),
                "DrawPrimitive (Line)");
}

void D3DInterface::FillPoly(const Point* points, int count, const Rect* clip, const Color& color, int drawMode,
                            int tx, int ty, Graphics* g) {
  if (count < 3 || !points) return;
  VertexBox box;
  // The sum is made in 64 bits, as a point plus its offset may not fit an int.
  for (int i = 0; i < count; ++i) box.Add(float(int64_t(points[i].x) + tx), float(int64_t(points[i].y) + ty));
  if (CutAway(box, nullptr)) return;
  if (!PreDraw(g)) return;
  SetupDrawMode(drawMode, g);
  const uint32_t c = PackColor(color);
  D3DCheckError(mD3DDevice->SetTexture(0, nullptr), "SetTexture NULL");
  TLPolygon polygon;
  polygon.Reserve(count);
  for (int i = 0; i < count; ++i)
    polygon.Add(Plain(float(int64_t(points[i].x) + tx), float(int64_t(points[i].y) + ty), c));
  // The clipped outline is drawn by the helper itself, so the fan below must not run as well.
  if (clip) {
    ClipAndDrawPolygon(mD3DDevice.get(), *clip, polygon);
    return;
  }
  mD3DDevice->SetFVF(kTLVertexFVF);
  // A fan of n points makes n - 2 triangles that all share the first point: five points give
  // (0,1,2), (0,2,3), (0,3,4). The outline must therefore be convex, or at least wholly visible
  // from its first point, to be filled exactly.
  D3DCheckError(mD3DDevice->DrawPrimitiveUP(platform::Primitive3D::TriangleFan, uint32_t(count - 2), polygon.Data(),
                                            sizeof(D3DTLVERTEX)),
                "DrawPrimitive (Tri) 1");
}

// Scenes nest: only the outermost pair reaches the device. The depth is counted even without a
// device, so that begins and ends still match.
void D3DInterface::BeginScene() {
  if (mSceneDepth == 0 && mD3DDevice) mD3DDevice->BeginScene();
  ++mSceneDepth;
}

void D3DInterface::EndScene() {
  // An end without a begin would leave every later scene unopened.
  if (mSceneDepth <= 0) return;
  --mSceneDepth;
  if (mSceneDepth == 0 && mD3DDevice) mD3DDevice->EndScene();
}

// Closes the scene before presenting, then acts on the state of the device: lost means try again
// later, not reset means reset it now, and otherwise the frame is shown. Without a device there is
// nothing to present, and that counts as success.
bool D3DInterface::Flush() {
  ProfileScope scope("D3DInterface::Flush()");
  if (mSceneBegun) {
    EndScene();
    mSceneBegun = false;
    ClearD3DErrorText();
  }
  if (!mD3DDevice) return true;
  const platform::Result3D r = mD3DDevice->TestCooperativeLevel();
  if (r == platform::kErrDeviceLost3D) return false;
  if (r == platform::kErrDeviceNotReset3D) {
    // Reset fails while objects in the default pool are still alive, so they must go first.
    ReleaseDeviceObjects();
    const platform::Result3D reset = mD3DDevice->Reset(mPresentParams);
    // After a reset the back buffers hold nothing useful, so that many of the following presents
    // are each followed by a clear.
    mClearFrames = int(mPresentParams.backBufferCount);
    mLostFrame = true;
    return !platform::Failed3D(reset);
  }
  mD3DDevice->Present();
  if (mClearFrames > 0) {
    mD3DDevice->Clear(platform::kClearTarget, 0xFF000000, 0.0f, 0);
    --mClearFrames;
    // The clear wiped the picture that a present otherwise keeps. With one back buffer, the first
    // present after a reset therefore asks for one more whole frame.
    mLostFrame = true;
  }
  return true;
}

// Reading the flag also clears it, so only one caller may act on each loss.
bool D3DInterface::TakeLostFrame() {
  const bool lost = mLostFrame;
  mLostFrame = false;
  return lost;
}

bool D3DInterface::CutDrawing(const Rect* parts, int count) {
  platform::Device3D* d = mD3DDevice.get();
  std::shared_ptr<platform::Surface3D> target;
  if (!d || platform::Failed3D(d->GetRenderTarget(0, &target)) || !target) {
    mCut.Set(nullptr, 0, nullptr);
    return true;
  }
  // Checked before the fixed-size arrays below are filled.
  if (count > int(platform::kMaxScissorParts3D)) return false;
  const Rect whole(0, 0, int(target->GetWidth()), int(target->GetHeight()));
  platform::Rect3D cuts[platform::kMaxScissorParts3D];
  uint32_t kept = 0;
  for (int i = 0; parts && i < count; ++i) {
    // A part is trimmed to the target: on 640 x 480, (600, 400, 100, 100) becomes 40 x 80, with
    // edges 600, 400, 640, 480. Parts left empty are dropped.
    const Rect cut = whole.Intersection(parts[i]);
    if (cut.width > 0 && cut.height > 0) cuts[kept++] = platform::Rect3D{cut.x, cut.y, cut.x + cut.width, cut.y + cut.height};
  }
  // Parts all outside the target cut everything away.
  if (count > 0 && kept == 0) cuts[kept++] = platform::Rect3D{};
  if (kept > 1 && platform::Failed3D(d->SetScissorParts(cuts, kept))) return false;
  if (kept <= 1) d->SetScissorRect(kept == 1 ? cuts[0] : platform::Rect3D{0, 0, whole.width, whole.height});
  // Follows count and not kept, so that parts which all missed the target still cut, through the
  // empty rectangle.
  d->SetRenderState(platform::kRsScissorTestEnable, count > 0 ? 1 : 0);
  Rect keptParts[platform::kMaxScissorParts3D];
  for (uint32_t i = 0; i < kept; ++i)
    keptParts[i] = Rect(cuts[i].left, cuts[i].top, cuts[i].right - cuts[i].left, cuts[i].bottom - cuts[i].top);
  // The target is remembered with the parts, so that later tests can tell a draw into this target
  // from one into another image.
  mCut.Set(keptParts, int(kept), count > 0 ? target : nullptr);
  return true;
}

// The result points at mCut and is meant for the draw at hand, not to be kept across a CutDrawing.
CutTest D3DInterface::PieceCut() {
  std::shared_ptr<platform::Surface3D> target;
  if (!mCut.IsActive() || !mD3DDevice || platform::Failed3D(mD3DDevice->GetRenderTarget(0, &target))) return {};
  return CutTest(&mCut, std::move(target));
}

// Answers false whenever it cannot tell, so a doubtful draw is sent and not lost.
bool D3DInterface::CutAway(const VertexBox& box, Image* picture) {
  if (!mCut.IsActive() || !mD3DDevice) return false;
  std::shared_ptr<platform::Surface3D> target;
  if (platform::Failed3D(mD3DDevice->GetRenderTarget(0, &target)) || !mCut.CutsAway(box, target)) return false;
  // Without this mark, EndDrawingRound could drop the texture of a picture that is still on screen
  // but was not redrawn.
  if (auto* image = dynamic_cast<MemoryImage*>(picture); image && image->mTextureData)
    image->mTextureData->mDrawnInRound = mDrawingRound;
  return true;
}

bool D3DInterface::ReadBackFrame(MemoryImage* image) {
  if (!image || !mD3DDevice) return false;
  platform::Device3D* d = mD3DDevice.get();
  std::shared_ptr<platform::Surface3D> target;
  if (platform::Failed3D(d->GetRenderTarget(0, &target)) || !target) return false;
  const uint32_t w = target->GetWidth(), h = target->GetHeight();
  std::shared_ptr<platform::Texture3D> copy;
  std::shared_ptr<platform::Surface3D> copySurface;
  // The device reads a target back only into system memory of the same size and format.
  if (platform::Failed3D(d->CreateTexture(w, h, 1, 0, platform::Format3D::A8R8G8B8, platform::Pool3D::SystemMem, &copy)) ||
      platform::Failed3D(copy->GetSurfaceLevel(0, &copySurface)) ||
      platform::Failed3D(d->GetRenderTargetData(target.get(), copySurface.get())))
    return false;
  platform::LockedRect3D locked;
  if (platform::Failed3D(copySurface->LockRect(&locked, nullptr, platform::kLockReadOnly))) return false;
  // The device keeps the picture's top row first, as the image does: the rows copy in order.
  image->Create(int(w), int(h));
  uint32_t* bits = image->GetBits();
  // Rows are copied singly because the pitch may exceed w * 4 bytes. If the image has no pixels
  // the loop is skipped, but the surface is still unlocked before false is returned.
  for (uint32_t y = 0; bits && y < h; ++y)
    std::memcpy(bits + size_t(y) * w, static_cast<const uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch),
                size_t(w) * 4);
  copySurface->UnlockRect();
  image->BitsChanged();
  return bits != nullptr;
}

// The pool owns the buffer. Lock it before asking for another, since an unlocked one may be handed
// out again or replaced.
VertexBuffer* D3DInterface::GetVertexBuffer(uint32_t fvf, uint32_t vertexSize, uint32_t count, uint32_t usage) {
  (void)fvf;
  const uint32_t n = count < 10000 ? 10000 : count;
  const uint32_t flags = usage | platform::kUsageDynamic | platform::kUsageWriteOnly;
  for (auto& entry : mVertexBufferPool) {
    if (entry->GetLockCount() != 0) continue;
    if (entry->GetSize() >= n * vertexSize) return entry.get();
    // The first unlocked buffer that is too small is replaced in its place, so the pool grows only
    // when all its buffers are locked. For 20000 vertices of 32 bytes, one of 320500 bytes gives
    // way to one of 640000.
    entry = std::make_shared<VertexBuffer>(this);
    entry->Init(n * vertexSize, flags, platform::Pool3D::Default);
    return entry.get();
  }
  auto buffer = std::make_shared<VertexBuffer>(this);
  buffer->Init(n * vertexSize + 500, flags, platform::Pool3D::Default);
  mVertexBufferPool.push_back(buffer);
  return buffer.get();
}

void D3DInterface::SetStreamSource(uint32_t stream, platform::VertexBuffer3D* buffer, uint32_t stride,
                                   uint32_t offset) {
  // The device takes the offset before the stride, the reverse of this method's order.
  if (mD3DDevice) D3DCheckError(mD3DDevice->SetStreamSource(stream, buffer, offset, stride), "");
}

}  // namespace Nimb
