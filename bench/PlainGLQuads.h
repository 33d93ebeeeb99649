#pragma once
// The yardstick of the OpenGL benchmarks: textured quads drawn with plain OpenGL calls on a
// surfaceless context of the platform layer into a texture target, through one small shader
// (texel times a colour) and one vertex buffer of (x, y, u, v) floats, six vertices a quad.
#include <memory>
#include <string>
#include <vector>

#include "platform/GLContext.h"

namespace bench {

class PlainGLQuads {
 public:
  // False when no context can be made here.
  bool Make(int width, int height) {
    std::string error;
    context_ = platform::GLContext::CreateSurfaceless(&error);
    if (!context_ || !context_->MakeCurrent()) return false;
    const platform::GLFunctions& gl = context_->gl();
    program_ = gl.CreateProgram();
    gl.AttachShader(program_, Shader(GL_VERTEX_SHADER, kVS));
    gl.AttachShader(program_, Shader(GL_FRAGMENT_SHADER, kFS));
    gl.LinkProgram(program_);
    gl.UseProgram(program_);
    gl.Uniform2f(gl.GetUniformLocation(program_, "uTarget"), float(width), float(height));
    gl.Uniform1i(gl.GetUniformLocation(program_, "uSampler"), 0);
    color_ = gl.GetUniformLocation(program_, "uColor");
    gl.GenVertexArrays(1, &vao_);
    gl.BindVertexArray(vao_);
    gl.GenBuffers(1, &vbo_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
    target_ = Texture(nullptr, width, height);
    gl.GenFramebuffers(1, &fbo_);
    gl.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_, 0);
    gl.Viewport(0, 0, width, height);
    gl.Enable(GL_BLEND);
    return gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }

  const platform::GLFunctions& gl() const { return context_->gl(); }

  // A texture of 0xAARRGGBB pixels, sampled by nearest texel, or filtered between the four
  // nearest and clamped at its edges as the engine samples its 3-D drawing.
  uint32_t Texture(const uint32_t* px, int w, int h, bool filtered = false) {
    const platform::GLFunctions& gl = context_->gl();
    GLuint t = 0;
    gl.GenTextures(1, &t);
    gl.BindTexture(GL_TEXTURE_2D, t);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filtered ? GL_LINEAR : GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filtered ? GL_LINEAR : GL_NEAREST);
    if (filtered) {
      gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, px);
    return t;
  }

  // Appends a quad's six vertices.
  static void Quad(std::vector<float>* v, float x, float y, float w, float h, float u0, float v0, float u1,
                   float v1) {
    const float q[6][4] = {{x, y, u0, v0},     {x + w, y, u1, v0},     {x, y + h, u0, v1},
                           {x + w, y, u1, v0}, {x + w, y + h, u1, v1}, {x, y + h, u0, v1}};
    for (const auto& p : q) v->insert(v->end(), p, p + 4);
  }

  void Upload(const std::vector<float>& v) {
    gl().BufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
  }
  void SetColor(float r, float g, float b, float a) { gl().Uniform4f(color_, r, g, b, a); }

 private:
  static constexpr const char* kVS = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aTex;
out vec2 vTex;
uniform vec2 uTarget;
void main() {
  vTex = aTex;
  gl_Position = vec4(aPos / uTarget * 2.0 - 1.0, 0.0, 1.0);
}
)";
  static constexpr const char* kFS = R"(#version 330 core
in vec2 vTex;
out vec4 fragColor;
uniform sampler2D uSampler;
uniform vec4 uColor;
void main() { fragColor = texture(uSampler, vTex) * uColor; }
)";

  GLuint Shader(GLenum kind, const char* src) {
    const platform::GLFunctions& gl = context_->gl();
    GLuint s = gl.CreateShader(kind);
    gl.ShaderSource(s, 1, &src, nullptr);
    gl.CompileShader(s);
    return s;
  }

  std::shared_ptr<platform::GLContext> context_;
  uint32_t program_ = 0, vao_ = 0, vbo_ = 0, fbo_ = 0, target_ = 0;
  int color_ = -1;
};

}  // namespace bench
