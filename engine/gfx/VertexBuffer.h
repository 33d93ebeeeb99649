#pragma once
// A dynamic vertex buffer on the device, handed out by the interface's pool and filled by the
// batch renderer. It remembers where the last claimed range ended so that later batches follow
// on behind it.
#include <cstdint>

#include "engine/gfx/D3DResource.h"
#include "platform/Device3D.h"

namespace Nimb {

// n rounded up to a multiple of 32, then to a multiple of k (unsigned 32-bit; 0 stays 0).
uint32_t RoundUpSize(uint32_t n, uint32_t k);

class VertexBuffer : public ResourceD3D<platform::VertexBuffer3D> {
 public:
  explicit VertexBuffer(D3DInterface* owner);
  ~VertexBuffer() override;

  void Init(uint32_t bytes, uint32_t usage, platform::Pool3D pool);
  void RestoreDeviceObjects() override;
  void InvalidateDeviceObjects() override;

  // The locked range, or null when the buffer could not be made or locked.
  void* Lock(uint32_t offset, uint32_t length, uint32_t flags);
  void Unlock();
  int GetLockCount() const { return mLockCount; }
  uint32_t GetSize() const { return mSize; }
  uint32_t GetClaimedEnd() const { return mClaimedEnd; }
  bool HasDeviceBuffer() const { return mD3DObject != nullptr; }
  // Makes the buffer stream 0 of the owner's device; false when it has no device buffer.
  bool SetAsStream(int ignored, uint32_t stride, uint32_t offset);

 private:
  uint32_t mClaimedEnd = 0;
  uint32_t mUsage = 0;
  platform::Pool3D mPool = platform::Pool3D::Default;
  uint32_t mSize = 0;
  int mLockCount = 0;
};

}  // namespace Nimb
