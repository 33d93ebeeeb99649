/*
 * Keeps a device buffer that is created late, on the first lock or stream binding, from the size,
 * usage and pool that Init stored, so Init has to come first. Dropping the buffer leaves those
 * three values in place, and the next Lock or SetAsStream builds it again.
 */
#include "engine/gfx/VertexBuffer.h"

#include "engine/gfx/D3DCheck.h"
#include "engine/gfx/D3DInterface.h"

namespace Nimb {

// k must not be zero. With n = 100 and k = 24 the first step gives 128 and the second 144, so the
// result is a multiple of k but not necessarily of 32.
uint32_t RoundUpSize(uint32_t n, uint32_t k) {
  const uint32_t m = ((n - 1) / 32 + 1) * 32;
  return ((m - 1) / k + 1) * k;
}

VertexBuffer::VertexBuffer(D3DInterface* owner) : ResourceD3D(owner) {}

VertexBuffer::~VertexBuffer() { InvalidateDeviceObjects(); }

void VertexBuffer::Init(uint32_t bytes, uint32_t usage, platform::Pool3D pool) {
  mSize = RoundUpSize(bytes, 1);
  mUsage = usage;
  mPool = pool;
  mClaimedEnd = 0;
}

void VertexBuffer::RestoreDeviceObjects() {
  if (mD3DObject || !mOwner || !mOwner->GetDevice()) return;
  std::shared_ptr<platform::VertexBuffer3D> buffer;
  D3DCheckError(mOwner->GetDevice()->CreateVertexBuffer(mSize, mUsage, 0, mPool, &buffer));
  mD3DObject = buffer;
}

void VertexBuffer::InvalidateDeviceObjects() {
  // Other pools keep their buffer here.
  if (mD3DObject && mPool == platform::Pool3D::Default) mD3DObject.reset();
}

void* VertexBuffer::Lock(uint32_t offset, uint32_t length, uint32_t flags) {
  RestoreDeviceObjects();
  // Without a device buffer there is nothing to write into: the caller skips its draw.
  if (!mD3DObject) return nullptr;
  void* data = nullptr;
  const bool failed = D3DCheckError(mD3DObject->Lock(offset, length, &data, flags));
  ++mLockCount;
  // Locking 64 bytes at offset 128 with either flag puts the end at 192; a lock with neither
  // leaves it alone.
  if (flags & (platform::kLockNoOverwrite | platform::kLockDiscard)) mClaimedEnd = offset + length;
  return failed ? nullptr : data;
}

void VertexBuffer::Unlock() {
  if (mD3DObject) D3DCheckError(mD3DObject->Unlock());
  if (mLockCount > 0) --mLockCount;
}

bool VertexBuffer::SetAsStream(int, uint32_t stride, uint32_t offset) {
  RestoreDeviceObjects();
  if (!mD3DObject || !mOwner) return false;
  mOwner->SetStreamSource(0, mD3DObject.get(), stride, offset);
  return true;
}

}  // namespace Nimb
