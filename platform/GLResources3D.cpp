// Textures, surfaces and vertex buffers of the OpenGL 3-D device.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/GLDevice3D.h"

namespace platform {

namespace {

struct TexelLayout {
  GLenum internalFormat, format, type;
};

// How the device's texel words reach OpenGL. 0xAARRGGBB words lie in memory as B, G, R, A bytes;
// the 16-bit forms keep their channels from the top bits down (A R G B, R G B). The opaque 16-bit
// form is stored as it is, two bytes a texel, half a software driver's copy at eight bits a
// channel; sampled, its channels widen to eight bits exactly as a copy widened on upload did.
TexelLayout LayoutOf(Format3D format) {
  switch (format) {
    case Format3D::A4R4G4B4: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    case Format3D::R5G6B5: return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    default: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
  }
}

// The memory copies of device textures (a lock's texels, a new texture's zeros) are taken from a
// few kept buffers rather than allocated for each: a copy of a large texture is a fresh mapping
// of the system's, made and unmapped again on every lock, which screens that lock their textures
// each frame paid for many times a second. A buffer comes back zeroed to the size asked.
class TexelCopyPool {
 public:
  std::vector<uint8_t> Take(size_t bytes) {
    std::vector<uint8_t> buffer;
    if (bytes == 0) return buffer;
    {
      std::lock_guard<std::mutex> hold(mMutex);
      // The smallest kept buffer that holds the copy, else the largest, which grows.
      auto chosen = mKept.end();
      for (auto it = mKept.begin(); it != mKept.end(); ++it)
        if (it->capacity() >= bytes && (chosen == mKept.end() || it->capacity() < chosen->capacity())) chosen = it;
      if (chosen == mKept.end())
        chosen = std::max_element(mKept.begin(), mKept.end(), [](const auto& a, const auto& b) {
          return a.capacity() < b.capacity();
        });
      if (chosen != mKept.end()) {
        buffer.swap(*chosen);
        mKept.erase(chosen);
      }
    }
    buffer.assign(bytes, 0);
    return buffer;
  }

  void Give(std::vector<uint8_t>& buffer) {
    if (buffer.capacity() == 0) return;
    std::lock_guard<std::mutex> hold(mMutex);
    size_t total = buffer.capacity();
    for (const auto& kept : mKept) total += kept.capacity();
    // A few buffers in a bounded total: the largest are kept, smaller ones make room for them.
    while (!mKept.empty() && (mKept.size() >= kMaxKept || total > kMaxBytes)) {
      auto smallest = std::min_element(mKept.begin(), mKept.end(), [](const auto& a, const auto& b) {
        return a.capacity() < b.capacity();
      });
      if (smallest->capacity() >= buffer.capacity()) return;
      total -= smallest->capacity();
      mKept.erase(smallest);
    }
    if (total > kMaxBytes) return;
    mKept.emplace_back();
    mKept.back().swap(buffer);
  }

 private:
  static constexpr size_t kMaxKept = 4;
  static constexpr size_t kMaxBytes = size_t(32) << 20;
  std::mutex mMutex;
  std::vector<std::vector<uint8_t>> mKept;
};

TexelCopyPool& TexelCopies() {
  static TexelCopyPool* pool = new TexelCopyPool;  // never destroyed: textures may outlive statics
  return *pool;
}

// Gives a copy back to the pool as its scope ends, on every path out.
struct TexelCopyReturn {
  std::vector<uint8_t>& buffer;
  ~TexelCopyReturn() { TexelCopies().Give(buffer); }
};

}  // namespace

GLTexture3D::GLTexture3D(std::shared_ptr<GLContext> context, uint32_t width, uint32_t height, uint32_t usage,
                         Format3D format, Pool3D pool)
    : mContext(std::move(context)), mWidth(width), mHeight(height), mUsage(usage), mFormat(format), mPool(pool) {}

int GLTexture3D::BytesPerTexel() const {
  return (mFormat == Format3D::A4R4G4B4 || mFormat == Format3D::R5G6B5) ? 2 : 4;
}

bool GLTexture3D::Realize() {
  if (IsSystemMemory()) {
    mTexels.assign(size_t(Pitch()) * mHeight, 0);
    return true;
  }
  // A new texture starts zero; the zeros are only needed for the upload.
  std::vector<uint8_t> zeros = TexelCopies().Take(IsRenderTarget() ? 0 : size_t(Pitch()) * mHeight);
  const TexelCopyReturn returnZeros{zeros};
  if (!mContext->MakeCurrent()) return false;
  mContext->BeforeObjectChange();
  const GLFunctions& gl = mContext->gl();
  while (gl.GetError() != GL_NO_ERROR) {
  }
  const TexelLayout layout = LayoutOf(mFormat);
  gl.GenTextures(1, &mTexture);
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindTexture(GL_TEXTURE_2D, mTexture);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GLint(layout.internalFormat), GLsizei(mWidth), GLsizei(mHeight), 0,
                layout.format, layout.type, IsRenderTarget() ? nullptr : zeros.data());
  bool ok = gl.GetError() == GL_NO_ERROR;
  if (ok && IsRenderTarget()) {
    gl.GenFramebuffers(1, &mFramebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTexture, 0);
    ok = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
      // A new target starts transparent black rather than with whatever the driver left.
      gl.Disable(GL_SCISSOR_TEST);
      gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      gl.ClearColor(0, 0, 0, 0);
      gl.Clear(GL_COLOR_BUFFER_BIT);
    }
  }
  gl.BindTexture(GL_TEXTURE_2D, 0);
  return ok && gl.GetError() == GL_NO_ERROR;
}

GLTexture3D::~GLTexture3D() {
  if ((!mTexture && !mFramebuffer) || !mContext->MakeCurrent()) return;
  mContext->BeforeObjectChange();
  const GLFunctions& gl = mContext->gl();
  if (mFramebuffer) gl.DeleteFramebuffers(1, &mFramebuffer);
  if (mTexture) gl.DeleteTextures(1, &mTexture);
}

Result3D GLTexture3D::LockRect(uint32_t level, LockedRect3D* out, const Rect3D* rect, uint32_t flags) {
  // A render target lives only on the device: it is read through GetRenderTargetData.
  if (level != 0 || !out || mLocked || IsRenderTarget()) return kErrInvalidCall3D;
  Rect3D r{0, 0, int32_t(mWidth), int32_t(mHeight)};
  if (rect) {
    if (rect->left < 0 || rect->top < 0 || rect->right > int32_t(mWidth) || rect->bottom > int32_t(mHeight) ||
        rect->left > rect->right || rect->top > rect->bottom)
      return kErrInvalidCall3D;
    r = *rect;
  }
  if (!IsSystemMemory()) {
    if (flags & kLockDiscard) {
      mTexels = TexelCopies().Take(size_t(Pitch()) * mHeight);
    } else if (!FillLockCopy()) {
      TexelCopies().Give(mTexels);
      mTexels = {};
      return kErrInvalidCall3D;
    }
  }
  mLocked = true;
  mLockWrites = (flags & kLockReadOnly) == 0;
  mLockRect = r;
  out->pitch = Pitch();
  out->bits = mTexels.data() + size_t(r.top) * size_t(Pitch()) + size_t(r.left) * size_t(BytesPerTexel());
  return kOk3D;
}

bool GLTexture3D::FillLockCopy() {
  mTexels = TexelCopies().Take(size_t(Pitch()) * mHeight);
  if (!mWritten) return true;
  if (!mContext->MakeCurrent()) return false;
  mContext->BeforeObjectChange();
  const GLFunctions& gl = mContext->gl();
  while (gl.GetError() != GL_NO_ERROR) {
  }
  const TexelLayout layout = LayoutOf(mFormat);
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindTexture(GL_TEXTURE_2D, mTexture);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
  // The texels come back in the form they went up in: the 4-bit channels were widened to eight
  // bits exactly and narrow back to the same values.
  gl.GetTexImage(GL_TEXTURE_2D, 0, layout.format, layout.type, mTexels.data());
  gl.BindTexture(GL_TEXTURE_2D, 0);
  return gl.GetError() == GL_NO_ERROR;
}

Result3D GLTexture3D::UnlockRect(uint32_t level) {
  if (level != 0 || !mLocked) return kErrInvalidCall3D;
  mLocked = false;
  // The memory copy of a device texture lives only as long as the lock.
  std::vector<uint8_t> copy;
  if (!IsSystemMemory()) copy.swap(mTexels);
  const TexelCopyReturn returnCopy{copy};
  if (!mLockWrites || !mTexture) return kOk3D;
  const Rect3D& r = mLockRect;
  if (r.right <= r.left || r.bottom <= r.top) return kOk3D;
  if (!mContext->MakeCurrent()) return kErrDeviceLost3D;
  mContext->BeforeObjectChange();
  const GLFunctions& gl = mContext->gl();
  const TexelLayout layout = LayoutOf(mFormat);
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindTexture(GL_TEXTURE_2D, mTexture);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.PixelStorei(GL_UNPACK_ROW_LENGTH, GLint(mWidth));
  const uint8_t* first = (IsSystemMemory() ? mTexels : copy).data() + size_t(r.top) * size_t(Pitch()) +
                         size_t(r.left) * size_t(BytesPerTexel());
  gl.TexSubImage2D(GL_TEXTURE_2D, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, layout.format, layout.type,
                   first);
  gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  gl.BindTexture(GL_TEXTURE_2D, 0);
  mWritten = true;
  return gl.GetError() == GL_NO_ERROR ? kOk3D : kErrInvalidCall3D;
}

Result3D GLTexture3D::GetSurfaceLevel(uint32_t level, std::shared_ptr<Surface3D>* out) {
  if (!out) return kErrInvalidCall3D;
  if (level != 0) {
    out->reset();
    return kErrInvalidCall3D;
  }
  *out = std::make_shared<GLSurface3D>(shared_from_this());
  return kOk3D;
}

GLVertexBuffer3D::GLVertexBuffer3D(std::shared_ptr<GLContext> context, uint32_t length)
    : mContext(std::move(context)), mData(length, 0) {}

bool GLVertexBuffer3D::Realize() {
  if (!mContext->MakeCurrent()) return false;
  const GLFunctions& gl = mContext->gl();
  while (gl.GetError() != GL_NO_ERROR) {
  }
  gl.GenBuffers(1, &mBuffer);
  gl.BindBuffer(GL_ARRAY_BUFFER, mBuffer);
  gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(mData.size()), nullptr, GL_STREAM_DRAW);
  return gl.GetError() == GL_NO_ERROR;
}

GLVertexBuffer3D::~GLVertexBuffer3D() {
  if (mBuffer && mContext->MakeCurrent()) mContext->gl().DeleteBuffers(1, &mBuffer);
}

Result3D GLVertexBuffer3D::Lock(uint32_t offset, uint32_t length, void** out, uint32_t flags) {
  if (!out) return kErrInvalidCall3D;
  *out = nullptr;
  if (length == 0) length = uint32_t(mData.size()) - std::min<uint32_t>(offset, uint32_t(mData.size()));
  if (uint64_t(offset) + length > mData.size()) return kErrInvalidCall3D;
  if (flags & kLockDiscard) mDiscard = true;
  if (mLockCount == 0 || mDirtyBegin == mDirtyEnd) {
    mDirtyBegin = offset;
    mDirtyEnd = offset + length;
  } else {
    mDirtyBegin = std::min(mDirtyBegin, offset);
    mDirtyEnd = std::max(mDirtyEnd, offset + length);
  }
  ++mLockCount;
  *out = mData.data() + offset;
  return kOk3D;
}

Result3D GLVertexBuffer3D::Unlock() {
  if (mLockCount == 0) return kErrInvalidCall3D;
  if (--mLockCount > 0) return kOk3D;
  if (!mContext->MakeCurrent()) return kErrDeviceLost3D;
  const GLFunctions& gl = mContext->gl();
  gl.BindBuffer(GL_ARRAY_BUFFER, mBuffer);
  if (mDiscard) {
    // A discarded buffer gets new storage, so the driver need not wait for draws still reading
    // the old one.
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(mData.size()), mData.data(), GL_STREAM_DRAW);
  } else if (mDirtyEnd > mDirtyBegin) {
    gl.BufferSubData(GL_ARRAY_BUFFER, GLintptr(mDirtyBegin), GLsizeiptr(mDirtyEnd - mDirtyBegin),
                     mData.data() + mDirtyBegin);
  }
  mDiscard = false;
  mDirtyBegin = mDirtyEnd = 0;
  return gl.GetError() == GL_NO_ERROR ? kOk3D : kErrInvalidCall3D;
}

}  // namespace platform
