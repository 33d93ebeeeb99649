#include "platform/GLDevice3D.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/Window.h"

namespace platform {

namespace {

float FloatOf(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

uint32_t BitsOf(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

Matrix3D Multiply(const Matrix3D& a, const Matrix3D& b) {
  Matrix3D r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

GLenum BlendFactor(uint32_t b) {
  switch (b) {
    case kBlendZero: return GL_ZERO;
    case kBlendOne: return GL_ONE;
    case kBlendSrcColor: return GL_SRC_COLOR;
    case kBlendInvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case kBlendSrcAlpha: return GL_SRC_ALPHA;
    case kBlendInvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case kBlendDestAlpha: return GL_DST_ALPHA;
    case kBlendInvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case kBlendDestColor: return GL_DST_COLOR;
    case kBlendInvDestColor: return GL_ONE_MINUS_DST_COLOR;
    case kBlendSrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
  }
}

GLenum BlendEquation(uint32_t op) {
  switch (op) {
    case kBlendOpSubtract: return GL_FUNC_SUBTRACT;
    case kBlendOpRevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case kBlendOpMin: return GL_MIN;
    case kBlendOpMax: return GL_MAX;
    default: return GL_FUNC_ADD;
  }
}

GLint AddressMode(uint32_t a) {
  switch (a) {
    case kAddressClamp: return GL_CLAMP_TO_EDGE;
    case kAddressMirror: return GL_MIRRORED_REPEAT;
    default: return GL_REPEAT;
  }
}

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

}  // namespace

namespace {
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

bool GLRecordedStates3D::operator==(const GLRecordedStates3D& o) const {
  auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  return fvf == o.fvf && textures == o.textures && renderStates == o.renderStates && stageStates == o.stageStates &&
         samplerStates == o.samplerStates && same(world, o.world) && same(view, o.view) &&
         same(projection, o.projection) && same(texture0, o.texture0) && same(texture1, o.texture1) &&
         same(viewport, o.viewport) && same(scissor, o.scissor) && scissorPartCount == o.scissorPartCount &&
         same(scissorParts, o.scissorParts);
}

GLDevice3D::GLDevice3D(std::shared_ptr<GLContext> context, const PresentParameters3D& params)
    : mContext(std::move(context)), gl(mContext->gl()), mParams(params) {
  SetDefaults();
  // Texels written or read back, and objects made, go after the triangles held back before
  // them, and leave OpenGL's bindings changed.
  mContext->SetBeforeObjectChange([this] { ChangingState(); });
}

GLDevice3D::~GLDevice3D() {
  mContext->SetBeforeObjectChange(nullptr);
  mState.textures = {};
  mStream.reset();
  mRenderTarget.reset();
  mBackBufferSurface.reset();
  mBackBuffer.reset();
  if (!MakeCurrent()) return;
  if (mFrameInFlight) gl.DeleteSync(mFrameInFlight);
  if (mPartInFlight) gl.DeleteSync(mPartInFlight);
  for (auto& variant : mPrograms)
    if (variant.second.program) gl.DeleteProgram(variant.second.program);
  if (mVertexArray) gl.DeleteVertexArrays(1, &mVertexArray);
  if (mUpBuffer) gl.DeleteBuffers(1, &mUpBuffer);
  for (uint32_t& s : mSamplers)
    if (s) gl.DeleteSamplers(1, &s);
}

void GLDevice3D::SetDefaults() {
  mState.renderStates.fill(0);
  mState.renderStates[kRsZEnable] = 0;
  mState.renderStates[kRsFillMode] = kFillSolid;
  mState.renderStates[kRsZWriteEnable] = 1;
  mState.renderStates[kRsSrcBlend] = kBlendOne;
  mState.renderStates[kRsDestBlend] = kBlendZero;
  mState.renderStates[kRsCullMode] = kCullCCW;
  mState.renderStates[kRsAlphaFunc] = kCmpAlways;
  mState.renderStates[kRsFogDensity] = BitsOf(1.0f);
  mState.renderStates[kRsClipping] = 1;
  mState.renderStates[kRsLighting] = 1;
  mState.renderStates[kRsBlendOp] = kBlendOpAdd;
  mState.renderStates[kRsSrcBlendAlpha] = kBlendOne;
  mState.renderStates[kRsDestBlendAlpha] = kBlendZero;
  mState.renderStates[kRsBlendOpAlpha] = kBlendOpAdd;
  for (uint32_t s = 0; s < kStages3D; ++s) {
    auto& st = mState.stageStates[s];
    st.fill(0);
    st[kTssColorOp] = s == 0 ? kTopModulate : kTopDisable;
    st[kTssAlphaOp] = s == 0 ? kTopSelectArg1 : kTopDisable;
    st[kTssColorArg1] = st[kTssAlphaArg1] = kTaTexture;
    st[kTssColorArg2] = st[kTssAlphaArg2] = kTaCurrent;
    st[kTssTexCoordIndex] = s;
    auto& sm = mState.samplerStates[s];
    sm.fill(0);
    sm[kSampAddressU] = sm[kSampAddressV] = kAddressWrap;
    sm[kSampMagFilter] = sm[kSampMinFilter] = kFilterPoint;
    sm[kSampMipFilter] = kFilterNone;
  }
  mState.world = mState.view = mState.projection = mState.texture0 = mState.texture1 = Matrix3D();
  mState.textures = {};
  mStream.reset();
  mStreamOffset = mStreamStride = 0;
  mState.fvf = 0;
}

bool GLDevice3D::Realize(std::string* error) {
  if (!MakeCurrent()) {
    if (error) *error = "the context cannot be made current";
    return false;
  }
  // The program of the starting states is built now, so that a driver without the shading
  // language the device needs is found before anything is drawn.
  GLProgram3D first;
  if (!first.Build(gl, ShaderKey(true, false), error)) return false;
  mPrograms.emplace(ShaderKey(true, false), first);
  gl.GenVertexArrays(1, &mVertexArray);
  gl.GenBuffers(1, &mUpBuffer);
  gl.GenSamplers(kStages3D, mSamplers.data());
  if (!MakeBackBuffer()) {
    if (error) *error = "the back buffer cannot be made";
    return false;
  }
  mContext->SetSwapInterval(mParams.waitForVSync);
  // The first frame's way to the window is made now, while the window is not shown yet: a
  // software driver compiles the copy's programs at their first use, which would otherwise
  // hold the first frame the player waits for.
  int dw = 0, dh = 0;
  if (mContext->DrawableSize(&dw, &dh) && dw > 0 && dh > 0) {
    BlitToWindow(dw, dh);
    gl.Finish();
  }
  if (gl.GetError() != GL_NO_ERROR) {
    if (error) *error = "OpenGL reported an error while the device was set up";
    return false;
  }
  return true;
}

bool GLDevice3D::MakeBackBuffer() {
  uint32_t w = mParams.backBufferWidth, h = mParams.backBufferHeight;
  int dw = 0, dh = 0;
  if ((w == 0 || h == 0) && mContext->DrawableSize(&dw, &dh)) w = uint32_t(dw), h = uint32_t(dh);
  if (w == 0 || h == 0) return false;
  mParams.backBufferWidth = w, mParams.backBufferHeight = h;
  auto bb = std::make_shared<GLTexture3D>(mContext, w, h, kUsageRenderTarget, Format3D::A8R8G8B8, Pool3D::Default);
  if (!bb->Realize()) return false;
  mBackBuffer = bb;
  mWindowHoldsFrame = false;
  mDrawnSinceShown.Clear();
  mBackBufferSurface = std::make_shared<GLSurface3D>(bb);
  mRenderTarget = mBackBufferSurface;
  mTargetTexture = bb.get();
  mState.viewport = Viewport3D{0, 0, w, h, 0.0f, 1.0f};
  mState.scissor = Rect3D{0, 0, int32_t(w), int32_t(h)};
  return true;
}

Result3D GLDevice3D::CheckGL() {
  GLenum e = gl.GetError();
  if (e == GL_NO_ERROR) return kOk3D;
  while (gl.GetError() != GL_NO_ERROR) {
  }
  return e == GL_OUT_OF_MEMORY ? kErrOutOfVideoMemory3D : kErrInvalidCall3D;
}

Result3D GLDevice3D::Reset(const PresentParameters3D& params) {
  if (!MakeCurrent()) return kErrDeviceLost3D;
  ChangingState();
  mParams = params;
  SetDefaults();
  if (!MakeBackBuffer()) return kErrInvalidCall3D;
  mContext->SetSwapInterval(mParams.waitForVSync);
  mInScene = false;
  return kOk3D;
}

void GLDevice3D::BlitToWindow(int dw, int dh) {
  const int bw = int(mBackBuffer->GetWidth()), bh = int(mBackBuffer->GetHeight());
  // Fit the picture into the window with its aspect kept, as the software frames are.
  const ScreenRect fit = FitWithAspect(bw, bh, dw, dh);
  // Only the borders beside a picture that does not fill the window need black: a software
  // rasterizer spends about as much on clearing the whole window as on copying the picture.
  const bool borders = fit.x > 0 || fit.y > 0 || fit.w < dw || fit.h < dh;
  CopyToWindow(fit, Rect3D{0, 0, bw, bh}, borders);
}

void GLDevice3D::CopyToWindow(const ScreenRect& fit, const Rect3D& part, bool blackBorders) {
  const int bw = int(mBackBuffer->GetWidth()), bh = int(mBackBuffer->GetHeight());
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  gl.Disable(GL_SCISSOR_TEST);
  gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (blackBorders) {
    gl.ClearColor(0, 0, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT);
  }
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, mBackBuffer->FramebufferName());
  // The window's rows run upwards: the picture's top row goes to the top of the window. The part
  // lands where it stands in the fitted picture, scaled with it.
  const int top = fit.y + fit.h;
  const bool unscaled = fit.w == bw && fit.h == bh;
  auto x = [&](int px) { return fit.x + int(int64_t(px) * fit.w / bw); };
  auto y = [&](int py) { return top - int(int64_t(py) * fit.h / bh); };
  gl.BlitFramebuffer(part.left, part.top, part.right, part.bottom, x(part.left), y(part.top), x(part.right),
                     y(part.bottom), GL_COLOR_BUFFER_BIT, unscaled ? GL_NEAREST : GL_LINEAR);
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLDevice3D::ShowInWindow(int dw, int dh) {
  const int bw = int(mBackBuffer->GetWidth()), bh = int(mBackBuffer->GetHeight());
  const ScreenRect fit = FitWithAspect(bw, bh, dw, dh);
  // A scaled picture is filtered across the parts' edges, so it goes whole. A frame with
  // nothing drawn since the last is a repaint of a window that may have lost its pixels.
  const bool partsOnly = mWindowHoldsFrame && dw == mWindowWidth && dh == mWindowHeight && fit.w == bw &&
                         fit.h == bh && !mDrawnSinceShown.IsEmpty();
  mWindowParts.clear();
  if (!partsOnly) {
    BlitToWindow(dw, dh);
    mWindowParts.push_back(ScreenRect{0, 0, dw, dh});
  } else {
    for (const Rect3D& part : mDrawnSinceShown) {
      CopyToWindow(fit, part, false);
      mWindowParts.push_back(WindowPartOf(fit, part));
    }
  }
  mDrawnSinceShown.Clear();
  mWindowWidth = dw, mWindowHeight = dh;
}

void GLDevice3D::NoteDrawn() {
  if (mTargetTexture != mBackBuffer.get()) return;
  if (mState.scissorPartCount > 1 && mState.renderStates[kRsScissorTestEnable]) {
    for (uint32_t i = 0; i < mState.scissorPartCount; ++i) mDrawnSinceShown.Add(PartBox(mState.scissorParts[i]));
    return;
  }
  mDrawnSinceShown.Add(DrawBox());
}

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

Result3D GLDevice3D::Present() {
  if (!MakeCurrent()) return kErrDeviceLost3D;
  ChangingState();
  int dw = 0, dh = 0;
  if (!mContext->DrawableSize(&dw, &dh) || dw <= 0 || dh <= 0) {
    // A window that cannot take a context is shown the frame the way software frames are;
    // with no window at all the frame stays in the back buffer for whoever reads it.
    if (mParams.window != 0 && WindowExists(mParams.window)) {
      const uint32_t bw = mBackBuffer->GetWidth(), bh = mBackBuffer->GetHeight();
      mFrame.resize(size_t(bw) * bh);
      gl.BindFramebuffer(GL_READ_FRAMEBUFFER, mBackBuffer->FramebufferName());
      gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
      gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
      gl.ReadPixels(0, 0, GLsizei(bw), GLsizei(bh), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, mFrame.data());
      gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
      const Result3D r = CheckGL();
      PresentFrame(mParams.window, mFrame.data(), int(bw), int(bh), int(bw));
      return r;
    }
    gl.Finish();
    return CheckGL();
  }
  ShowInWindow(dw, dh);
  mContext->ShowWindow(mWindowParts.data(), int(mWindowParts.size()));
  mWindowHoldsFrame = mContext->WindowKeepsItsPixels();
  LimitFramesInFlight();
  return CheckGL();
}

void GLDevice3D::LimitFramesInFlight() {
  if (mFrameInFlight) {
    // A second at most: a driver that never signals must not stop the game.
    gl.ClientWaitSync(mFrameInFlight, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
    gl.DeleteSync(mFrameInFlight);
  }
  mFrameInFlight = gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  // The frame's end marks its parts' end too.
  if (mPartInFlight) gl.DeleteSync(mPartInFlight);
  mPartInFlight = nullptr;
  mDrawsInPart = 0;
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

Result3D GLDevice3D::BeginScene() {
  if (mInScene) return kErrInvalidCall3D;
  mInScene = true;
  return kOk3D;
}

Result3D GLDevice3D::EndScene() {
  if (!mInScene) return kErrInvalidCall3D;
  mInScene = false;
  if (MakeCurrent()) {
    DrawHeldTriangles();
    gl.Flush();
  }
  return kOk3D;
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

Result3D GLDevice3D::Clear(uint32_t flags, uint32_t argb, float, uint32_t) {
  if (!MakeCurrent()) return kErrDeviceLost3D;
  if (!(flags & kClearTarget)) return kOk3D;
  ChangingState();
  BindTarget();
  gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl.ClearColor(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f, float(argb & 0xFF) / 255.0f,
                float(argb >> 24) / 255.0f);
  if (mState.scissorPartCount > 1 && mState.renderStates[kRsScissorTestEnable]) {
    for (uint32_t i = 0; i < mState.scissorPartCount; ++i) {
      const Rect3D box = PartBox(mState.scissorParts[i]);
      gl.Scissor(box.left, box.top, box.right - box.left, box.bottom - box.top);
      gl.Clear(GL_COLOR_BUFFER_BIT);
    }
    const Rect3D box = DrawBox();
    gl.Scissor(box.left, box.top, box.right - box.left, box.bottom - box.top);
  } else {
    gl.Clear(GL_COLOR_BUFFER_BIT);
  }
  NoteDrawn();
  return CheckGL();
}

Result3D GLDevice3D::GetDeviceCaps(Caps3D* caps) {
  if (!caps || !MakeCurrent()) return kErrInvalidCall3D;
  GLint size = 0;
  gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  caps->maxTextureWidth = caps->maxTextureHeight = uint32_t(std::max(size, 0));
  caps->maxTextureAspectRatio = 0;
  return kOk3D;
}

Result3D GLDevice3D::SetViewport(const Viewport3D& v) {
  if (uint64_t(v.x) + v.width > mTargetTexture->GetWidth() || uint64_t(v.y) + v.height > mTargetTexture->GetHeight())
    return kErrInvalidCall3D;
  mState.viewport = v;
  return kOk3D;
}

Result3D GLDevice3D::GetViewport(Viewport3D* v) {
  if (!v) return kErrInvalidCall3D;
  *v = mState.viewport;
  return kOk3D;
}

Result3D GLDevice3D::SetScissorRect(const Rect3D& r) {
  if (r.left < 0 || r.top < 0 || r.left > r.right || r.top > r.bottom || uint32_t(r.right) > mTargetTexture->GetWidth() ||
      uint32_t(r.bottom) > mTargetTexture->GetHeight())
    return kErrInvalidCall3D;
  mState.scissor = r;
  mState.scissorPartCount = 0;
  return kOk3D;
}

Result3D GLDevice3D::SetScissorParts(const Rect3D* parts, uint32_t count) {
  if (count > kMaxScissorParts3D || (count > 0 && !parts)) return kErrInvalidCall3D;
  if (count <= 1) return SetScissorRect(count == 1 ? parts[0] : Rect3D{});
  Rect3D box = parts[0];
  for (uint32_t i = 0; i < count; ++i) {
    const Rect3D& r = parts[i];
    if (r.left < 0 || r.top < 0 || r.left > r.right || r.top > r.bottom ||
        uint32_t(r.right) > mTargetTexture->GetWidth() || uint32_t(r.bottom) > mTargetTexture->GetHeight())
      return kErrInvalidCall3D;
    for (uint32_t j = 0; j < i; ++j) {
      const Rect3D& o = parts[j];
      if (r.left < o.right && o.left < r.right && r.top < o.bottom && o.top < r.bottom) return kErrInvalidCall3D;
    }
    box.left = std::min(box.left, r.left), box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right), box.bottom = std::max(box.bottom, r.bottom);
  }
  mState.scissor = box;
  mState.scissorParts = {};
  std::copy(parts, parts + count, mState.scissorParts.begin());
  mState.scissorPartCount = count;
  return kOk3D;
}

uint32_t GLDevice3D::GetScissorParts(Rect3D* parts) {
  if (!parts) return 0;
  if (mState.scissorPartCount <= 1) {
    parts[0] = mState.scissor;
    return 1;
  }
  std::copy(mState.scissorParts.begin(), mState.scissorParts.begin() + mState.scissorPartCount, parts);
  return mState.scissorPartCount;
}

Result3D GLDevice3D::GetScissorRect(Rect3D* r) {
  if (!r) return kErrInvalidCall3D;
  *r = mState.scissor;
  return kOk3D;
}

Result3D GLDevice3D::SetRenderState(uint32_t state, uint32_t value) {
  if (state >= kRenderStateLimit) return kErrInvalidCall3D;
  mState.renderStates[state] = value;
  return kOk3D;
}

Result3D GLDevice3D::GetRenderState(uint32_t state, uint32_t* value) {
  if (state >= kRenderStateLimit || !value) return kErrInvalidCall3D;
  *value = mState.renderStates[state];
  return kOk3D;
}

Result3D GLDevice3D::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
  if (stage >= kStages3D || type >= kStageStateLimit) return kErrInvalidCall3D;
  mState.stageStates[stage][type] = value;
  return kOk3D;
}

Result3D GLDevice3D::SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) {
  if (sampler >= kStages3D || type >= kSamplerStateLimit) return kErrInvalidCall3D;
  mState.samplerStates[sampler][type] = value;
  return kOk3D;
}

Result3D GLDevice3D::SetTexture(uint32_t stage, Texture3D* texture) {
  if (stage >= kStages3D) return kErrInvalidCall3D;
  if (!texture) {
    mState.textures[stage].reset();
    return kOk3D;
  }
  auto* t = dynamic_cast<GLTexture3D*>(texture);
  if (!t || t->IsSystemMemory()) return kErrInvalidCall3D;
  mState.textures[stage] = t->shared_from_this();
  return kOk3D;
}

Result3D GLDevice3D::SetTransform(uint32_t state, const Matrix3D& m) {
  auto set = [&](Matrix3D& kept) {
    kept = m;
    return kOk3D;
  };
  switch (state) {
    case kTsWorld: return set(mState.world);
    case kTsView: return set(mState.view);
    case kTsProjection: return set(mState.projection);
    case kTsTexture0: return set(mState.texture0);
    case kTsTexture1: return set(mState.texture1);
    default: return kErrInvalidCall3D;
  }
}

Result3D GLDevice3D::SetFVF(uint32_t fvf) {
  mState.fvf = fvf;
  return kOk3D;
}

Result3D GLDevice3D::GetFVF(uint32_t* fvf) {
  if (!fvf) return kErrInvalidCall3D;
  *fvf = mState.fvf;
  return kOk3D;
}

Result3D GLDevice3D::SetStreamSource(uint32_t stream, VertexBuffer3D* buffer, uint32_t offset, uint32_t stride) {
  if (stream != 0) return kErrInvalidCall3D;
  if (!buffer) {
    mStream.reset();
    mStreamOffset = offset, mStreamStride = stride;
    return kOk3D;
  }
  auto* b = dynamic_cast<GLVertexBuffer3D*>(buffer);
  if (!b) return kErrInvalidCall3D;
  mStream = b->shared_from_this();
  mStreamOffset = offset, mStreamStride = stride;
  return kOk3D;
}

Result3D GLDevice3D::GetStreamSource(uint32_t stream, VertexBuffer3D** buffer, uint32_t* offset, uint32_t* stride) {
  if (stream != 0 || !buffer || !offset || !stride) return kErrInvalidCall3D;
  *buffer = mStream.get();
  *offset = mStreamOffset;
  *stride = mStreamStride;
  return kOk3D;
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

namespace {

bool AlphaPasses(uint32_t func, int value, int reference) {
  switch (func) {
    case kCmpNever: return false;
    case kCmpLess: return value < reference;
    case kCmpEqual: return value == reference;
    case kCmpLessEqual: return value <= reference;
    case kCmpGreater: return value > reference;
    case kCmpNotEqual: return value != reference;
    case kCmpGreaterEqual: return value >= reference;
    default: return true;
  }
}

// Whether this blend leaves the target exactly as it was for a fragment whose alpha is below
// half a step (1/510): the source weighted by its alpha, the target by one minus the alpha or
// by one, added (or the source taken off). Each channel then moves by less than half a step,
// which rounds back to the value it had.
bool BlendKeepsTargetUnderAlphaZero(uint32_t src, uint32_t dst, uint32_t op) {
  const GLenum equation = BlendEquation(op);
  const GLenum d = BlendFactor(dst);
  return BlendFactor(src) == GL_SRC_ALPHA && (d == GL_ONE_MINUS_SRC_ALPHA || d == GL_ONE) &&
         (equation == GL_FUNC_ADD || equation == GL_FUNC_REVERSE_SUBTRACT);
}

// The alpha test as the engine sets it (pass above 0) only spares the blend fragments it would
// not change: with normal or additive blending it can be left out of the pixel shader, which
// then runs without a discard, and every pixel stays. It stays wherever it decides a pixel: any
// test that fails an alpha above 0, blending off or of another kind (adding the colour alone, a
// premultiplied source, a product). The device writes no depth or stencil, and every channel.
bool AlphaTestDecidesPixels(const std::array<uint32_t, kRenderStateLimit>& rs) {
  if (!rs[kRsAlphaTestEnable]) return false;
  const int reference = int(rs[kRsAlphaRef] & 0xFF);
  for (int alpha = 1; alpha <= 255; ++alpha)
    if (!AlphaPasses(rs[kRsAlphaFunc], alpha, reference)) return true;
  if (!AlphaPasses(rs[kRsAlphaFunc], 0, reference) && rs[kRsAlphaBlendEnable]) {
    const bool separate = rs[kRsSeparateAlphaBlendEnable] != 0;
    const bool colourKept = BlendKeepsTargetUnderAlphaZero(rs[kRsSrcBlend], rs[kRsDestBlend], rs[kRsBlendOp]);
    const bool alphaKept = !separate || BlendKeepsTargetUnderAlphaZero(rs[kRsSrcBlendAlpha], rs[kRsDestBlendAlpha],
                                                                        rs[kRsBlendOpAlpha]);
    return !(colourKept && alphaKept);
  }
  return !AlphaPasses(rs[kRsAlphaFunc], 0, reference);
}

}  // namespace

GLShaderKey3D GLDevice3D::ShaderKey(bool pretransformed, bool flatDiffuse) const {
  GLShaderKey3D key;
  auto& k = key.values;
  const auto& rs = mState.renderStates;
  for (uint32_t s = 0; s < kStages3D; ++s) {
    const auto& st = mState.stageStates[s];
    const int bound = mState.textures[s] ? 1 : 0;
    const size_t color = s == 0 ? GLShaderKey3D::kColor0 : GLShaderKey3D::kColor1;
    const size_t alpha = s == 0 ? GLShaderKey3D::kAlpha0 : GLShaderKey3D::kAlpha1;
    k[color] = int(st[kTssColorOp]);
    // A disabled stage ends the chain: nothing of it or of the stages after it is read.
    if (st[kTssColorOp] == kTopDisable) break;
    k[color + 1] = int(st[kTssColorArg1] & 0xF), k[color + 2] = int(st[kTssColorArg2] & 0xF), k[color + 3] = bound;
    k[GLShaderKey3D::kTexCoordIndex + s] = (st[kTssTexCoordIndex] & 0xFFFF) == 0 ? 0 : 1;
    k[GLShaderKey3D::kTexTransform + s] = (st[kTssTextureTransformFlags] & 0xFF) != 0 ? 1 : 0;
    k[alpha] = int(st[kTssAlphaOp]);
    if (st[kTssAlphaOp] != kTopDisable)
      k[alpha + 1] = int(st[kTssAlphaArg1] & 0xF), k[alpha + 2] = int(st[kTssAlphaArg2] & 0xF), k[alpha + 3] = bound;
  }
  k[GLShaderKey3D::kPretransformed] = pretransformed ? 1 : 0;
  k[GLShaderKey3D::kFlatDiffuse] = flatDiffuse ? 1 : 0;
  if (AlphaTestDecidesPixels(rs)) k[GLShaderKey3D::kAlphaTestOn] = 1, k[GLShaderKey3D::kAlphaFunc] = int(rs[kRsAlphaFunc]);
  // Fog is worked out from depth, which pixel positions do not carry; such vertices stay clear.
  if (rs[kRsFogEnable] != 0 && !pretransformed)
    k[GLShaderKey3D::kFog] = int(rs[kRsFogTableMode] != 0 ? rs[kRsFogTableMode] : rs[kRsFogVertexMode]);
  return key;
}

GLProgram3D* GLDevice3D::ProgramFor(const GLShaderKey3D& key) {
  if (mLastKeyValid && key == mLastKey) return mLastProgram;
  auto found = mPrograms.find(key);
  if (found != mPrograms.end()) {
    mLastKey = key, mLastKeyValid = true;
    return mLastProgram = found->second.program ? &found->second : nullptr;
  }
  GLProgram3D variant;
  std::string error;
  if (!MakeCurrent()) return nullptr;  // not remembered: it may build once the context is back
  if (!variant.Build(gl, key, &error)) std::fprintf(stderr, "[3d] a shader cannot be built: %s\n", error.c_str());
  mAppliedProgram = 0;  // building put the new program in use
  // A program that failed is remembered too, so that it is not compiled again on every draw.
  GLProgram3D& kept = mPrograms.emplace(key, variant).first->second;
  return kept.program ? &kept : nullptr;
}

namespace {

// The render states that blending and face culling are set from.
constexpr uint32_t kBlendAndFaceStates[] = {kRsAlphaBlendEnable, kRsSrcBlend,        kRsDestBlend,
                                            kRsSeparateAlphaBlendEnable, kRsSrcBlendAlpha, kRsDestBlendAlpha,
                                            kRsBlendOp,          kRsBlendOpAlpha,    kRsCullMode,
                                            kRsFillMode};

template <typename T>
bool Differs(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) != 0;
}

}  // namespace

bool GLDevice3D::ApplyState(bool pretransformed, bool flatDiffuse) {
  // OpenGL holds these states already (the last draw had them): nothing is sent again.
  if (mStateApplied && mAppliedPretransformed == pretransformed && mAppliedFlatDiffuse == flatDiffuse &&
      mState == mAppliedState)
    return true;
  // After anything else touched OpenGL's bindings, every state is sent; otherwise only what
  // changed since the last draw (most often only the texture).
  const bool all = !mStateApplied;
  mStateApplied = false;
  GLProgram3D* program = ProgramFor(ShaderKey(pretransformed, flatDiffuse));
  if (!program) return false;
  ApplyTarget(pretransformed, all);
  ApplyBlendAndFaces(all);
  if (mAppliedProgram != program->program) {
    gl.UseProgram(program->program);
    mAppliedProgram = program->program;
  }
  ApplyUniforms(*program, pretransformed);
  ApplyStages(all);
  mStateApplied = true;
  mAppliedPretransformed = pretransformed;
  mAppliedFlatDiffuse = flatDiffuse;
  mAppliedState = mState;
  return true;
}

void GLDevice3D::ApplyTarget(bool pretransformed, bool all) {
  if (!all && mAppliedPretransformed == pretransformed && !Differs(mState.viewport, mAppliedState.viewport) &&
      !Differs(mState.scissor, mAppliedState.scissor) &&
      mState.renderStates[kRsScissorTestEnable] == mAppliedState.renderStates[kRsScissorTestEnable])
    return;
  gl.BindVertexArray(mVertexArray);
  BindTarget();
  const GLsizei tw = GLsizei(mTargetTexture->GetWidth()), th = GLsizei(mTargetTexture->GetHeight());
  // Pixel positions address the whole target and are only cut by the viewport; transformed
  // positions are spread over the viewport.
  if (pretransformed) gl.Viewport(0, 0, tw, th);
  else gl.Viewport(GLint(mState.viewport.x), GLint(mState.viewport.y), GLsizei(mState.viewport.width), GLsizei(mState.viewport.height));
  if (pretransformed) gl.Enable(GL_DEPTH_CLAMP);
  else gl.Disable(GL_DEPTH_CLAMP);
  gl.Disable(GL_DEPTH_TEST);
  gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void GLDevice3D::ApplyBlendAndFaces(bool all) {
  const auto& rs = mState.renderStates;
  if (!all && std::none_of(std::begin(kBlendAndFaceStates), std::end(kBlendAndFaceStates),
                           [&](uint32_t s) { return rs[s] != mAppliedState.renderStates[s]; }))
    return;
  if (rs[kRsAlphaBlendEnable]) {
    gl.Enable(GL_BLEND);
    const GLenum src = BlendFactor(rs[kRsSrcBlend]), dst = BlendFactor(rs[kRsDestBlend]);
    if (rs[kRsSeparateAlphaBlendEnable]) {
      gl.BlendFuncSeparate(src, dst, BlendFactor(rs[kRsSrcBlendAlpha]), BlendFactor(rs[kRsDestBlendAlpha]));
      gl.BlendEquationSeparate(BlendEquation(rs[kRsBlendOp]), BlendEquation(rs[kRsBlendOpAlpha]));
    } else {
      gl.BlendFuncSeparate(src, dst, src, dst);
      gl.BlendEquationSeparate(BlendEquation(rs[kRsBlendOp]), BlendEquation(rs[kRsBlendOp]));
    }
  } else {
    gl.Disable(GL_BLEND);
  }

  // Front faces turn clockwise on the screen; with the rows running down that is OpenGL's
  // counter-clockwise, so culling counter-clockwise faces culls OpenGL's clockwise (back) ones.
  if (rs[kRsCullMode] == kCullCCW || rs[kRsCullMode] == kCullCW) {
    gl.Enable(GL_CULL_FACE);
    gl.FrontFace(rs[kRsCullMode] == kCullCCW ? GL_CCW : GL_CW);
    gl.CullFace(GL_BACK);
  } else {
    gl.Disable(GL_CULL_FACE);
  }
  const uint32_t fill = rs[kRsFillMode];
  gl.PolygonMode(GL_FRONT_AND_BACK, fill == kFillWireframe ? GL_LINE : (fill == kFillPoint ? GL_POINT : GL_FILL));
}

void GLDevice3D::ApplyUniforms(GLProgram3D& p, bool pretransformed) {
  const auto& rs = mState.renderStates;
  GLUniformValues3D u;
  u.target[0] = float(mTargetTexture->GetWidth()), u.target[1] = float(mTargetTexture->GetHeight());
  u.viewport[0] = float(mState.viewport.x), u.viewport[1] = float(mState.viewport.y);
  u.viewport[2] = float(std::max<uint32_t>(mState.viewport.width, 1));
  u.viewport[3] = float(std::max<uint32_t>(mState.viewport.height, 1));
  u.worldView = Multiply(mState.world, mState.view);
  u.worldViewProj = Multiply(u.worldView, mState.projection);
  u.texMatrix0 = mState.texture0, u.texMatrix1 = mState.texture1;
  u.alphaRef = GLint(rs[kRsAlphaRef] & 0xFF);
  const bool fog = rs[kRsFogEnable] != 0 && !pretransformed;
  u.fogMode[0] = fog ? GLint(rs[kRsFogTableMode]) : 0, u.fogMode[1] = fog ? GLint(rs[kRsFogVertexMode]) : 0;
  const uint32_t fc = rs[kRsFogColor];
  u.fogColor[0] = float((fc >> 16) & 0xFF) / 255.0f, u.fogColor[1] = float((fc >> 8) & 0xFF) / 255.0f;
  u.fogColor[2] = float(fc & 0xFF) / 255.0f, u.fogColor[3] = float(fc >> 24) / 255.0f;
  u.fogDensity = FloatOf(rs[kRsFogDensity]);
  u.rangeFog = rs[kRsRangeFogEnable] ? 1 : 0;

  const bool all = !p.sentValid;
  const GLUniformValues3D& was = p.sent;
  auto changed = [&](const auto& now, const auto& before) { return all || Differs(now, before); };
  if (changed(u.target, was.target)) gl.Uniform2f(p.target, u.target[0], u.target[1]);
  if (changed(u.viewport, was.viewport)) gl.Uniform4f(p.viewport, u.viewport[0], u.viewport[1], u.viewport[2], u.viewport[3]);
  // Our rows handed over as OpenGL's columns: the shader's matrix times a column vector is then
  // the row vector times our matrix.
  if (changed(u.worldViewProj, was.worldViewProj)) gl.UniformMatrix4fv(p.worldViewProj, 1, GL_FALSE, &u.worldViewProj.m[0][0]);
  if (changed(u.worldView, was.worldView)) gl.UniformMatrix4fv(p.worldView, 1, GL_FALSE, &u.worldView.m[0][0]);
  if (changed(u.texMatrix0, was.texMatrix0)) gl.UniformMatrix4fv(p.texMatrix0, 1, GL_FALSE, &u.texMatrix0.m[0][0]);
  if (changed(u.texMatrix1, was.texMatrix1)) gl.UniformMatrix4fv(p.texMatrix1, 1, GL_FALSE, &u.texMatrix1.m[0][0]);
  if (changed(u.alphaRef, was.alphaRef)) gl.Uniform1i(p.alphaRef, u.alphaRef);
  if (changed(u.fogMode, was.fogMode)) gl.Uniform2i(p.fogMode, u.fogMode[0], u.fogMode[1]);
  if (changed(u.fogColor, was.fogColor)) gl.Uniform4f(p.fogColor, u.fogColor[0], u.fogColor[1], u.fogColor[2], u.fogColor[3]);
  if (changed(u.fogDensity, was.fogDensity)) gl.Uniform1f(p.fogDensity, u.fogDensity);
  if (changed(u.rangeFog, was.rangeFog)) gl.Uniform1i(p.rangeFog, u.rangeFog);
  p.sent = u;
  p.sentValid = true;
}

void GLDevice3D::ApplyStages(bool all) {
  constexpr uint32_t kSamplerStates[] = {kSampAddressU, kSampAddressV, kSampMagFilter, kSampMinFilter};
  for (uint32_t s = 0; s < kStages3D; ++s) {
    if (all || mState.textures[s] != mAppliedState.textures[s]) {
      gl.ActiveTexture(GL_TEXTURE0 + s);
      gl.BindTexture(GL_TEXTURE_2D, mState.textures[s] ? mState.textures[s]->TextureName() : 0);
    }
    const auto& sm = mState.samplerStates[s];
    if (!all && std::none_of(std::begin(kSamplerStates), std::end(kSamplerStates),
                             [&](uint32_t t) { return sm[t] != mAppliedState.samplerStates[s][t]; }))
      continue;
    gl.BindSampler(s, mSamplers[s]);
    gl.SamplerParameteri(mSamplers[s], GL_TEXTURE_WRAP_S, AddressMode(sm[kSampAddressU]));
    gl.SamplerParameteri(mSamplers[s], GL_TEXTURE_WRAP_T, AddressMode(sm[kSampAddressV]));
    gl.SamplerParameteri(mSamplers[s], GL_TEXTURE_MAG_FILTER, sm[kSampMagFilter] == kFilterLinear ? GL_LINEAR : GL_NEAREST);
    gl.SamplerParameteri(mSamplers[s], GL_TEXTURE_MIN_FILTER, sm[kSampMinFilter] == kFilterLinear ? GL_LINEAR : GL_NEAREST);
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

Result3D GLDevice3D::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format3D format,
                                   Pool3D pool, std::shared_ptr<Texture3D>* out) {
  if (!out) return kErrInvalidCall3D;
  out->reset();
  if (!MakeCurrent()) return kErrDeviceLost3D;
  Caps3D caps;
  GetDeviceCaps(&caps);
  if (width == 0 || height == 0 || width > caps.maxTextureWidth || height > caps.maxTextureHeight || levels > 1)
    return kErrInvalidCall3D;
  if (format != Format3D::A8R8G8B8 && format != Format3D::A4R4G4B4 && format != Format3D::R5G6B5)
    return kErrInvalidCall3D;
  if ((usage & kUsageRenderTarget) && (pool != Pool3D::Default || format != Format3D::A8R8G8B8))
    return kErrInvalidCall3D;
  auto t = std::make_shared<GLTexture3D>(mContext, width, height, usage, format, pool);
  if (!t->Realize()) return kErrOutOfVideoMemory3D;
  *out = t;
  return kOk3D;
}

Result3D GLDevice3D::CreateVertexBuffer(uint32_t length, uint32_t, uint32_t, Pool3D, std::shared_ptr<VertexBuffer3D>* out) {
  if (!out) return kErrInvalidCall3D;
  out->reset();
  if (length == 0) return kErrInvalidCall3D;
  auto b = std::make_shared<GLVertexBuffer3D>(mContext, length);
  if (!b->Realize()) return kErrOutOfVideoMemory3D;
  *out = b;
  return kOk3D;
}

Result3D GLDevice3D::GetRenderTarget(uint32_t index, std::shared_ptr<Surface3D>* out) {
  if (index != 0 || !out) return kErrInvalidCall3D;
  *out = mRenderTarget;
  return kOk3D;
}

Result3D GLDevice3D::SetRenderTarget(uint32_t index, const std::shared_ptr<Surface3D>& surface) {
  auto* s = dynamic_cast<GLSurface3D*>(surface.get());
  if (index != 0 || !s || !s->Texture()->IsRenderTarget()) return kErrInvalidCall3D;
  ChangingState();
  mRenderTarget = surface;
  mTargetTexture = s->Texture();
  // A new target brings a viewport and a scissor rectangle over all of it.
  mState.viewport = Viewport3D{0, 0, mTargetTexture->GetWidth(), mTargetTexture->GetHeight(), 0.0f, 1.0f};
  mState.scissor = Rect3D{0, 0, int32_t(mTargetTexture->GetWidth()), int32_t(mTargetTexture->GetHeight())};
  mState.scissorPartCount = 0;
  return kOk3D;
}

Result3D GLDevice3D::GetDepthStencilSurface(std::shared_ptr<Surface3D>* out) {
  if (out) out->reset();
  return kErrNotFound3D;
}

Result3D GLDevice3D::GetRenderTargetData(Surface3D* renderTarget, Surface3D* destination) {
  auto* src = dynamic_cast<GLSurface3D*>(renderTarget);
  auto* dst = dynamic_cast<GLSurface3D*>(destination);
  if (!src || !dst || !src->Texture()->IsRenderTarget() || !dst->Texture()->IsSystemMemory() ||
      src->GetWidth() != dst->GetWidth() || src->GetHeight() != dst->GetHeight() ||
      dst->GetFormat() != Format3D::A8R8G8B8)
    return kErrInvalidCall3D;
  if (!MakeCurrent()) return kErrDeviceLost3D;
  ChangingState();
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, src->Texture()->FramebufferName());
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
  // Row 0 of the target is the picture's top row, so the rows come out in memory order.
  gl.ReadPixels(0, 0, GLsizei(src->GetWidth()), GLsizei(src->GetHeight()), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                dst->Texture()->Texels());
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return CheckGL();
}

}  // namespace platform
