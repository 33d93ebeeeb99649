#pragma once
// The test scenes of the ".a3d" writer, built in code: a textured sprite, a morph, a camera
// move, fog, a texture sequence and a nine-piece frame. Each names its textures; textures()
// makes the pictures they name, so that a folder of scenes loads on its own.
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/RefsPtr.h"
#include "core/animation/Animation.h"
#include "core/animation/TextureAnimation.h"
#include "engine/gfx/MemoryImage.h"

namespace a3dscenes {

using namespace zorel;
using namespace zorel::lumora::a3d;

inline std::shared_ptr<Object> textured_quad(const std::string& name, float x0, float y0, float x1, float y1,
                                            const std::string& texture, uint32_t colour = 0xFFFFFFFFu) {
  auto o = std::make_shared<Object>();
  o->set_name(name);
  o->set_kind(Object::static_mesh);
  // The scene's y axis points up: screen rows go to -y.
  o->mesh().set_vertices({{x0, -y0, 0, 0, 0, colour}, {x1, -y0, 0, 1, 0, colour}, {x0, -y1, 0, 0, 1, colour},
                          {x1, -y1, 0, 1, 1, colour}});
  o->mesh().set_indices({0, 2, 1, 1, 2, 3});
  o->mesh().set_centre(math::Vector3F((x0 + x1) / 2, -(y0 + y1) / 2, 0));
  Material& m = o->material();
  m.set_alpha(1);
  m.set_diffuse_color(Nimb::Color(255, 255, 255, 255));
  m.set_two_sided(true);
  m.map1().set_name(texture);
  return o;
}

template <typename Key, typename Value>
void key(g::LinearInterpolator<Key>& i, float time, const Value& value) {
  Key k;
  k.time = time;
  k.value = value;
  i.insert_key(k);
  i.set_begin_time(std::min(i.begin_time(), time));
  i.set_end_time(std::max(i.end_time(), time));
}

// Moves the object's placement linearly between the positions over [0, length].
inline void move(Object& o, const math::Vector3F& from, const math::Vector3F& to, float length) {
  RefsPtr<g::LinearInterpolator<g::LinearKey<math::Vector3F>>> path(new g::LinearInterpolator<g::LinearKey<math::Vector3F>>);
  key(*path, 0.0f, from);
  key(*path, length, to);
  o.transformation().set_position_interpolator(path);
  o.transformation().update_range();
}

// A perspective camera at the origin looking along -y (320 x 240 picture), moving to `to`
// over two seconds when that is not the origin.
inline void add_camera(Animation& a, const math::Vector3F& to) {
  auto camera = std::make_shared<Camera>();
  camera->set_fov(1.2f);
  camera->set_planes(1, 2000);
  camera->set_viewport({0, 0, 320, 240});
  if (to.x() != 0 || to.y() != 0 || to.z() != 0) {
    RefsPtr<g::LinearInterpolator<g::LinearKey<math::Vector3F>>> path(new g::LinearInterpolator<g::LinearKey<math::Vector3F>>);
    key(*path, 0.0f, math::Vector3F(0, 0, 0));
    key(*path, 2.0f, to);
    camera->transformation().set_position_interpolator(path);
    camera->transformation().update_range();
  }
  a.cameras()["camera_1"] = camera;
  a.camera_switcher() = std::make_shared<Animation::CameraSwitcher>();
  g::DiscreteKey<std::string> k;
  k.value = "camera_1";
  a.camera_switcher()->insert_key(k);
}

// A sprite of the picture "sprite.png" gliding across, with a looping timed sound at 0.5 s.
inline std::shared_ptr<Animation> sprite_scene() {
  auto a = std::make_shared<Animation>();
  auto o = textured_quad("sprite", -32, -32, 32, 32, "sprite.png");
  o->set_kind(Object::sprite);
  o->material().map1().add_frame("sprite.png");
  MapFrame& f = o->material().map1().frames()[0];
  f.texture_rect[2] = f.texture_rect[3] = 1;
  f.size[0] = f.size[1] = 64;
  f.source_rect[2] = f.source_rect[3] = 64;
  // A sprite stands upright facing a camera that looks along -y.
  move(*o, math::Vector3F(-100, -300, 0), math::Vector3F(100, -300, 0), 2.0f);
  a->objects().push_back(o);
  add_camera(*a, math::Vector3F(0, 0, 0));
  auto s = std::make_shared<Animation::SoundInfo>();
  s->name = "ping";
  s->time = 0.5f;
  a->sounds().push_back(s);
  a->set_loops(true);
  return a;
}

// A square that morphs into a wider, redder diamond and back.
inline std::shared_ptr<Animation> morph_scene() {
  auto a = std::make_shared<Animation>();
  auto o = textured_quad("morph", 60, 40, 140, 120, "checker.png");
  o->set_kind(Object::morph_mesh);
  MeshMorph& m = o->morph();
  std::vector<Vertex> square = o->mesh().vertices(), diamond = square;
  diamond[0].x -= 30;
  diamond[3].x += 30;
  for (Vertex& v : diamond) v.colour = 0xFFFF8080u;
  m.targets() = {square, diamond};
  m.indices() = o->mesh().indices();
  m.centres() = {o->mesh().centre(), o->mesh().centre()};
  key(m.interpolator(), 0.0f, 0);
  key(m.interpolator(), 1.0f, 1);
  key(m.interpolator(), 2.0f, 0);
  o->mesh().set_indices({});
  a->objects().push_back(o);
  return a;
}

// Three quads in depth seen by a perspective camera that moves back over two seconds.
inline std::shared_ptr<Animation> camera_scene(bool fog) {
  auto a = std::make_shared<Animation>();
  for (int i = 0; i < 3; ++i) {
    // Quads standing in the x-z plane at depth y = -200 - 150 i, facing the camera.
    auto o = textured_quad("panel_" + std::to_string(i), -60, -60, 60, 60, i == 1 ? "checker.png" : "sprite.png");
    std::vector<Vertex> v = o->mesh().vertices();
    for (Vertex& p : v) {
      p.z = p.y;
      p.x += static_cast<float>(i - 1) * 90;
      p.y = -200.0f - 150.0f * static_cast<float>(i);
    }
    o->mesh().set_vertices(v);
    o->mesh().set_centre(math::Vector3F(static_cast<float>(i - 1) * 90, -200.0f - 150.0f * static_cast<float>(i), 0));
    o->set_sort_bias(0);
    a->objects().push_back(o);
  }
  add_camera(*a, math::Vector3F(0, 120, 0));
  a->set_use_3d(true);
  if (fog) {
    a->fog().set_enabled(true);
    a->fog().set_density(0.002f);
    a->fog().set_color(Nimb::Color(180, 200, 230, 255));
  }
  return a;
}

// A quad whose texture steps through four frames, 0.25 s each.
inline std::shared_ptr<Animation> sequence_scene() {
  auto a = std::make_shared<Animation>();
  auto o = textured_quad("frames", 40, 40, 104, 104, "");
  Map& map = o->material().map1();
  for (int i = 0; i < 4; ++i) map.add_frame("frame_" + std::to_string(i) + ".png");
  auto sequence = std::make_shared<TextureSequence>();
  sequence->set(4, 0.25f, 0.0f);
  RefsPtr<g::Controller> controller(new TextureAnimationController);
  static_cast<TextureAnimationController*>(controller.get())->set_animation(sequence);
  controller->set_range_begin(sequence->start_time());
  controller->set_range_end(sequence->end_time());
  map.add_controller(controller);
  a->objects().push_back(o);
  return a;
}

// The nine pieces of a frame image 48 x 48 with a 16-pixel border, laid out 200 x 100.
inline std::shared_ptr<Animation> frame_scene() {
  auto a = std::make_shared<Animation>();
  const float W = 48, B = 16, w = 200, h = 100;
  struct Piece {
    const char* name;
    float sx, sy, sw, sh;  // source rectangle
    float x, y, dw, dh;    // placed rectangle
  };
  const Piece pieces[] = {
      {"left", 0, B, B, W - 2 * B, 0, B, B, h - 2 * B},
      {"top", B, 0, W - 2 * B, B, B, 0, w - 2 * B, B},
      {"right", W - B, B, B, W - 2 * B, w - B, B, B, h - 2 * B},
      {"bottom", B, W - B, W - 2 * B, B, B, h - B, w - 2 * B, B},
      {"center", B, B, W - 2 * B, W - 2 * B, B, B, w - 2 * B, h - 2 * B},
      {"left_top", 0, 0, B, B, 0, 0, B, B},
      {"right_top", W - B, 0, B, B, w - B, 0, B, B},
      {"left_bottom", 0, W - B, B, B, 0, h - B, B, B},
      {"right_bottom", W - B, W - B, B, B, w - B, h - B, B, B},
  };
  for (const Piece& p : pieces) {
    auto o = textured_quad(p.name, p.x, p.y, p.x + p.dw, p.y + p.dh, "frame.png");
    std::vector<Vertex> v = o->mesh().vertices();
    const float u0 = p.sx / W, v0 = p.sy / W, u1 = (p.sx + p.sw) / W, v1 = (p.sy + p.sh) / W;
    v[0].u = v[2].u = u0;
    v[1].u = v[3].u = u1;
    v[0].v = v[1].v = v0;
    v[2].v = v[3].v = v1;
    o->mesh().set_vertices(v);
    a->objects().push_back(o);
  }
  return a;
}

inline std::vector<std::pair<std::string, std::shared_ptr<Animation>>> all_scenes() {
  return {{"sprite", sprite_scene()},     {"morph", morph_scene()},       {"camera", camera_scene(false)},
          {"fog", camera_scene(true)},    {"sequence", sequence_scene()}, {"frame", frame_scene()}};
}

// The pictures the scenes name (without extension), as 32-bit images.
inline std::vector<std::pair<std::string, std::shared_ptr<Nimb::MemoryImage>>> textures() {
  auto make = [](int w, int h, auto colour) {
    auto image = std::make_shared<Nimb::MemoryImage>();
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = colour(x, y);
    image->SetBits(px.data(), w, h, true);
    return image;
  };
  std::vector<std::pair<std::string, std::shared_ptr<Nimb::MemoryImage>>> out;
  out.emplace_back("sprite", make(64, 64, [](int x, int y) {
                     const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
                     const float r = std::sqrt(dx * dx + dy * dy);
                     if (r > 30) return 0x00000000u;
                     const uint32_t light = static_cast<uint32_t>(255 - std::min(120.0f, r * 3));
                     return 0xFF000000u | (light << 16) | ((light * 3 / 4) << 8) | 0x40u;
                   }));
  out.emplace_back("checker", make(64, 64, [](int x, int y) {
                     return ((x / 8 + y / 8) & 1) ? 0xFF5AA05Au : 0xFFF0E6C8u;
                   }));
  const uint32_t frame_colours[4] = {0xFFE05050u, 0xFFE0B040u, 0xFF50B060u, 0xFF4080E0u};
  for (int i = 0; i < 4; ++i)
    out.emplace_back("frame_" + std::to_string(i), make(32, 32, [&](int x, int y) {
                       return (x > 4 && x < 27 && y > 4 && y < 27) ? frame_colours[i] : 0xFF202020u;
                     }));
  out.emplace_back("frame", make(48, 48, [](int x, int y) {
                     const int edge = std::min(std::min(x, y), std::min(47 - x, 47 - y));
                     if (edge < 3) return 0xFF6B4A2Bu;
                     if (edge < 14) return 0xFFC89B5Eu;
                     return 0xF0FFF4DCu;
                   }));
  return out;
}

}  // namespace a3dscenes
