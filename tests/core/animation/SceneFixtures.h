#pragma once
// Small scenes built in code: textured quads with their own solid-colour textures, and an
// image that records the triangle draws made on it.
#include <memory>
#include <string>
#include <vector>

#include "core/animation/Animation.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SWDrawTable.h"

namespace scenetest {

using namespace zorel::lumora::a3d;

inline std::shared_ptr<Nimb::MemoryImage> solid_image(int w, int h, uint32_t argb) {
  Nimb::InitSWDrawTable();  // as the application does at start
  auto image = std::make_shared<Nimb::MemoryImage>();
  std::vector<uint32_t> px(static_cast<size_t>(w) * h, argb);
  image->SetBits(px.data(), w, h, true);
  return image;
}

// A quad covering screen x0..x1, y0..y1 without a camera (the scene's y points up, so the
// vertices carry -y), with the whole texture on it, opaque white vertices.
inline std::shared_ptr<Object> quad(float x0, float y0, float x1, float y1, std::shared_ptr<Nimb::Image> texture,
                                   const std::string& name = "quad") {
  auto object = std::make_shared<Object>();
  object->set_name(name);
  object->set_kind(Object::static_mesh);
  const uint32_t white = 0xFFFFFFFFu;
  object->mesh().set_vertices({{x0, -y0, 0, 0, 0, white}, {x1, -y0, 0, 1, 0, white},
                               {x0, -y1, 0, 0, 1, white}, {x1, -y1, 0, 1, 1, white}});
  object->mesh().set_indices({0, 2, 1, 1, 2, 3});
  Material& m = object->material();
  m.set_alpha(1);
  m.set_diffuse_color(Nimb::Color(255, 255, 255, 255));
  m.set_two_sided(true);
  m.map1().set_name("tex");
  m.map1().set_image(std::move(texture));
  return object;
}

// A mesh of n triangles (all inside one 10 x 10 square) on the texture.
inline std::shared_ptr<Object> triangles(int n, std::shared_ptr<Nimb::Image> texture, float x = 0, float y = 0) {
  auto object = quad(x, y, x + 10, y + 10, std::move(texture), "many");
  std::vector<uint16_t> indices;
  for (int i = 0; i < n; ++i) indices.insert(indices.end(), {0, 2, 1});
  object->mesh().set_indices(indices);
  return object;
}

struct TriangleCall {
  Nimb::Image* texture;
  int count;
  Nimb::Color colour;
  int mode;
};

class TriangleRecorder : public Nimb::Image {
 public:
  std::vector<TriangleCall> calls;
  std::vector<TriangleCall> calls3d;
  TriangleRecorder(int w, int h) {
    mWidth = w;
    mHeight = h;
  }
  void BltTrianglesTex(Nimb::Image* texture, const Nimb::TriVertex (*)[3], int count, const Nimb::Rect&,
                       const Nimb::Color& colour, int mode, float, float, bool) override {
    calls.push_back({texture, count, colour, mode});
  }
  void BltTrianglesTex3D(Nimb::Image* texture, const Nimb::TriVertex (*)[3], int count, const Nimb::Rect&,
                         const Nimb::Color& colour, int mode, float, float, bool) override {
    calls3d.push_back({texture, count, colour, mode});
  }
};

}  // namespace scenetest
