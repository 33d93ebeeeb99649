// The OpenGL states a draw is made with, from the states the device recorded: the program for
// them (built on first use), the target and viewport, blending and faces, uniforms and the
// texture stages, each sent only when it differs from what the last draw sent.
#include "platform/GLDevice3D.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

float FloatOf(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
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

}  // namespace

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
  if (!mState.keyValid) {
    mState.key = StatesKey();
    mState.keyValid = true;
  }
  GLShaderKey3D key = mState.key;
  key.values[GLShaderKey3D::kPretransformed] = pretransformed ? 1 : 0;
  key.values[GLShaderKey3D::kFlatDiffuse] = flatDiffuse ? 1 : 0;
  // Fog is worked out from depth, which pixel positions do not carry; such vertices stay clear.
  if (pretransformed) key.values[GLShaderKey3D::kFog] = 0;
  return key;
}

GLShaderKey3D GLDevice3D::StatesKey() const {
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
  if (AlphaTestDecidesPixels(rs)) k[GLShaderKey3D::kAlphaTestOn] = 1, k[GLShaderKey3D::kAlphaFunc] = int(rs[kRsAlphaFunc]);
  if (rs[kRsFogEnable] != 0)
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

}  // namespace platform
