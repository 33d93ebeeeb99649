#pragma once
// Our small 3-D device: the calls and states the engine's 3-D path is written against, with
// the numbering and the conventions that path assumes (pixel centres on whole coordinates,
// row vectors, the viewport's y running down, textures stored top row first, clockwise front
// faces on the screen). One implementation draws through OpenGL; tests may put a recording one
// in its place. Nothing here names an OpenGL or SDL type.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/WinMessages.h"


namespace platform {

// Results: 0 for success, a negative code for a failure.
using Result3D = int32_t;
constexpr Result3D kOk3D = 0;
constexpr Result3D kErrOutOfMemory3D = static_cast<Result3D>(0x8007000Eu);
constexpr Result3D kErrInvalidArg3D = static_cast<Result3D>(0x80070057u);
constexpr Result3D kErrOutOfVideoMemory3D = static_cast<Result3D>(0x8876017Cu);
constexpr Result3D kErrNotFound3D = static_cast<Result3D>(0x88760866u);
constexpr Result3D kErrDeviceLost3D = static_cast<Result3D>(0x88760868u);
constexpr Result3D kErrDeviceNotReset3D = static_cast<Result3D>(0x88760869u);
constexpr Result3D kErrNotAvailable3D = static_cast<Result3D>(0x8876086Au);
constexpr Result3D kErrInvalidCall3D = static_cast<Result3D>(0x8876086Cu);
inline bool Failed3D(Result3D r) { return r < 0; }

enum class Format3D : uint32_t {
  Unknown = 0,
  A8R8G8B8 = 21,
  X8R8G8B8 = 22,
  R5G6B5 = 23,
  A4R4G4B4 = 26,
};

enum class Pool3D : uint32_t { Default = 0, Managed = 1, SystemMem = 2 };

// Usage flags.
constexpr uint32_t kUsageRenderTarget = 0x1;
constexpr uint32_t kUsageWriteOnly = 0x8;
constexpr uint32_t kUsageDynamic = 0x200;

// Lock flags.
constexpr uint32_t kLockReadOnly = 0x10;
constexpr uint32_t kLockNoOverwrite = 0x1000;
constexpr uint32_t kLockDiscard = 0x2000;

// Vertex layout bits.
constexpr uint32_t kFvfXyz = 0x002;
constexpr uint32_t kFvfXyzRhw = 0x004;
constexpr uint32_t kFvfDiffuse = 0x040;
constexpr uint32_t kFvfSpecular = 0x080;
constexpr uint32_t kFvfTexCountMask = 0xF00;
constexpr uint32_t kFvfTexCountShift = 8;

enum class Primitive3D : uint32_t {
  PointList = 1,
  LineList = 2,
  LineStrip = 3,
  TriangleList = 4,
  TriangleStrip = 5,
  TriangleFan = 6,
};

// Render states.
enum RenderState3D : uint32_t {
  kRsZEnable = 7,
  kRsFillMode = 8,
  kRsZWriteEnable = 14,
  kRsAlphaTestEnable = 15,
  kRsSrcBlend = 19,
  kRsDestBlend = 20,
  kRsCullMode = 22,
  kRsAlphaRef = 24,
  kRsAlphaFunc = 25,
  kRsDitherEnable = 26,
  kRsAlphaBlendEnable = 27,
  kRsFogEnable = 28,
  kRsSpecularEnable = 29,
  kRsFogColor = 34,
  kRsFogTableMode = 35,
  kRsFogDensity = 38,  // a float's bits
  kRsRangeFogEnable = 48,
  kRsClipping = 136,
  kRsLighting = 137,
  kRsFogVertexMode = 140,
  kRsBlendOp = 171,
  kRsScissorTestEnable = 174,
  kRsSeparateAlphaBlendEnable = 206,
  kRsSrcBlendAlpha = 207,
  kRsDestBlendAlpha = 208,
  kRsBlendOpAlpha = 209,
  kRenderStateLimit = 256,
};

enum Blend3D : uint32_t {
  kBlendZero = 1,
  kBlendOne = 2,
  kBlendSrcColor = 3,
  kBlendInvSrcColor = 4,
  kBlendSrcAlpha = 5,
  kBlendInvSrcAlpha = 6,
  kBlendDestAlpha = 7,
  kBlendInvDestAlpha = 8,
  kBlendDestColor = 9,
  kBlendInvDestColor = 10,
  kBlendSrcAlphaSat = 11,
};

enum BlendOp3D : uint32_t { kBlendOpAdd = 1, kBlendOpSubtract = 2, kBlendOpRevSubtract = 3, kBlendOpMin = 4, kBlendOpMax = 5 };
enum Cull3D : uint32_t { kCullNone = 1, kCullCW = 2, kCullCCW = 3 };
enum Fill3D : uint32_t { kFillPoint = 1, kFillWireframe = 2, kFillSolid = 3 };
enum Cmp3D : uint32_t {
  kCmpNever = 1,
  kCmpLess = 2,
  kCmpEqual = 3,
  kCmpLessEqual = 4,
  kCmpGreater = 5,
  kCmpNotEqual = 6,
  kCmpGreaterEqual = 7,
  kCmpAlways = 8,
};
enum Fog3D : uint32_t { kFogNone = 0, kFogExp = 1, kFogExp2 = 2, kFogLinear = 3 };

// Texture stage states and their values.
enum StageState3D : uint32_t {
  kTssColorOp = 1,
  kTssColorArg1 = 2,
  kTssColorArg2 = 3,
  kTssAlphaOp = 4,
  kTssAlphaArg1 = 5,
  kTssAlphaArg2 = 6,
  kTssTexCoordIndex = 11,
  kTssTextureTransformFlags = 24,
  kStageStateLimit = 33,
};
enum TexOp3D : uint32_t {
  kTopDisable = 1,
  kTopSelectArg1 = 2,
  kTopSelectArg2 = 3,
  kTopModulate = 4,
  kTopModulate2x = 5,
  kTopModulate4x = 6,
  kTopAdd = 7,
  kTopAddSigned = 8,
  kTopAddSigned2x = 9,
  kTopSubtract = 10,
};
enum TexArg3D : uint32_t { kTaDiffuse = 0, kTaCurrent = 1, kTaTexture = 2 };
constexpr uint32_t kTtffDisable = 0;
constexpr uint32_t kTtffCount2 = 2;
constexpr uint32_t kTtffCount3 = 3;

// Sampler states and their values.
enum SamplerState3D : uint32_t {
  kSampAddressU = 1,
  kSampAddressV = 2,
  kSampMagFilter = 5,
  kSampMinFilter = 6,
  kSampMipFilter = 7,
  kSamplerStateLimit = 14,
};
enum Address3D : uint32_t { kAddressWrap = 1, kAddressMirror = 2, kAddressClamp = 3 };
enum Filter3D : uint32_t { kFilterNone = 0, kFilterPoint = 1, kFilterLinear = 2 };

// Transform states.
enum Transform3D : uint32_t { kTsView = 2, kTsProjection = 3, kTsTexture0 = 16, kTsTexture1 = 17, kTsWorld = 256 };

constexpr uint32_t kClearTarget = 0x1;

// Texture stages and samplers the device offers.
constexpr int kStages3D = 2;

// A matrix of four rows of four floats; points are row vectors multiplied from the left.
struct Matrix3D {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

struct Viewport3D {
  uint32_t x = 0, y = 0, width = 0, height = 0;
  float minZ = 0, maxZ = 1;
};

struct Caps3D {
  uint32_t maxTextureWidth = 0;
  uint32_t maxTextureHeight = 0;
  uint32_t maxTextureAspectRatio = 0;  // 0: no limit
};

struct DisplayMode3D {
  uint32_t width = 0, height = 0, refreshRate = 0;
  Format3D format = Format3D::Unknown;
};

struct PresentParameters3D {
  uint32_t backBufferWidth = 0;
  uint32_t backBufferHeight = 0;
  Format3D backBufferFormat = Format3D::Unknown;
  uint32_t backBufferCount = 0;
  bool windowed = true;
  WindowHandle window = kNoWindow;  // the window the frames are shown in
  bool enableAutoDepthStencil = false;
  uint32_t fullScreenRefreshRate = 0;
  bool waitForVSync = false;  // one swap per vertical blank, else immediate
};

struct LockedRect3D {
  int pitch = 0;  // bytes from one row to the next
  void* bits = nullptr;
};

struct Rect3D {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The most rectangles a scissor of several parts holds (SetScissorParts).
constexpr uint32_t kMaxScissorParts3D = 8;

class Texture3D;

// One level of a texture, a read-back buffer or the back buffer.
class Surface3D {
 public:
  virtual ~Surface3D() = default;
  virtual uint32_t GetWidth() const = 0;
  virtual uint32_t GetHeight() const = 0;
  virtual Format3D GetFormat() const = 0;
  virtual Result3D LockRect(LockedRect3D* out, const Rect3D* rect, uint32_t flags) = 0;
  virtual Result3D UnlockRect() = 0;
};

class Texture3D {
 public:
  virtual ~Texture3D() = default;
  virtual uint32_t GetWidth() const = 0;
  virtual uint32_t GetHeight() const = 0;
  virtual Format3D GetFormat() const = 0;
  virtual Result3D LockRect(uint32_t level, LockedRect3D* out, const Rect3D* rect, uint32_t flags) = 0;
  virtual Result3D UnlockRect(uint32_t level) = 0;
  virtual Result3D GetSurfaceLevel(uint32_t level, std::shared_ptr<Surface3D>* out) = 0;
};

class VertexBuffer3D {
 public:
  virtual ~VertexBuffer3D() = default;
  virtual uint32_t GetLength() const = 0;
  virtual Result3D Lock(uint32_t offset, uint32_t length, void** out, uint32_t flags) = 0;
  virtual Result3D Unlock() = 0;
};

class Device3D {
 public:
  virtual ~Device3D() = default;

  virtual Result3D TestCooperativeLevel() = 0;
  virtual Result3D Reset(const PresentParameters3D& params) = 0;
  virtual Result3D Present() = 0;
  virtual Result3D BeginScene() = 0;
  virtual Result3D EndScene() = 0;
  // Clears the viewport's rectangle of the render target.
  virtual Result3D Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) = 0;
  virtual Result3D GetDeviceCaps(Caps3D* caps) = 0;

  virtual Result3D SetViewport(const Viewport3D& viewport) = 0;
  virtual Result3D GetViewport(Viewport3D* viewport) = 0;
  // The rectangle of the render target that draws and clears are cut to while
  // kRsScissorTestEnable is set, in target pixels (right and bottom exclusive). A new render
  // target brings a rectangle over all of it.
  virtual Result3D SetScissorRect(const Rect3D& rect) = 0;
  virtual Result3D GetScissorRect(Rect3D* rect) = 0;
  // A scissor of up to kMaxScissorParts3D rectangles that do not overlap: draws and clears
  // reach the pixels of any of them, each pixel once, so a frame's changed parts take one
  // pass of its draws instead of a pass each. GetScissorRect then answers the box around
  // them. A device that cannot cut to several refuses more than one (the caller cuts to each
  // in turn). Answers the parts through GetScissorParts (its count; a single rectangle is one
  // part).
  virtual Result3D SetScissorParts(const Rect3D* parts, uint32_t count) {
    if (count > 1 || (count == 1 && !parts)) return kErrInvalidCall3D;
    return SetScissorRect(count == 1 ? parts[0] : Rect3D{});
  }
  virtual uint32_t GetScissorParts(Rect3D* parts /* kMaxScissorParts3D of them */) {
    return Failed3D(GetScissorRect(parts)) ? 0 : 1;
  }
  virtual Result3D SetRenderState(uint32_t state, uint32_t value) = 0;
  virtual Result3D GetRenderState(uint32_t state, uint32_t* value) = 0;
  virtual Result3D SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) = 0;
  virtual Result3D SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) = 0;
  virtual Result3D SetTexture(uint32_t stage, Texture3D* texture) = 0;
  virtual Result3D SetTransform(uint32_t state, const Matrix3D& matrix) = 0;
  virtual Result3D SetFVF(uint32_t fvf) = 0;
  virtual Result3D GetFVF(uint32_t* fvf) = 0;
  virtual Result3D SetStreamSource(uint32_t stream, VertexBuffer3D* buffer, uint32_t offset, uint32_t stride) = 0;
  virtual Result3D GetStreamSource(uint32_t stream, VertexBuffer3D** buffer, uint32_t* offset, uint32_t* stride) = 0;

  virtual Result3D DrawPrimitive(Primitive3D type, uint32_t startVertex, uint32_t primitiveCount) = 0;
  virtual Result3D DrawPrimitiveUP(Primitive3D type, uint32_t primitiveCount, const void* vertices,
                                   uint32_t stride) = 0;

  virtual Result3D CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format3D format,
                                 Pool3D pool, std::shared_ptr<Texture3D>* out) = 0;
  virtual Result3D CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool3D pool,
                                      std::shared_ptr<VertexBuffer3D>* out) = 0;

  virtual Result3D GetRenderTarget(uint32_t index, std::shared_ptr<Surface3D>* out) = 0;
  virtual Result3D SetRenderTarget(uint32_t index, const std::shared_ptr<Surface3D>& surface) = 0;
  // No depth buffer is ever made: answers kErrNotFound3D with an empty surface.
  virtual Result3D GetDepthStencilSurface(std::shared_ptr<Surface3D>* out) = 0;
  // Copies a render target into a system-memory surface of the same size and format.
  virtual Result3D GetRenderTargetData(Surface3D* renderTarget, Surface3D* destination) = 0;
  // Copies the rectangle of another render target of the same format into the current one with
  // its top left at (x, y), pixel for pixel, blending nothing: the pixels a draw there would
  // reach (viewport and scissor) take the source's. A device without it refuses.
  virtual Result3D CopyRect(Surface3D* source, const Rect3D& sourceRect, int32_t x, int32_t y) {
    (void)source, (void)sourceRect, (void)x, (void)y;
    return kErrInvalidCall3D;
  }
};

// The object devices are made from.
class Direct3D {
 public:
  virtual ~Direct3D() = default;
  virtual Result3D GetAdapterDisplayMode(DisplayMode3D* mode) = 0;
  virtual Result3D CreateDevice(const PresentParameters3D& params, std::unique_ptr<Device3D>* out) = 0;
};

// The ways an OpenGL context can be had.
enum class GLPath {
  Auto,            // the window's own context when the window can take one, else surfaceless EGL
  SdlWindow,       // a context on the window (the window must be made for OpenGL)
  EglSurfaceless,  // no window at all; frames stay in the device's back buffer
};

// The OpenGL-backed object. Devices it makes take their context the given way; a device that
// cannot have a context is refused with kErrNotAvailable3D.
std::unique_ptr<Direct3D> CreateDirect3D(GLPath path = GLPath::Auto);

// Loading the OpenGL driver (Mesa's is tens of megabytes of code with its compiler, a second
// or more on a busy machine) is most of what the first context costs. StartGLDriverLoad does it
// ahead, on a thread of its own, through a context with no window that is made and let go while
// the program goes on starting; the driver stays loaded for the context on the window.
// WaitForGLDriverLoad returns once that thread has ended (at once when none was started); a
// device waits for it before it makes its context, so the driver is never set up on two
// threads at a time.
void StartGLDriverLoad();
void WaitForGLDriverLoad();

// Lets go of the pages of the OpenGL driver's code and its shader compiler that are mapped into
// the process now, and has the kernel map them from here on one page at a time as they run
// (not with the pages around each, as it does for files). They stay in the system's file cache:
// what runs again comes back at the cost of a page fault each, with no reading. Call it where the
// program has a quiet moment (a change of screen): the compiler's work of past frames is done
// with then. Not as a context is made: the device's first programs and the first frames' are
// compiled right after, and would fault the compiler back in a page at a time.
// Returns the bytes of code let go; 0 with no driver loaded.
size_t ReleaseGLDriverCodePages();

// The path the last successful CreateDevice took, and a description of the renderer
// ("EGL surfaceless: llvmpipe ..."), for logs and test output.
GLPath LastGLPath();
std::string LastGLDescription();

}  // namespace platform
