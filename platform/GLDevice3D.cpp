// The device's life and what it records: making, resetting, scenes, clearing, the states its
// callers set (sent to OpenGL only at the next draw, GLDevice3DStates.cpp), the objects it makes
// and the target drawn into. Draws are in GLDevice3DDraw.cpp, showing frames in
// GLDevice3DShow.cpp.
#include "platform/GLDevice3D.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

uint32_t BitsOf(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

}  // namespace

// Textures compare by pointer, and matrices and rectangles byte by byte. So 0.0 and -0.0 count as
// different, which can only make equal states look changed, never changed states look equal.
bool GLRecordedStates3D::operator==(const GLRecordedStates3D& o) const {
  auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  return fvf == o.fvf && textures == o.textures && renderStates == o.renderStates && stageStates == o.stageStates &&
         samplerStates == o.samplerStates && same(world, o.world) && same(view, o.view) &&
         same(projection, o.projection) && same(texture0, o.texture0) && same(texture1, o.texture1) &&
         same(viewport, o.viewport) && same(scissor, o.scissor) && scissorPartCount == o.scissorPartCount &&
         same(scissorParts, o.scissorParts);
}

// gl refers to the function table inside the context, so mContext has to be declared, and so set,
// before it. No OpenGL object is made here; that is left to Realize, which can report a failure.
GLDevice3D::GLDevice3D(std::shared_ptr<GLContext> context, const PresentParameters3D& params)
    : mContext(std::move(context)), gl(mContext->gl()), mParams(params) {
  SetDefaults();
  // Texels written or read back, and objects made, go after the triangles held back before
  // them, and leave OpenGL's bindings changed.
  mContext->SetBeforeObjectChange([this] { ChangingState(); });
}

GLDevice3D::~GLDevice3D() {
  // The hook holds a bare pointer to this device, and the context may outlive the device through
  // textures and buffers that callers still keep. It goes first, so that nothing released below
  // calls back into a device half taken down.
  mContext->SetBeforeObjectChange(nullptr);
  mState.textures = {};
  mStream.reset();
  mRenderTarget.reset();
  mBackBufferSurface.reset();
  mBackBuffer.reset();
  // OpenGL names can be deleted only with their context current. When it cannot be made so, they
  // are left to go with the context itself.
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

// Writes the recorded states only; OpenGL hears of them at the next draw. The viewport is not set
// here, since it depends on the target's size, which MakeBackBuffer knows.
void GLDevice3D::SetDefaults() {
  // The states below are written directly, not through the setters that would drop the key, so it
  // is dropped by hand.
  mState.keyValid = false;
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
    // Only stage 0 starts active: its colour is texture times current colour, its alpha the
    // texture's alone. Later stages stay off until a caller gives them an operation.
    st[kTssColorOp] = s == 0 ? kTopModulate : kTopDisable;
    st[kTssAlphaOp] = s == 0 ? kTopSelectArg1 : kTopDisable;
    st[kTssColorArg1] = st[kTssAlphaArg1] = kTaTexture;
    st[kTssColorArg2] = st[kTssAlphaArg2] = kTaCurrent;
    // Each stage starts with the texture-coordinate set of its own number: stage 1 reads set 1.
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

// To be called once, after the constructor and before any other use. On failure, what was already
// made stays in the members, where the destructor finds and deletes it.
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
    // OpenGL may queue the copy and return at once. Finish waits until it has run, so the work is
    // really done here and not at the first frame.
    gl.Finish();
  }
  // OpenGL keeps an error until it is read, so this one question covers all the calls above.
  if (gl.GetError() != GL_NO_ERROR) {
    if (error) *error = "OpenGL reported an error while the device was set up";
    return false;
  }
  return true;
}

// Used for the first set-up and for Reset. If either side is zero, both come from the window: 800
// x 0 with a 1024 x 768 drawable gives 1024 x 768. Without a window, both sides must be given. The
// old back buffer is replaced only after the new one has been made, so a refusal leaves the target
// as it was.
bool GLDevice3D::MakeBackBuffer() {
  uint32_t w = mParams.backBufferWidth, h = mParams.backBufferHeight;
  int dw = 0, dh = 0;
  if ((w == 0 || h == 0) && mContext->DrawableSize(&dw, &dh)) w = uint32_t(dw), h = uint32_t(dh);
  if (w == 0 || h == 0) return false;
  mParams.backBufferWidth = w, mParams.backBufferHeight = h;
  auto bb = std::make_shared<GLTexture3D>(mContext, w, h, kUsageRenderTarget, Format3D::A8R8G8B8, Pool3D::Default);
  if (!bb->Realize()) return false;
  mBackBuffer = bb;
  // The window's picture came from the old back buffer, so its list of drawn parts means nothing
  // for the new one, and the next frame has to be copied whole.
  mWindowHoldsFrame = false;
  mDrawnSinceShown.Clear();
  mBackBufferSurface = std::make_shared<GLSurface3D>(bb);
  mRenderTarget = mBackBufferSurface;
  // A bare pointer: mRenderTarget keeps the texture alive, so the two must always change together.
  mTargetTexture = bb.get();
  mState.viewport = Viewport3D{0, 0, w, h, 0.0f, 1.0f};
  mState.scissor = Rect3D{0, 0, int32_t(w), int32_t(h)};
  return true;
}

// Answers for the first error found, which may stem from an earlier call than the one just made.
// The loop reads away the rest, so that they are not blamed on the next call checked.
Result3D GLDevice3D::CheckGL() {
  GLenum e = gl.GetError();
  if (e == GL_NO_ERROR) return kOk3D;
  while (gl.GetError() != GL_NO_ERROR) {
  }
  return e == GL_OUT_OF_MEMORY ? kErrOutOfVideoMemory3D : kErrInvalidCall3D;
}

Result3D GLDevice3D::Reset(const PresentParameters3D& params) {
  if (!MakeCurrent()) return kErrDeviceLost3D;
  // The held triangles belong to the old target, so they are drawn before MakeBackBuffer puts
  // another in its place.
  ChangingState();
  mParams = params;
  SetDefaults();
  if (!MakeBackBuffer()) return kErrInvalidCall3D;
  mContext->SetSwapInterval(mParams.waitForVSync);
  mInScene = false;
  return kOk3D;
}

// Scenes do not nest: a second BeginScene without an EndScene is refused and leaves the open one
// as it was.
Result3D GLDevice3D::BeginScene() {
  if (mInScene) return kErrInvalidCall3D;
  mInScene = true;
  return kOk3D;
}

Result3D GLDevice3D::EndScene() {
  if (!mInScene) return kErrInvalidCall3D;
  mInScene = false;
  if (MakeCurrent()) {
    // Draws directly and not through ChangingState: no binding is changed here, so the states sent
    // last still hold for the next draw.
    DrawHeldTriangles();
    // Starts the driver on the scene's commands without waiting for them to finish.
    gl.Flush();
  }
  return kOk3D;
}

// Depth and stencil are ignored, as the device has no such surface; a call that asks only for
// those succeeds and does nothing.
Result3D GLDevice3D::Clear(uint32_t flags, uint32_t argb, float, uint32_t) {
  if (!MakeCurrent()) return kErrDeviceLost3D;
  if (!(flags & kClearTarget)) return kOk3D;
  // Triangles held back were drawn before the clear, so they go out first; otherwise they would
  // appear on top of it. The mask, colour and scissor set below also differ from what the last
  // draw sent.
  ChangingState();
  BindTarget();
  // A clear obeys the colour mask, so a channel masked off by an earlier draw would keep its old
  // values.
  gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // OpenGL takes each channel from 0 to 1: 0x80FF0000 gives red 1.0, green and blue 0, and alpha
  // 128/255, about 0.5.
  gl.ClearColor(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f, float(argb & 0xFF) / 255.0f,
                float(argb >> 24) / 255.0f);
  // One clear over the box around the parts would also wipe the pixels between them, so each part
  // is cleared alone.
  if (mState.scissorPartCount > 1 && mState.renderStates[kRsScissorTestEnable]) {
    for (uint32_t i = 0; i < mState.scissorPartCount; ++i) {
      const Rect3D box = PartBox(mState.scissorParts[i]);
      // OpenGL takes a corner and a size, so a box from (10, 20) to (110, 70) becomes 10, 20, 100,
      // 50. The top needs no turning over, as row 0 of the target is the top row.
      gl.Scissor(box.left, box.top, box.right - box.left, box.bottom - box.top);
      gl.Clear(GL_COLOR_BUFFER_BIT);
    }
    // The loop leaves the scissor on the last part, so it is set back to the whole draw box.
    const Rect3D box = DrawBox();
    gl.Scissor(box.left, box.top, box.right - box.left, box.bottom - box.top);
  } else {
    gl.Clear(GL_COLOR_BUFFER_BIT);
  }
  // Without this, a window that gets only the changed parts would not show the clear.
  NoteDrawn();
  return CheckGL();
}

Result3D GLDevice3D::GetDeviceCaps(Caps3D* caps) {
  if (!caps || !MakeCurrent()) return kErrInvalidCall3D;
  GLint size = 0;
  gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  // A negative answer would turn into a huge unsigned size, so it is cut to 0, with which
  // CreateTexture refuses every texture.
  caps->maxTextureWidth = caps->maxTextureHeight = uint32_t(std::max(size, 0));
  caps->maxTextureAspectRatio = 0;
  return kOk3D;
}

Result3D GLDevice3D::SetViewport(const Viewport3D& v) {
  // The sums are made in 64 bits: in 32, an x of 0xFFFFFFFF with a width of 2 would wrap to 1 and
  // pass.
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
  // The signs and the order are tested first, so right and bottom cannot be negative when cast to
  // unsigned. An empty rectangle passes. The limits are those of the present target, so a new
  // target has to be set before its scissor.
  if (r.left < 0 || r.top < 0 || r.left > r.right || r.top > r.bottom || uint32_t(r.right) > mTargetTexture->GetWidth() ||
      uint32_t(r.bottom) > mTargetTexture->GetHeight())
    return kErrInvalidCall3D;
  mState.scissor = r;
  // Ends any scissor of several parts, which would otherwise go on cutting the draws.
  mState.scissorPartCount = 0;
  return kOk3D;
}

// Everything is checked before anything is recorded, so a refused call leaves the old scissor in
// force.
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
      // Draws are repeated for each part, so a pixel in two parts would be blended twice;
      // overlapping parts are refused. Parts that only touch pass: for 0 to 10 and 10 to 20, the
      // test 10 < 10 fails.
      if (r.left < o.right && o.left < r.right && r.top < o.bottom && o.top < r.bottom) return kErrInvalidCall3D;
    }
    box.left = std::min(box.left, r.left), box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right), box.bottom = std::max(box.bottom, r.bottom);
  }
  mState.scissor = box;
  // The comparison of states covers the whole array, so entries past count are reset; leftovers
  // would make equal scissors look different.
  mState.scissorParts = {};
  std::copy(parts, parts + count, mState.scissorParts.begin());
  mState.scissorPartCount = count;
  return kOk3D;
}

// The caller's array needs room for kMaxScissorParts3D rectangles, as no size is passed. What
// comes back can be given to SetScissorParts to restore the scissor.
uint32_t GLDevice3D::GetScissorParts(Rect3D* parts) {
  if (!parts) return 0;
  if (mState.scissorPartCount <= 1) {
    parts[0] = mState.scissor;
    return 1;
  }
  std::copy(mState.scissorParts.begin(), mState.scissorParts.begin() + mState.scissorPartCount, parts);
  return mState.scissorPartCount;
}

// With a scissor of several parts, this is the box around them.
Result3D GLDevice3D::GetScissorRect(Rect3D* r) {
  if (!r) return kErrInvalidCall3D;
  *r = mState.scissor;
  return kOk3D;
}

Result3D GLDevice3D::SetRenderState(uint32_t state, uint32_t value) {
  if (state >= kRenderStateLimit) return kErrInvalidCall3D;
  // Setting a state to the value it already has keeps the key, so repeated settings cost no new
  // working out.
  if (mState.renderStates[state] != value) mState.keyValid = false;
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
  if (mState.stageStates[stage][type] != value) mState.keyValid = false;
  mState.stageStates[stage][type] = value;
  return kOk3D;
}

// The shader key stays valid: sampler states are no part of it, so changing a filter needs no
// other program.
Result3D GLDevice3D::SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) {
  if (sampler >= kStages3D || type >= kSamplerStateLimit) return kErrInvalidCall3D;
  mState.samplerStates[sampler][type] = value;
  return kOk3D;
}

Result3D GLDevice3D::SetTexture(uint32_t stage, Texture3D* texture) {
  if (stage >= kStages3D) return kErrInvalidCall3D;
  // The key knows only whether a texture is bound.
  if (!texture) {
    if (mState.textures[stage]) mState.keyValid = false;
    mState.textures[stage].reset();
    return kOk3D;
  }
  auto* t = dynamic_cast<GLTexture3D*>(texture);
  // A system-memory texture has its texels only in memory, so it cannot be drawn from.
  if (!t || t->IsSystemMemory()) return kErrInvalidCall3D;
  if (!mState.textures[stage]) mState.keyValid = false;
  // Shares ownership, so the caller may release the texture while it is bound. This needs a
  // texture already held by a shared pointer, as those from CreateTexture are.
  mState.textures[stage] = t->shared_from_this();
  return kOk3D;
}

// Matrices reach the shaders as uniforms and are not in the key, so it is kept.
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

// Any format is recorded; one that cannot be drawn is found out only at the draw.
Result3D GLDevice3D::SetFVF(uint32_t fvf) {
  mState.fvf = fvf;
  return kOk3D;
}

Result3D GLDevice3D::GetFVF(uint32_t* fvf) {
  if (!fvf) return kErrInvalidCall3D;
  *fvf = mState.fvf;
  return kOk3D;
}

// There is only stream 0. Offset and stride are recorded unchecked, even with a null buffer, which
// unbinds the present one. A buffer of another kind is refused and the old one stays.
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

// The pointer handed out owns nothing: it lasts only while the device or someone else holds the
// buffer. It is null when none is bound.
Result3D GLDevice3D::GetStreamSource(uint32_t stream, VertexBuffer3D** buffer, uint32_t* offset, uint32_t* stride) {
  if (stream != 0 || !buffer || !offset || !stride) return kErrInvalidCall3D;
  *buffer = mStream.get();
  *offset = mStreamOffset;
  *stride = mStreamStride;
  return kOk3D;
}

Result3D GLDevice3D::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format3D format,
                                   Pool3D pool, std::shared_ptr<Texture3D>* out) {
  if (!out) return kErrInvalidCall3D;
  // Emptied first, so that the caller never keeps an older texture after a failure.
  out->reset();
  if (!MakeCurrent()) return kErrDeviceLost3D;
  Caps3D caps;
  GetDeviceCaps(&caps);
  // Levels of 0 and 1 both pass and mean the same, as the number is not handed on to the texture.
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

// Usage, format and pool make no difference here; only the length counts.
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
  // A null surface casts to null and is refused below, so the device cannot be left without a
  // target.
  auto* s = dynamic_cast<GLSurface3D*>(surface.get());
  if (index != 0 || !s || !s->Texture()->IsRenderTarget()) return kErrInvalidCall3D;
  // Has to come before the target changes, or the held triangles would land on the new one.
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
  // The copy neither scales nor converts: both surfaces need the same size, and the destination
  // must be A8R8G8B8 in system memory, where the pixels can be written straight into its texels.
  if (!src || !dst || !src->Texture()->IsRenderTarget() || !dst->Texture()->IsSystemMemory() ||
      src->GetWidth() != dst->GetWidth() || src->GetHeight() != dst->GetHeight() ||
      dst->GetFormat() != Format3D::A8R8G8B8)
    return kErrInvalidCall3D;
  if (!MakeCurrent()) return kErrDeviceLost3D;
  // Draws the held triangles first, so that they are in the pixels read.
  ChangingState();
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, src->Texture()->FramebufferName());
  // Rows are packed without gaps, as the destination's pitch expects: a width of 3 takes 12 bytes
  // a row. Settings left by other reads could add padding and run past the end.
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
  // Row 0 of the target is the picture's top row, so the rows come out in memory order.
  gl.ReadPixels(0, 0, GLsizei(src->GetWidth()), GLsizei(src->GetHeight()), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                dst->Texture()->Texels());
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return CheckGL();
}

}  // namespace platform
