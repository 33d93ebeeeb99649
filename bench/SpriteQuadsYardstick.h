#pragma once
// The yardstick of the 3-D farm frame benchmarks: plain OpenGL drawing `count` 64 x 64
// translucent quads of one filtered texture, one draw each, spread over a width x height
// target, each frame finished by the driver.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/PlainGLQuads.h"

namespace bench {

inline void RunSpriteQuadsYardstick(benchmark::State& state, int count, int width, int height) {
  PlainGLQuads quads;
  if (!quads.Make(width, height)) {
    state.SkipWithError("no OpenGL context can be made here");
    return;
  }
  const platform::GLFunctions& gl = quads.gl();
  gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  std::vector<uint32_t> sprite(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) sprite[size_t(y) * 64 + x] = uint32_t(128 + ((x + y) & 127)) << 24 | 0x80A040;
  const uint32_t texture = quads.Texture(sprite.data(), 64, 64, true);
  std::vector<float> v;
  for (int i = 0; i < count; ++i)
    PlainGLQuads::Quad(&v, float((i * 53) % (width - 64)), float((i * 37) % (height - 64)), 64, 64, 0, 0, 1, 1);
  auto frame = [&] {
    quads.Upload(v);
    quads.SetColor(1, 1, 1, 1);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    for (int i = 0; i < count; ++i) gl.DrawArrays(GL_TRIANGLES, i * 6, 6);
    gl.Finish();
  };
  frame();
  for (auto _ : state) frame();
  state.counters["draws"] = count;
}

}  // namespace bench
