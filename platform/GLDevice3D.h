#pragma once
// The 3-D device over OpenGL 3.3 core. Everything is drawn into framebuffer objects whose row 0
// is the top row of the picture (the device's y runs down, so it keeps the row order the engine
// uses in memory); only showing a frame in a window turns the picture over. Textures on the
// device keep no copy of their texels in memory: a lock reads them back from the device (or
// knows them to be zero while nothing was written) and the copy goes once it is unlocked.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ChangedParts.h"
#include "platform/Device3D.h"
#include "platform/GLContext.h"
#include "platform/Window.h"

namespace platform {

class GLDevice3D;

class GLTexture3D : public Texture3D, public std::enable_shared_from_this<GLTexture3D> {
 public:
  GLTexture3D(std::shared_ptr<GLContext> context, uint32_t width, uint32_t height, uint32_t usage,
              Format3D format, Pool3D pool);
  ~GLTexture3D() override;

  // Makes the OpenGL objects; false when the driver refuses them.
  bool Realize();

  uint32_t GetWidth() const override { return mWidth; }
  uint32_t GetHeight() const override { return mHeight; }
  Format3D GetFormat() const override { return mFormat; }
  Result3D LockRect(uint32_t level, LockedRect3D* out, const Rect3D* rect, uint32_t flags) override;
  Result3D UnlockRect(uint32_t level) override;
  Result3D GetSurfaceLevel(uint32_t level, std::shared_ptr<Surface3D>* out) override;

  bool IsRenderTarget() const { return (mUsage & kUsageRenderTarget) != 0; }
  bool IsSystemMemory() const { return mPool == Pool3D::SystemMem; }
  uint32_t TextureName() const { return mTexture; }
  uint32_t FramebufferName() const { return mFramebuffer; }
  uint8_t* Texels() { return mTexels.data(); }
  int Pitch() const { return int(mWidth) * BytesPerTexel(); }
  int BytesPerTexel() const;

 private:
  std::shared_ptr<GLContext> mContext;
  uint32_t mWidth, mHeight, mUsage;
  Format3D mFormat;
  Pool3D mPool;
  uint32_t mTexture = 0;
  uint32_t mFramebuffer = 0;  // render targets only
  // Make the texels of a lock: read back from the device, or zero before the first write.
  bool FillLockCopy();

  std::vector<uint8_t> mTexels;  // system-memory textures: their texels; others: only while locked
  bool mWritten = false;         // anything uploaded since the texture was made
  bool mLocked = false;
  bool mLockWrites = false;
  Rect3D mLockRect;
};

class GLSurface3D : public Surface3D {
 public:
  explicit GLSurface3D(std::shared_ptr<GLTexture3D> texture) : mTexture(std::move(texture)) {}
  uint32_t GetWidth() const override { return mTexture->GetWidth(); }
  uint32_t GetHeight() const override { return mTexture->GetHeight(); }
  Format3D GetFormat() const override { return mTexture->GetFormat(); }
  Result3D LockRect(LockedRect3D* out, const Rect3D* rect, uint32_t flags) override {
    return mTexture->LockRect(0, out, rect, flags);
  }
  Result3D UnlockRect() override { return mTexture->UnlockRect(0); }
  GLTexture3D* Texture() const { return mTexture.get(); }

 private:
  std::shared_ptr<GLTexture3D> mTexture;
};

class GLVertexBuffer3D : public VertexBuffer3D, public std::enable_shared_from_this<GLVertexBuffer3D> {
 public:
  GLVertexBuffer3D(std::shared_ptr<GLContext> context, uint32_t length);
  ~GLVertexBuffer3D() override;
  bool Realize();

  uint32_t GetLength() const override { return uint32_t(mData.size()); }
  Result3D Lock(uint32_t offset, uint32_t length, void** out, uint32_t flags) override;
  Result3D Unlock() override;

  bool IsLocked() const { return mLockCount > 0; }
  uint32_t BufferName() const { return mBuffer; }

 private:
  std::shared_ptr<GLContext> mContext;
  uint32_t mBuffer = 0;
  std::vector<uint8_t> mData;
  int mLockCount = 0;
  bool mDiscard = false;
  uint32_t mDirtyBegin = 0, mDirtyEnd = 0;
};

// The states a program is built for. Its pixel shader: each stage's colour and alpha operation
// with its two arguments and whether a texture is bound, the alpha test's switch and
// comparison, and the fog formula; whether the vertex colour is taken from the triangle's first
// corner rather than interpolated. Its vertex shader: whether positions come already in pixels,
// and each stage's texture-coordinate set and whether its matrix moves them, so that vertices in
// pixels with plain coordinates go through a shader of a few instructions. States that cannot
// change a pixel are left at zero, so they make no new program.
struct GLShaderKey3D {
  enum Slot {
    kColor0 = 0, kAlpha0 = 4, kColor1 = 8, kAlpha1 = 12, kAlphaTestOn = 16, kAlphaFunc = 17, kFog = 18,
    kPretransformed = 19, kTexCoordIndex = 20, kTexTransform = 22, kFlatDiffuse = 24, kSlots = 25
  };
  std::array<int, kSlots> values{};
  bool operator<(const GLShaderKey3D& o) const { return values < o.values; }
  bool operator==(const GLShaderKey3D& o) const { return values == o.values; }
  // The constants the shaders are compiled with.
  std::string Defines() const;
};

// The values a program's uniforms were last given, so that a draw sends only those that
// changed. Each program keeps its own: uniforms belong to the program object.
struct GLUniformValues3D {
  float target[2] = {}, viewport[4] = {};
  Matrix3D worldViewProj, worldView, texMatrix0, texMatrix1;
  int alphaRef = 0, fogMode[2] = {};
  float fogColor[4] = {}, fogDensity = 0;
  int rangeFog = 0;
};

// A shader program and where its inputs are.
struct GLProgram3D {
  uint32_t program = 0;
  int target = -1, viewport = -1, worldViewProj = -1, worldView = -1;
  int texMatrix0 = -1, texMatrix1 = -1;
  int alphaRef = -1, fogMode = -1, fogColor = -1, fogDensity = -1, rangeFog = -1;
  int sampler0 = -1, sampler1 = -1;
  GLUniformValues3D sent;  // what the uniforms hold, when sentValid
  bool sentValid = false;
  // Compiles and links the program for the given states; false with the compiler's words in error.
  bool Build(const GLFunctions& gl, const GLShaderKey3D& key, std::string* error);
};

// Every state a draw is made with, as the device's callers set them.
struct GLRecordedStates3D {
  std::array<uint32_t, kRenderStateLimit> renderStates{};
  std::array<std::array<uint32_t, kStageStateLimit>, kStages3D> stageStates{};
  std::array<std::array<uint32_t, kSamplerStateLimit>, kStages3D> samplerStates{};
  std::array<std::shared_ptr<GLTexture3D>, kStages3D> textures;
  Matrix3D world, view, projection, texture0, texture1;
  Viewport3D viewport;
  Rect3D scissor;  // used while kRsScissorTestEnable is set
  // A scissor of several parts: the rectangles (scissor is the box around them); 0 or 1: the
  // scissor rectangle alone.
  std::array<Rect3D, kMaxScissorParts3D> scissorParts{};
  uint32_t scissorPartCount = 0;
  uint32_t fvf = 0;
  // The shader key of these states, as for vertices that are not in pixels and colours that
  // are interpolated, while keyValid: working it out tries the alpha test at every alpha, and
  // draws in a row keep their states. A change of any state it is made from drops it; it is
  // no state of its own, so == leaves it out.
  mutable GLShaderKey3D key;
  mutable bool keyValid = false;
  bool operator==(const GLRecordedStates3D& o) const;
};

class GLDevice3D : public Device3D {
 public:
  GLDevice3D(std::shared_ptr<GLContext> context, const PresentParameters3D& params);
  ~GLDevice3D() override;
  // Makes the program, the buffers and the back buffer; false when any is refused.
  bool Realize(std::string* error);

  Result3D TestCooperativeLevel() override { return kOk3D; }
  Result3D Reset(const PresentParameters3D& params) override;
  Result3D Present() override;
  Result3D BeginScene() override;
  Result3D EndScene() override;
  Result3D Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) override;
  Result3D GetDeviceCaps(Caps3D* caps) override;

  Result3D SetViewport(const Viewport3D& viewport) override;
  Result3D GetViewport(Viewport3D* viewport) override;
  Result3D SetScissorRect(const Rect3D& rect) override;
  Result3D GetScissorRect(Rect3D* rect) override;
  Result3D SetScissorParts(const Rect3D* parts, uint32_t count) override;
  uint32_t GetScissorParts(Rect3D* parts) override;
  Result3D SetRenderState(uint32_t state, uint32_t value) override;
  Result3D GetRenderState(uint32_t state, uint32_t* value) override;
  Result3D SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override;
  Result3D SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) override;
  Result3D SetTexture(uint32_t stage, Texture3D* texture) override;
  Result3D SetTransform(uint32_t state, const Matrix3D& matrix) override;
  Result3D SetFVF(uint32_t fvf) override;
  Result3D GetFVF(uint32_t* fvf) override;
  Result3D SetStreamSource(uint32_t stream, VertexBuffer3D* buffer, uint32_t offset, uint32_t stride) override;
  Result3D GetStreamSource(uint32_t stream, VertexBuffer3D** buffer, uint32_t* offset, uint32_t* stride) override;

  Result3D DrawPrimitive(Primitive3D type, uint32_t startVertex, uint32_t primitiveCount) override;
  Result3D DrawPrimitiveUP(Primitive3D type, uint32_t primitiveCount, const void* vertices,
                           uint32_t stride) override;

  Result3D CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format3D format,
                         Pool3D pool, std::shared_ptr<Texture3D>* out) override;
  Result3D CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool3D pool,
                              std::shared_ptr<VertexBuffer3D>* out) override;

  Result3D GetRenderTarget(uint32_t index, std::shared_ptr<Surface3D>* out) override;
  Result3D SetRenderTarget(uint32_t index, const std::shared_ptr<Surface3D>& surface) override;
  Result3D GetDepthStencilSurface(std::shared_ptr<Surface3D>* out) override;
  Result3D GetRenderTargetData(Surface3D* renderTarget, Surface3D* destination) override;
  Result3D CopyRect(Surface3D* source, const Rect3D& sourceRect, int32_t x, int32_t y) override;

 private:
  bool MakeCurrent() { return mContext->MakeCurrent(); }
  void SetDefaults();
  bool MakeBackBuffer();
  // Copies the back buffer into the window's drawable of that size, fitted with its aspect kept.
  void BlitToWindow(int dw, int dh);
  // Copies the frame into the window's back buffer: only the parts drawn since the last one
  // where the window still holds that one unscaled, else the whole picture. The parts of the
  // window to show (window pixels, rows counted upwards) are left in mWindowParts.
  void ShowInWindow(int dw, int dh);
  // Copies a part of the back buffer (picture rows, top down) to its place in the window fitted
  // so, after clearing the whole window to black when asked.
  void CopyToWindow(const ScreenRect& fit, const Rect3D& part, bool blackBorders);
  // Adds what a draw reaches to the parts of the back buffer drawn since the last frame shown.
  void NoteDrawn();
  void BindTarget();
  // The pixels draws reach on the target: the viewport, cut to the scissor rectangle when the
  // scissor test is on (left, top, right, bottom; empty when they do not meet).
  Rect3D DrawBox() const;
  // Draws the arrays once, or with a scissor of several parts once for each part, OpenGL's
  // scissor set to it and then back to the draw box. The parts do not overlap, so each pixel
  // is still drawn once.
  void DrawArraysCut(unsigned mode, int first, int count);
  // The part of the draw box within a part of the scissor (left, top, right, bottom).
  Rect3D PartBox(const Rect3D& part) const;
  // Whether the vertices, pixel positions, lie wholly outside the draw box, a pixel of margin
  // left for the rule that decides which pixels an edge covers.
  bool WhollyCut(const uint8_t* vertices, uint32_t count, uint32_t stride) const;
  // Sets the OpenGL states a draw depends on from the recorded states, sending only what
  // differs from what the last draw sent; false when the program for them cannot be built.
  // flatDiffuse: every triangle drawn has one colour at its corners.
  bool ApplyState(bool pretransformed, bool flatDiffuse);
  // The parts of it: the target and its viewport, blending and faces, the uniforms of the
  // program in use, the textures and samplers of the stages. `all` sends them whatever the
  // last draw sent.
  void ApplyTarget(bool pretransformed, bool all);
  void ApplyBlendAndFaces(bool all);
  void ApplyUniforms(GLProgram3D& program, bool pretransformed);
  void ApplyStages(bool all);
  // The states the pixel shader depends on, as the current ones stand (kept in mState.key).
  GLShaderKey3D ShaderKey(bool pretransformed, bool flatDiffuse) const;
  // The same worked out from the states.
  GLShaderKey3D StatesKey() const;
  // The program built for those states, built on first use; null when it cannot be built.
  GLProgram3D* ProgramFor(const GLShaderKey3D& key);
  // Points the vertex inputs at the bound array buffer; false for a layout it cannot draw.
  bool BindVertexLayout(uint32_t baseOffset, uint32_t stride);
  // Writes user-pointer vertices after those already in the stream buffer (which is bound,
  // with the vertex inputs pointed at it) and answers the index of the first one, or -1 when
  // the layout cannot be drawn. Nothing drawn from the buffer is written over: a full buffer
  // is given up to the driver and a new one begun.
  int64_t StreamVertices(const void* vertices, size_t bytes, uint32_t stride);
  Result3D Draw(Primitive3D type, uint32_t firstVertex, uint32_t primitiveCount, bool flatDiffuse);
  Result3D CheckGL();
  // True when vertices of this stride hold everything the vertex format names.
  bool LayoutFits(uint32_t stride) const;
  // Adds user-pointer triangles (a list, strip or fan) to the held list.
  void HoldTriangles(unsigned mode, uint32_t primitiveCount, const uint8_t* vertices, uint32_t stride);
  // Draws the held triangles with one call, with the states they came with.
  void DrawHeldTriangles();
  // Draws held triangles (pixel positions) under a scissor of several parts: each part gets,
  // in their order, only the triangles that may reach it, all sent in one stream, a draw a
  // part. A frame's sprites, each in one part or two, are not sent again for every part.
  void DrawHeldTrianglesCut(const std::vector<uint8_t>& held, bool flat);
  // The target, OpenGL's own bindings or the pixels of an object are about to change: the held
  // triangles go out as things stood, and the states are sent again at the next draw.
  void ChangingState();
  // Waits for the frame presented before this one, then marks this one's end.
  void LimitFramesInFlight();
  // Counts a draw call of the frame; after every kDrawsPerPart of them, sends the part drawn so
  // far to run and waits for the part sent before it.
  void LimitDrawsInFlight();

  std::shared_ptr<GLContext> mContext;
  const GLFunctions& gl;
  PresentParameters3D mParams;
  std::map<GLShaderKey3D, GLProgram3D> mPrograms;  // every variant built so far
  // The last key asked for and its program (null: it cannot be built): draws in a row mostly
  // ask for the same one, and the map's search costs more than comparing the key.
  GLShaderKey3D mLastKey;
  GLProgram3D* mLastProgram = nullptr;
  bool mLastKeyValid = false;
  uint32_t mVertexArray = 0;
  uint32_t mUpBuffer = 0;  // vertices of user-pointer draws, one after another
  size_t mUpUsed = 0;      // bytes of it written since it was last begun
  size_t mUpSize = 0;      // the size of its storage (0: none yet)
  bool mUpWrapped = false; // written again from its start since its storage was made
  // The layout the vertex inputs point at in mUpBuffer from its start (0: none).
  uint32_t mUpLayoutFvf = 0, mUpLayoutStride = 0;
  std::array<uint32_t, kStages3D> mSamplers{};
  std::vector<uint8_t> mCutVertices;  // the held triangles sorted into the scissor's parts

  std::shared_ptr<GLTexture3D> mBackBuffer;
  std::shared_ptr<GLSurface3D> mBackBufferSurface;
  std::shared_ptr<Surface3D> mRenderTarget;  // the surface drawn into
  GLTexture3D* mTargetTexture = nullptr;     // its texture

  GLRecordedStates3D mState;
  std::shared_ptr<GLVertexBuffer3D> mStream;
  uint32_t mStreamOffset = 0, mStreamStride = 0;
  bool mInScene = false;
  // The last presented frame, until the next one is presented: a driver that queues frames
  // (a software rasterizer behind an off-screen surface) keeps each queued frame's commands in
  // memory, so Present lets at most this one run behind.
  GLsync mFrameInFlight = nullptr;
  // The part of the frame sent last, and the draws made since. A software rasterizer keeps, for
  // each draw that changes a texture or a uniform, its own copy of the whole pipeline state
  // (tens of kilobytes) until the frame has run: a frame of a few hundred sprites of different
  // pictures held tens of megabytes at once, pages the allocator then kept. Sent in parts, a
  // frame holds at most two parts' copies.
  GLsync mPartInFlight = nullptr;
  uint32_t mDrawsInPart = 0;
  std::vector<uint8_t> mHeld;  // triangles not drawn yet, a list of mHeldStride-byte vertices
  uint32_t mHeldStride = 0;
  GLRecordedStates3D mHeldState;     // the states they came with
  GLRecordedStates3D mAppliedState;  // what OpenGL holds, when mStateApplied
  bool mStateApplied = false;
  bool mAppliedPretransformed = false;
  bool mAppliedFlatDiffuse = false;
  uint32_t mAppliedProgram = 0;  // the program in use, 0 when not known
  std::vector<uint32_t> mFrame;  // a frame read back for a window without a context
  // The window's copy of the frame: whether it holds the last frame shown (at this drawable
  // size), and the parts of the back buffer drawn since. The back buffer is a render target,
  // which no lock writes: draws and clears are all that change it.
  bool mWindowHoldsFrame = false;
  int mWindowWidth = 0, mWindowHeight = 0;
  ChangedParts mDrawnSinceShown;
  std::vector<ScreenRect> mWindowParts;  // the parts of the window the frame being shown sends
};

}  // namespace platform
