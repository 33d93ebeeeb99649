#include "engine/gfx/BatchRenderer.h"

#include <stdexcept>

#include "engine/gfx/D3DCheck.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/VertexBuffer.h"

namespace Nimb {

namespace {

constexpr uint32_t kVertexSize = sizeof(D3DTLVERTEX);

// The maker's runtime throws this as its own exception; the engine cannot reach it, so a plain
// logic error with the same words stands in.
[[noreturn]] void ThrowUnreachable() { throw std::logic_error("UNREACHABLE POINT REACHED"); }

}  // namespace

BatchRenderer::~BatchRenderer() {
  if (mActive) End();
}

void BatchRenderer::SetCapacity(int n) {
  const int64_t wanted = 3 * int64_t(n);
  mCapacity = uint16_t(wanted > 0xFFFE ? 60000 : (wanted < 0 ? 0 : wanted));
}

void BatchRenderer::Begin(D3DInterface* d3d, int n) {
  if (mActive) return;
  mD3D = d3d;
  SetCapacity(n);
  mVertexBuffer = mD3D->GetVertexBuffer(kTLVertexFVF, kVertexSize, mCapacity, 0);
  if (platform::Device3D* device = mD3D->GetDevice()) device->SetFVF(kTLVertexFVF);
  if (mVertexBuffer) mVertexBuffer->SetAsStream(0, kVertexSize, 0);
  mStartVertex = 0;
  Reserve();
  mActive = true;
}

void BatchRenderer::Reserve() {
  mCount = 0;
  mWritePtr = nullptr;
  if (!mVertexBuffer) return;
  const uint32_t bytes = uint32_t(mCapacity) * kVertexSize;
  // A batch larger than the pooled buffer takes a larger one from the pool rather than lock
  // past the end of this one.
  if (bytes > mVertexBuffer->GetSize()) {
    mVertexBuffer = mD3D->GetVertexBuffer(kTLVertexFVF, kVertexSize, mCapacity, 0);
    if (!mVertexBuffer) return;
    mVertexBuffer->SetAsStream(0, kVertexSize, 0);
  }
  const uint32_t next = (mVertexBuffer->GetClaimedEnd() + 1) / kVertexSize;
  void* data = nullptr;
  if (uint64_t(next) * kVertexSize + bytes > mVertexBuffer->GetSize() || uint64_t(mCapacity) + next >= 65535) {
    data = mVertexBuffer->Lock(0, bytes, platform::kLockDiscard);
    mLockOffset = 0;
    mStartVertex = 0;
  } else {
    mLockOffset = next * kVertexSize;
    mStartVertex = uint16_t(next);
    data = mVertexBuffer->Lock(next * kVertexSize, bytes, platform::kLockNoOverwrite);
  }
  mWritePtr = static_cast<D3DTLVERTEX*>(data);
}

D3DTLVERTEX* BatchRenderer::NextVertex() {
  if (mWritePtr && mCount >= mCapacity) Flush();
  // With no locked range the vertex goes nowhere, and nothing is drawn.
  if (!mWritePtr) return &mSpare;
  return mWritePtr + mCount++;
}

bool BatchRenderer::EnsureRoom(uint16_t n) {
  if (uint32_t(mCount) + n <= mCapacity) return false;
  if (mCapacity < n) mCapacity = n;
  Flush();
  return true;
}

void BatchRenderer::Unlock() {
  if (mVertexBuffer && mWritePtr) mVertexBuffer->Unlock();
  mWritePtr = nullptr;
}

void BatchRenderer::Flush() {
  const bool locked = mWritePtr != nullptr;
  Unlock();
  if (mCount != 0 && locked) Draw();
  Reserve();
}

void BatchRenderer::End() {
  const bool locked = mWritePtr != nullptr;
  Unlock();
  if (mCount != 0 && locked) Draw();
  mCount = 0;
  mActive = false;
}

void BatchRenderer::Draw() {
  platform::Device3D* device = mD3D ? mD3D->GetDevice() : nullptr;
  if (!device) return;
  D3DCheckError(device->DrawPrimitive(mPrimType, mStartVertex, GetPrimitiveCount()));
}

uint32_t BatchRenderer::GetPrimitiveCount() const {
  switch (mPrimType) {
    case platform::Primitive3D::LineList: return mCount / 2u;
    case platform::Primitive3D::TriangleList: return mCount / 3u;
    case platform::Primitive3D::TriangleStrip:
    case platform::Primitive3D::TriangleFan: return mCount >= 2 ? mCount - 2u : 0u;
    default: ThrowUnreachable();
  }
}

}  // namespace Nimb
