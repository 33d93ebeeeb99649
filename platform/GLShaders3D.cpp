// The shader programs of the 3-D device. They do what the device's fixed states describe:
// positions already in pixels or transformed by world, view and projection (row vectors), two
// texture stages combining texture, vertex colour and the running result, texture-coordinate
// matrices, exponential fog, and the alpha test. A program is built once for each mix of stage
// operations, alpha test, fog, position kind and coordinate sets that is drawn with: those
// states are constants in its source, so the compiler drops every branch they decide and no
// pixel or vertex tests them (vertices already in pixels, the sprites and particles, run a
// handful of instructions). Triangles of one colour each (sprites, glyphs, particles) take
// their colour flat: a software rasterizer then spends nothing on it per pixel.
#include <string>

#include "platform/GLDevice3D.h"

namespace platform {

namespace {

// Build puts a version line and the macros from GLShaderKey3D::Defines in front of this text,
// which cannot compile without them. Vertices in pixels: on a target 800 wide, x = 0 gives (0 +
// 0.5) / 800 * 2 - 1 = -0.99875, the centre of the first column. The position is multiplied by w
// because the hardware divides by it again, which leaves the place unchanged but keeps texture
// coordinates correct in perspective. Transformed vertices get clip.w / width added, which is
// 1/800 after the divide: half of a pixel's 2/800. The four attribute locations must match the
// vertex layout the caller sets up.
const char* kVertexShader = R"(
layout(location = 0) in vec4 aPos;      // x, y, z, rhw in pixels, or x, y, z (w = 1) in model space
layout(location = 1) in vec4 aDiffuse;  // the colour word's bytes: blue, green, red, alpha
layout(location = 2) in vec2 aTex0;
layout(location = 3) in vec2 aTex1;

uniform vec2 uTarget;      // render target size
uniform vec4 uViewport;    // x, y, width, height
uniform mat4 uWorldViewProj;
uniform mat4 uWorldView;
uniform mat4 uTexMatrix0;
uniform mat4 uTexMatrix1;
uniform ivec2 uFogMode;       // table mode, vertex mode
uniform int uRangeFog;
const ivec2 kTexCoordIndex = TEX_COORD_INDEX;
const ivec2 kTexTransform = TEX_TRANSFORM;  // 1: the stage's matrix moves its coordinates

#if FLAT_DIFFUSE
flat out vec4 vDiffuse;
#else
out vec4 vDiffuse;
#endif
out vec2 vTex0;
out vec2 vTex1;
out float vFogDistance;

// Two coordinates go in as (u, v, 1, 0): the matrix's third row is what moves them.
vec2 TexTransform(vec2 t, mat4 m, int on) {
  if (on == 0) return t;
  return (m * vec4(t, 1.0, 0.0)).xy;
}

void main() {
  vDiffuse = aDiffuse.zyxw;
  vTex0 = TexTransform(kTexCoordIndex.x == 0 ? aTex0 : aTex1, uTexMatrix0, kTexTransform.x);
  vTex1 = TexTransform(kTexCoordIndex.y == 0 ? aTex0 : aTex1, uTexMatrix1, kTexTransform.y);
#if PRETRANSFORMED
  // Pixel centres lie on whole coordinates here and half-way between them in OpenGL.
  float w = aPos.w > 0.0 ? 1.0 / aPos.w : 1.0;
  vec2 ndc = (aPos.xy + 0.5) / uTarget * 2.0 - 1.0;
  gl_Position = vec4(ndc * w, (aPos.z * 2.0 - 1.0) * w, w);
  vFogDistance = 0.0;
#else
  vec4 p = vec4(aPos.xyz, 1.0);
  vec4 clip = uWorldViewProj * p;
  vec4 eye = uWorldView * p;
  vFogDistance = uFogMode.x != 0 ? clip.w : (uRangeFog != 0 ? length(eye.xyz) : abs(eye.z));
  // Clip y points up and the picture's rows run down; depth 0..1 becomes -1..1; and the
  // half-pixel step as above.
  gl_Position = vec4(clip.x + clip.w / uViewport.z, -clip.y + clip.w / uViewport.w, clip.z * 2.0 - clip.w, clip.w);
#endif
}
)";

// GLSL accepts nothing but blanks and comments before the version line, so this must stay in front
// of the defines and of both shader texts.
const char* kVersion = "#version 330 core\n";

// Stage 1 is nested in stage 0, so disabling stage 0's colour operation also skips stage 1 and
// leaves the vertex colour. A disabled alpha operation keeps the running alpha while the colour is
// still combined. Fog changes rgb alone, so the alpha test sees the alpha of the stages. The test
// compares whole bytes: alpha 0.5 becomes floor(127.5 + 0.5) = 128 against uAlphaRef. The fog
// factor is the share of the picture's colour that remains: with density 0.5 and distance 4, mode
// 1 gives exp(-2), about 0.135, and mode 2 gives exp(-4), about 0.018.
const char* kFragmentShader = R"(
#if FLAT_DIFFUSE
flat in vec4 vDiffuse;
#else
in vec4 vDiffuse;
#endif
in vec2 vTex0;
in vec2 vTex1;
in float vFogDistance;

uniform sampler2D uSampler0;
uniform sampler2D uSampler1;
const ivec4 uColor0 = COLOR0;  // operation, argument 1, argument 2, texture bound
const ivec4 uAlpha0 = ALPHA0;
const ivec4 uColor1 = COLOR1;
const ivec4 uAlpha1 = ALPHA1;
const ivec2 uAlphaTest = ALPHA_TEST;  // enabled, comparison
const int uFog = FOG_MODE;            // 0 none, 1 exp, 2 exp2
uniform int uAlphaRef;
uniform vec4 uFogColor;
uniform float uFogDensity;

out vec4 fragColor;

const int kDisable = 1, kSelectArg1 = 2, kSelectArg2 = 3, kModulate = 4, kModulate2x = 5, kModulate4x = 6,
          kAdd = 7, kAddSigned = 8, kAddSigned2x = 9, kSubtract = 10;
const int kDiffuse = 0, kCurrent = 1, kTexture = 2;

vec4 Arg(int which, vec4 tex, vec4 current) {
  if (which == kDiffuse) return vDiffuse;
  if (which == kTexture) return tex;
  return current;
}

vec4 Combine(int op, vec4 a, vec4 b) {
  if (op == kSelectArg1) return a;
  if (op == kSelectArg2) return b;
  if (op == kModulate) return a * b;
  if (op == kModulate2x) return clamp(a * b * 2.0, 0.0, 1.0);
  if (op == kModulate4x) return clamp(a * b * 4.0, 0.0, 1.0);
  if (op == kAdd) return clamp(a + b, 0.0, 1.0);
  if (op == kAddSigned) return clamp(a + b - 0.5, 0.0, 1.0);
  if (op == kAddSigned2x) return clamp((a + b - 0.5) * 2.0, 0.0, 1.0);
  if (op == kSubtract) return clamp(a - b, 0.0, 1.0);
  return a * b;
}

// A stage whose texture argument has no texture takes its other argument alone.
vec4 Stage(ivec4 s, vec4 tex, vec4 current) {
  int op = s.x;
  if (s.w == 0 && (s.y == kTexture || s.z == kTexture)) return Arg(s.y == kTexture ? s.z : s.y, tex, current);
  return Combine(op, Arg(s.y, tex, current), Arg(s.z, tex, current));
}

bool Compare(int func, int value, int reference) {
  if (func == 1) return false;
  if (func == 2) return value < reference;
  if (func == 3) return value == reference;
  if (func == 4) return value <= reference;
  if (func == 5) return value > reference;
  if (func == 6) return value != reference;
  if (func == 7) return value >= reference;
  return true;
}

float FogFactor(int mode, float d) {
  if (mode == 1) return exp(-uFogDensity * d);
  if (mode == 2) return exp(-(uFogDensity * d) * (uFogDensity * d));
  return 1.0;
}

void main() {
  vec4 current = vDiffuse;
  if (uColor0.x != kDisable) {
    vec4 tex = uColor0.w != 0 ? texture(uSampler0, vTex0) : vec4(1.0);
    vec3 rgb = Stage(uColor0, tex, current).rgb;
    float a = uAlpha0.x == kDisable ? current.a : Stage(uAlpha0, tex, current).a;
    current = vec4(rgb, a);
    if (uColor1.x != kDisable) {
      vec4 tex1 = uColor1.w != 0 ? texture(uSampler1, vTex1) : vec4(1.0);
      vec3 rgb1 = Stage(uColor1, tex1, current).rgb;
      float a1 = uAlpha1.x == kDisable ? current.a : Stage(uAlpha1, tex1, current).a;
      current = vec4(rgb1, a1);
    }
  }
  if (uFog != 0) current.rgb = mix(uFogColor.rgb, current.rgb, clamp(FogFactor(uFog, vFogDistance), 0.0, 1.0));
  if (uAlphaTest.x != 0 && !Compare(uAlphaTest.y, int(floor(clamp(current.a, 0.0, 1.0) * 255.0 + 0.5)), uAlphaRef))
    discard;
  fragColor = current;
}
)";

// On success the caller owns the shader in *out and has to delete it. On failure the shader is
// already deleted and *out is untouched, so a caller cleans up just what it made earlier.
bool Compile(const GLFunctions& gl, GLenum kind, const char* source, GLuint* out, std::string* error) {
  GLuint shader = gl.CreateShader(kind);
  // The null length array means the source is read up to its terminating zero.
  gl.ShaderSource(shader, 1, &source, nullptr);
  gl.CompileShader(shader);
  GLint ok = 0;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Zeroed so that the message still ends properly if the driver writes no log; a longer log is
    // cut to fit.
    char log[2048] = {};
    gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    if (error) *error = std::string("shader: ") + log;
    gl.DeleteShader(shader);
    return false;
  }
  *out = shader;
  return true;
}

}  // namespace

// Writes the key as preprocessor lines, whose names must stay in step with the macros used in the
// two shader texts. Values 4, 2, 0, 1 from kColor0 on become "#define COLOR0 ivec4(4, 2, 0, 1)":
// modulate, texture, vertex colour, texture bound.
std::string GLShaderKey3D::Defines() const {
  // Handles groups of four or two values: a count other than 4 is written as an ivec2. The last
  // value closes the bracket and ends the line, since each #define needs a line of its own.
  auto vec = [&](const char* name, size_t first, size_t count) {
    std::string d = std::string("#define ") + name + (count == 4 ? " ivec4(" : " ivec2(");
    for (size_t i = 0; i < count; ++i) d += std::to_string(values[first + i]) + (i + 1 < count ? ", " : ")\n");
    return d;
  };
  // Both shaders receive the whole list, used or not, so they agree on FLAT_DIFFUSE; vDiffuse has
  // to be declared flat on both sides or on neither.
  return vec("COLOR0", kColor0, 4) + vec("ALPHA0", kAlpha0, 4) + vec("COLOR1", kColor1, 4) + vec("ALPHA1", kAlpha1, 4) +
         vec("ALPHA_TEST", kAlphaTestOn, 2) + "#define FOG_MODE " + std::to_string(values[kFog]) + "\n" +
         "#define PRETRANSFORMED " + std::to_string(values[kPretransformed]) + "\n" +
         "#define FLAT_DIFFUSE " + std::to_string(values[kFlatDiffuse]) + "\n" +
         vec("TEX_COORD_INDEX", kTexCoordIndex, 2) + vec("TEX_TRANSFORM", kTexTransform, 2);
}

// Needs a current OpenGL context. A compile failure leaves the program field as it was, a link
// failure sets it to 0, and success leaves the new program in use.
bool GLProgram3D::Build(const GLFunctions& gl, const GLShaderKey3D& key, std::string* error) {
  GLuint vs = 0, fs = 0;
  const std::string defines = kVersion + key.Defines();
  // The joined string is a temporary, but it lives until the call returns, and OpenGL copies the
  // source.
  if (!Compile(gl, GL_VERTEX_SHADER, (defines + kVertexShader).c_str(), &vs, error)) return false;
  const std::string fragment = defines + kFragmentShader;
  if (!Compile(gl, GL_FRAGMENT_SHADER, fragment.c_str(), &fs, error)) {
    // The vertex shader compiled already, so it has to be released on this way out.
    gl.DeleteShader(vs);
    return false;
  }
  program = gl.CreateProgram();
  gl.AttachShader(program, vs);
  gl.AttachShader(program, fs);
  gl.LinkProgram(program);
  // Deleting an attached shader only marks it; it goes when the program does. From here on the
  // program is the one object left to clean up, whether or not linking worked.
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint ok = 0;
  gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
    if (error) *error = std::string("program: ") + log;
    gl.DeleteProgram(program);
    program = 0;
    return false;
  }
  // A uniform the compiler dropped, such as uWorldView when PRETRANSFORMED is 1, gets location -1.
  // OpenGL ignores writes to -1, so the setters need not know which variant they feed.
  auto at = [&](const char* name) { return gl.GetUniformLocation(program, name); };
  target = at("uTarget");
  viewport = at("uViewport");
  worldViewProj = at("uWorldViewProj");
  worldView = at("uWorldView");
  texMatrix0 = at("uTexMatrix0");
  texMatrix1 = at("uTexMatrix1");
  alphaRef = at("uAlphaRef");
  fogMode = at("uFogMode");
  fogColor = at("uFogColor");
  fogDensity = at("uFogDensity");
  rangeFog = at("uRangeFog");
  sampler0 = at("uSampler0");
  sampler1 = at("uSampler1");
  // Uniform1i writes to the program in use, so this has to come first. The sampler units are
  // stored in the program and need setting just once: stage 0 reads unit 0 and stage 1 reads unit
  // 1.
  gl.UseProgram(program);
  gl.Uniform1i(sampler0, 0);
  gl.Uniform1i(sampler1, 1);
  return true;
}

}  // namespace platform
