// The device's draws: vertices streamed from user pointers, triangles held back and sent in
// one draw while the states stay, the scissor of several parts, the draws sent to run in
// parts of a frame, and copies between render targets.
#include "platform/GLDevice3D.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

bool VertexCount(Primitive3D type, uint32_t primitives, uint32_t* count, GLenum* mode) {
  if (primitives == 0) return false;
  switch (type) {
    case Primitive3D::PointList: *count = primitives, *mode = GL_POINTS; return true;
    case Primitive3D::LineList: *count = primitives * 2, *mode = GL_LINES; return true;
    case Primitive3D::LineStrip: *count = primitives + 1, *mode = GL_LINE_STRIP; return true;
    case Primitive3D::TriangleList: *count = primitives * 3, *mode = GL_TRIANGLES; return true;
    case Primitive3D::TriangleStrip: *count = primitives + 2, *mode = GL_TRIANGLE_STRIP; return true;
    case Primitive3D::TriangleFan: *count = primitives + 2, *mode = GL_TRIANGLE_FAN; return true;
  }
  return false;
}

constexpr size_t kHeldBytesLimit = size_t(1) << 20;
// Draw calls of a frame sent to run together (see mPartInFlight): a software rasterizer's
// copies of 64 states are about 4 MB; a farm frame makes two to three parts.
constexpr uint32_t kDrawsPerPart = 64;
// Triangle lists of at least this many bytes are drawn at once rather than held.
constexpr size_t kStraightBytes = size_t(64) << 10;
// The stream buffer of user-pointer vertices: a few frames of a busy screen.
constexpr size_t kUpBufferBytes = size_t(4) << 20;

// Whether every triangle of a list has one colour at all three corners (or the vertices carry
// no colour): then the colour need not be interpolated across its pixels, and taking it as it
// stands gives the same value the interpolation would.
bool EachTriangleOneColour(const uint8_t* vertices, uint32_t count, uint32_t stride, uint32_t fvf) {
  if (!(fvf & kFvfDiffuse)) return true;
  const size_t at = (fvf & kFvfXyzRhw) ? 16 : 12;
  auto colour = [&](uint32_t i) {
    uint32_t c;
    std::memcpy(&c, vertices + size_t(i) * stride + at, sizeof c);
    return c;
  };
  for (uint32_t i = 0; i + 2 < count; i += 3) {
    const uint32_t c = colour(i);
    if (colour(i + 1) != c || colour(i + 2) != c) return false;
  }
  return true;
}

}  // namespace

Rect3D GLDevice3D::PartBox(const Rect3D& part) const {
  Rect3D box = DrawBox();
  box.left = std::max(box.left, part.left), box.top = std::max(box.top, part.top);
  box.right = std::min(box.right, part.right), box.bottom = std::min(box.bottom, part.bottom);
  box.right = std::max(box.right, box.left), box.bottom = std::max(box.bottom, box.top);
  return box;
}

void GLDevice3D::DrawArraysCut(unsigned mode, int first, int count) {
  if (mState.scissorPartCount <= 1 || !mState.renderStates[kRsScissorTestEnable]) {
    gl.DrawArrays(mode, first, count);
    return;
  }
  for (uint32_t i = 0; i < mState.scissorPartCount; ++i) {
    const Rect3D box = PartBox(mState.scissorParts[i]);
    if (box.right <= box.left || box.bottom <= box.top) continue;
    gl.Scissor(box.left, box.top, box.right - box.left, box.bottom - box.top);
    gl.DrawArrays(mode, first, count);
  }
  const Rect3D box = DrawBox();
  gl.Scissor(box.left, box.top, box.right - box.left, box.bottom - box.top);
}

void GLDevice3D::LimitDrawsInFlight() {
  if (++mDrawsInPart < kDrawsPerPart) return;
  mDrawsInPart = 0;
  if (mPartInFlight) {
    gl.ClientWaitSync(mPartInFlight, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
    gl.DeleteSync(mPartInFlight);
  }
  mPartInFlight = gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  gl.Flush();
}

Rect3D GLDevice3D::DrawBox() const {
  const Viewport3D& v = mState.viewport;
  Rect3D box{int32_t(v.x), int32_t(v.y), int32_t(v.x + v.width), int32_t(v.y + v.height)};
  if (mState.renderStates[kRsScissorTestEnable]) {
    const Rect3D& s = mState.scissor;
    box.left = std::max(box.left, s.left), box.top = std::max(box.top, s.top);
    box.right = std::min(box.right, s.right), box.bottom = std::min(box.bottom, s.bottom);
  }
  box.right = std::max(box.right, box.left), box.bottom = std::max(box.bottom, box.top);
  return box;
}

void GLDevice3D::BindTarget() {
  GLint drawn = 0, read = 0;
  gl.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
  gl.GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  if (GLuint(drawn) != mTargetTexture->FramebufferName() || GLuint(read) != mTargetTexture->FramebufferName())
    gl.BindFramebuffer(GL_FRAMEBUFFER, mTargetTexture->FramebufferName());
  gl.Enable(GL_SCISSOR_TEST);
  // Row 0 of the target is the picture's top row, so the box goes over as it stands.
  const Rect3D box = DrawBox();
  gl.Scissor(box.left, box.top, box.right - box.left, box.bottom - box.top);
}

bool GLDevice3D::WhollyCut(const uint8_t* vertices, uint32_t count, uint32_t stride) const {
  const Rect3D box = DrawBox();
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (uint32_t i = 0; i < count; ++i) {
    float xy[2];
    std::memcpy(xy, vertices + size_t(i) * stride, sizeof xy);
    if (i == 0 || xy[0] < minX) minX = xy[0];
    if (i == 0 || xy[0] > maxX) maxX = xy[0];
    if (i == 0 || xy[1] < minY) minY = xy[1];
    if (i == 0 || xy[1] > maxY) maxY = xy[1];
  }
  // Comparisons with a position that is not a number are false: such vertices are drawn.
  return maxX < float(box.left) - 1 || minX > float(box.right) + 1 || maxY < float(box.top) - 1 ||
         minY > float(box.bottom) + 1;
}

bool GLDevice3D::BindVertexLayout(uint32_t base, uint32_t stride) {
  uint32_t offset = 0;
  GLint positionSize = 0;
  if (mState.fvf & kFvfXyzRhw) positionSize = 4;
  else if (mState.fvf & kFvfXyz) positionSize = 3;
  else return false;
  auto at = [&](uint32_t o) { return reinterpret_cast<const void*>(uintptr_t(base + o)); };
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(0, positionSize, GL_FLOAT, GL_FALSE, GLsizei(stride), at(0));
  offset = uint32_t(positionSize) * 4;
  if (mState.fvf & kFvfDiffuse) {
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(stride), at(offset));
    offset += 4;
  } else {
    gl.DisableVertexAttribArray(1);
    gl.VertexAttrib4f(1, 1, 1, 1, 1);
  }
  if (mState.fvf & kFvfSpecular) offset += 4;
  const uint32_t sets = (mState.fvf & kFvfTexCountMask) >> kFvfTexCountShift;
  for (uint32_t i = 0; i < 2; ++i) {
    if (i < sets) {
      gl.EnableVertexAttribArray(2 + i);
      gl.VertexAttribPointer(2 + i, 2, GL_FLOAT, GL_FALSE, GLsizei(stride), at(offset));
      offset += 8;
    } else {
      gl.DisableVertexAttribArray(2 + i);
      gl.VertexAttrib4f(2 + i, 0, 0, 0, 1);
    }
  }
  return offset <= stride;
}

int64_t GLDevice3D::StreamVertices(const void* vertices, size_t bytes, uint32_t stride) {
  gl.BindVertexArray(mVertexArray);
  gl.BindBuffer(GL_ARRAY_BUFFER, mUpBuffer);
  // Whole vertices from the buffer's start, so that one pointing of the inputs serves every
  // batch of a layout.
  size_t start = (mUpUsed + stride - 1) / stride * stride;
  // Until the buffer is first full, nothing drawn before lies in the range written and the
  // driver need not look for draws still reading it.
  GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT;
  if (bytes > mUpSize) {
    mUpSize = std::max(bytes, kUpBufferBytes);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(mUpSize), nullptr, GL_STREAM_DRAW);
    start = 0;
    mUpWrapped = false;
  } else if (start + bytes > mUpSize) {
    // A full buffer is written again from its start rather than given new storage, which a
    // software driver clears byte by byte each time. The ranges written over may still be read
    // by draws not finished: from now on the driver is left to keep them apart.
    start = 0;
    mUpWrapped = true;
  }
  if (mUpWrapped) access &= ~GLbitfield(GL_MAP_UNSYNCHRONIZED_BIT);
  void* to = gl.MapBufferRange(GL_ARRAY_BUFFER, GLintptr(start), GLsizeiptr(bytes), access);
  if (!to) {
    mUpUsed = mUpSize = 0;  // new storage next time
    return -1;
  }
  std::memcpy(to, vertices, bytes);
  gl.UnmapBuffer(GL_ARRAY_BUFFER);
  mUpUsed = start + bytes;
  if (mUpLayoutFvf != mState.fvf || mUpLayoutStride != stride) {
    if (!BindVertexLayout(0, stride)) return -1;
    mUpLayoutFvf = mState.fvf, mUpLayoutStride = stride;
  }
  return int64_t(start / stride);
}

bool GLDevice3D::LayoutFits(uint32_t stride) const {
  if (!(mState.fvf & (kFvfXyzRhw | kFvfXyz))) return false;
  uint32_t size = (mState.fvf & kFvfXyzRhw) ? 16 : 12;
  if (mState.fvf & kFvfDiffuse) size += 4;
  if (mState.fvf & kFvfSpecular) size += 4;
  size += 8 * std::min<uint32_t>((mState.fvf & kFvfTexCountMask) >> kFvfTexCountShift, 2);
  return size <= stride;
}

void GLDevice3D::HoldTriangles(unsigned mode, uint32_t primitiveCount, const uint8_t* vertices, uint32_t stride) {
  if (mode == GL_TRIANGLES) {  // already a list: taken as it stands
    mHeld.insert(mHeld.end(), vertices, vertices + size_t(primitiveCount) * 3 * stride);
    return;
  }
  auto put = [&](uint32_t index) {
    const uint8_t* v = vertices + size_t(index) * stride;
    mHeld.insert(mHeld.end(), v, v + stride);
  };
  for (uint32_t i = 0; i < primitiveCount; ++i) {
    if (mode == GL_TRIANGLES) {
      put(3 * i), put(3 * i + 1), put(3 * i + 2);
    } else if (mode == GL_TRIANGLE_FAN) {
      put(0), put(i + 1), put(i + 2);
    } else if (i % 2 == 0) {  // a strip turns every other triangle round to keep the winding
      put(i), put(i + 1), put(i + 2);
    } else {
      put(i + 1), put(i), put(i + 2);
    }
  }
}

void GLDevice3D::ChangingState() {
  DrawHeldTriangles();
  mStateApplied = false;
  mAppliedProgram = 0;
}

void GLDevice3D::DrawHeldTriangles() {
  if (mHeld.empty()) return;
  if (!MakeCurrent()) {
    mHeld.clear();
    return;
  }
  // Taken out first: the draw below changes bindings, which would call here again. The draw
  // has the states the triangles came with.
  std::vector<uint8_t> held;
  held.swap(mHeld);
  std::swap(mState, mHeldState);
  const uint32_t vertices = uint32_t(held.size() / mHeldStride);
  const bool flat = EachTriangleOneColour(held.data(), vertices, mHeldStride, mState.fvf);
  if (mState.scissorPartCount > 1 && mState.renderStates[kRsScissorTestEnable] && (mState.fvf & kFvfXyzRhw)) {
    DrawHeldTrianglesCut(held, flat);
  } else {
    const int64_t first = StreamVertices(held.data(), held.size(), mHeldStride);
    if (first >= 0 && ApplyState((mState.fvf & kFvfXyzRhw) != 0, flat)) {
      gl.DrawArrays(GL_TRIANGLES, GLint(first), GLsizei(vertices));
      NoteDrawn();
      LimitDrawsInFlight();
    }
  }
  std::swap(mState, mHeldState);
  mHeldState.textures = {};
  held.clear();
  if (mHeld.empty()) mHeld.swap(held);  // the storage is kept for the next batch
}

void GLDevice3D::DrawHeldTrianglesCut(const std::vector<uint8_t>& held, bool flat) {
  const uint32_t stride = mHeldStride, triangleBytes = 3 * stride;
  struct Run {
    Rect3D box;
    uint32_t first = 0, count = 0;
  };
  std::array<Run, kMaxScissorParts3D> runs{};
  mCutVertices.clear();
  for (uint32_t p = 0; p < mState.scissorPartCount; ++p) {
    Run& run = runs[p];
    run.box = PartBox(mState.scissorParts[p]);
    run.first = uint32_t(mCutVertices.size() / stride);
    if (run.box.right <= run.box.left || run.box.bottom <= run.box.top) continue;
    // A pixel of margin for the rule that decides which pixels an edge covers; comparisons
    // with a position that is not a number are false, so such triangles are kept.
    const float left = float(run.box.left) - 1, right = float(run.box.right) + 1;
    const float top = float(run.box.top) - 1, bottom = float(run.box.bottom) + 1;
    for (size_t t = 0; t + triangleBytes <= held.size(); t += triangleBytes) {
      float xy[3][2];
      for (int v = 0; v < 3; ++v) std::memcpy(xy[v], held.data() + t + size_t(v) * stride, sizeof xy[v]);
      const float minX = std::min({xy[0][0], xy[1][0], xy[2][0]}), maxX = std::max({xy[0][0], xy[1][0], xy[2][0]});
      const float minY = std::min({xy[0][1], xy[1][1], xy[2][1]}), maxY = std::max({xy[0][1], xy[1][1], xy[2][1]});
      if (maxX < left || minX > right || maxY < top || minY > bottom) continue;
      mCutVertices.insert(mCutVertices.end(), held.begin() + std::ptrdiff_t(t),
                          held.begin() + std::ptrdiff_t(t + triangleBytes));
      run.count += 3;
    }
  }
  if (mCutVertices.empty()) return;
  const int64_t first = StreamVertices(mCutVertices.data(), mCutVertices.size(), stride);
  if (first < 0 || !ApplyState(true, flat)) return;
  for (uint32_t p = 0; p < mState.scissorPartCount; ++p) {
    const Run& run = runs[p];
    if (run.count == 0) continue;
    gl.Scissor(run.box.left, run.box.top, run.box.right - run.box.left, run.box.bottom - run.box.top);
    gl.DrawArrays(GL_TRIANGLES, GLint(first + run.first), GLsizei(run.count));
  }
  const Rect3D box = DrawBox();
  gl.Scissor(box.left, box.top, box.right - box.left, box.bottom - box.top);
  NoteDrawn();
  LimitDrawsInFlight();
}

Result3D GLDevice3D::Draw(Primitive3D type, uint32_t firstVertex, uint32_t primitiveCount, bool flatDiffuse) {
  uint32_t count = 0;
  GLenum mode = GL_TRIANGLES;
  if (!VertexCount(type, primitiveCount, &count, &mode)) return kErrInvalidCall3D;
  if (!ApplyState((mState.fvf & kFvfXyzRhw) != 0, flatDiffuse)) return kErrInvalidCall3D;
  DrawArraysCut(mode, GLint(firstVertex), GLsizei(count));
  NoteDrawn();
  LimitDrawsInFlight();
  return CheckGL();
}

Result3D GLDevice3D::DrawPrimitive(Primitive3D type, uint32_t startVertex, uint32_t primitiveCount) {
  if (!MakeCurrent()) return kErrDeviceLost3D;
  uint32_t count = 0;
  GLenum mode;
  if (!mStream || mStream->IsLocked() || mStreamStride == 0 || !VertexCount(type, primitiveCount, &count, &mode))
    return kErrInvalidCall3D;
  if (uint64_t(mStreamOffset) + (uint64_t(startVertex) + count) * mStreamStride > mStream->GetLength())
    return kErrInvalidCall3D;
  DrawHeldTriangles();
  gl.BindVertexArray(mVertexArray);
  gl.BindBuffer(GL_ARRAY_BUFFER, mStream->BufferName());
  mUpLayoutFvf = mUpLayoutStride = 0;  // the inputs point into the vertex buffer now
  if (!BindVertexLayout(mStreamOffset, mStreamStride)) return kErrInvalidCall3D;
  return Draw(type, startVertex, primitiveCount, false);
}

Result3D GLDevice3D::DrawPrimitiveUP(Primitive3D type, uint32_t primitiveCount, const void* vertices,
                                     uint32_t stride) {
  uint32_t count = 0;
  GLenum mode;
  if (!vertices || stride == 0 || !VertexCount(type, primitiveCount, &count, &mode)) return kErrInvalidCall3D;
  // A list this long (a particle system's quads) is a batch of its own already: it goes
  // straight into the stream buffer, one copy, instead of waiting in the held list.
  const bool longList = mode == GL_TRIANGLES && size_t(count) * stride >= kStraightBytes;
  if (!longList && (mode == GL_TRIANGLES || mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN)) {
    // Held triangles touch nothing of OpenGL: the context is made current (which asks the
    // driver's library, a system call) once a batch, when they are drawn.
    // Triangles wait, as a list, for the next ones drawn with the same states: sprites and
    // glyphs of one texture go out in one draw. Their order, and so every pixel, stays.
    if (!mHeld.empty() && (mHeldStride != stride || !(mState == mHeldState))) DrawHeldTriangles();
    if (mHeld.empty()) {
      // The first triangles of a batch are checked for what the draw will need; the others
      // have the same states and layout.
      if (!LayoutFits(stride) || !ProgramFor(ShaderKey((mState.fvf & kFvfXyzRhw) != 0, false)))
        return kErrInvalidCall3D;
      mHeldState = mState, mHeldStride = stride;
    }
    // Pixel positions wholly outside what the draw may reach draw nothing.
    if ((mState.fvf & kFvfXyzRhw) && WhollyCut(static_cast<const uint8_t*>(vertices), count, stride)) {
      mStream.reset();
      mStreamOffset = mStreamStride = 0;
      return kOk3D;
    }
    HoldTriangles(mode, primitiveCount, static_cast<const uint8_t*>(vertices), stride);
    // A caller that never ends its scene still sees its triangles drawn, a batch at a time.
    if (mHeld.size() >= kHeldBytesLimit) DrawHeldTriangles();
    mStream.reset();
    mStreamOffset = mStreamStride = 0;
    return kOk3D;
  }
  if (!MakeCurrent()) return kErrDeviceLost3D;
  DrawHeldTriangles();
  const int64_t first = StreamVertices(vertices, size_t(count) * stride, stride);
  const bool flat =
      mode == GL_TRIANGLES && EachTriangleOneColour(static_cast<const uint8_t*>(vertices), count, stride, mState.fvf);
  Result3D r = first >= 0 ? Draw(type, uint32_t(first), primitiveCount, flat) : kErrInvalidCall3D;
  // A user-pointer draw leaves no stream behind.
  mStream.reset();
  mStreamOffset = mStreamStride = 0;
  return r;
}

Result3D GLDevice3D::CopyRect(Surface3D* source, const Rect3D& sourceRect, int32_t x, int32_t y) {
  auto* from = dynamic_cast<GLSurface3D*>(source);
  if (!from || !from->Texture()->IsRenderTarget() || from->Texture() == mTargetTexture ||
      from->GetFormat() != mTargetTexture->GetFormat() || sourceRect.left < 0 || sourceRect.top < 0 ||
      sourceRect.right < sourceRect.left || sourceRect.bottom < sourceRect.top ||
      sourceRect.right > int32_t(from->GetWidth()) || sourceRect.bottom > int32_t(from->GetHeight()))
    return kErrInvalidCall3D;
  if (!MakeCurrent()) return kErrDeviceLost3D;
  ChangingState();  // the held triangles lie under what is copied
  BindTarget();
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, from->Texture()->FramebufferName());
  const int64_t dx = int64_t(x) - sourceRect.left, dy = int64_t(y) - sourceRect.top;
  // The pixels of the destination in the box, copied from where they stand in the source.
  auto copy = [&](const Rect3D& box) {
    const int64_t left = std::max<int64_t>(box.left, sourceRect.left + dx);
    const int64_t top = std::max<int64_t>(box.top, sourceRect.top + dy);
    const int64_t right = std::min<int64_t>(box.right, sourceRect.right + dx);
    const int64_t bottom = std::min<int64_t>(box.bottom, sourceRect.bottom + dy);
    if (right <= left || bottom <= top) return;
    gl.BlitFramebuffer(GLint(left - dx), GLint(top - dy), GLint(right - dx), GLint(bottom - dy), GLint(left),
                       GLint(top), GLint(right), GLint(bottom), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (mTargetTexture == mBackBuffer.get())
      mDrawnSinceShown.Add(Rect3D{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)});
  };
  if (mState.scissorPartCount > 1 && mState.renderStates[kRsScissorTestEnable]) {
    for (uint32_t i = 0; i < mState.scissorPartCount; ++i) copy(PartBox(mState.scissorParts[i]));
  } else {
    copy(DrawBox());
  }
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, mTargetTexture->FramebufferName());
  LimitDrawsInFlight();
  return CheckGL();
}

}  // namespace platform
