#pragma once
// Collects pre-transformed vertices of one primitive type in a locked range of a pooled vertex
// buffer and draws each batch with one call. Batches follow each other through the buffer with
// no-overwrite locks; when the buffer is used up it is discarded and filled from its start.
#include <cstdint>

#include "engine/gfx/D3DVertex.h"
#include "platform/Device3D.h"

namespace Nimb {

class D3DInterface;
class VertexBuffer;

class BatchRenderer {
 public:
  explicit BatchRenderer(platform::Primitive3D type) : mPrimType(type) {}
  BatchRenderer(const BatchRenderer&) = delete;
  BatchRenderer& operator=(const BatchRenderer&) = delete;
  virtual ~BatchRenderer();

  // Starts a batch for about n primitives' worth of vertices; nothing while one is active.
  void Begin(D3DInterface* d3d, int n);
  // The next slot to fill; never past the batch's room (a full batch is drawn first).
  D3DTLVERTEX* NextVertex();
  // Makes room for n more vertices, drawing what is held when they would not fit; true when it
  // drew.
  bool EnsureRoom(uint16_t n);
  void Flush();
  void End();

  bool IsActive() const { return mActive; }
  uint16_t GetCapacity() const { return mCapacity; }
  uint16_t GetStartVertex() const { return mStartVertex; }
  uint16_t GetCount() const { return mCount; }
  // Primitives drawn from count vertices of this batch's type; throws for types it never draws.
  uint32_t GetPrimitiveCount() const;

 private:
  void SetCapacity(int n);
  void Reserve();
  void Unlock();
  void Draw();

  D3DInterface* mD3D = nullptr;
  uint16_t mCapacity = 0;
  uint16_t mStartVertex = 0;
  uint32_t mLockOffset = 0;
  uint16_t mCount = 0;
  platform::Primitive3D mPrimType;
  bool mActive = false;
  VertexBuffer* mVertexBuffer = nullptr;
  D3DTLVERTEX* mWritePtr = nullptr;
  D3DTLVERTEX mSpare;  // where writes go while no range could be locked
};

}  // namespace Nimb
