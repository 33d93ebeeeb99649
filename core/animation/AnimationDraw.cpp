// The triangle pipeline of a scene: chunks of screen triangles drawn in batches by the
// software path, and chunks of object-space triangles handed to the 3-D device.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/Profiler.h"
#include "core/animation/Animation.h"
#include "core/animation/MatrixOps.h"
#include "core/animation/SceneMatrices.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/ImageHost.h"

namespace zorel {
namespace lumora {
namespace a3d {

namespace {

// The first limit is the capacity of the shared buffer. The second closes a batch to newcomers
// once it holds more: a batch of 1000 still takes a chunk of 4000, one of 1001 is drawn first.
constexpr int max_batch_triangles = 5000;
constexpr int max_joined_triangles = 1000;

// Clearing the lowest set bit leaves 0 for a power of two: 64 & 63 is 0, while 96 & 95 is 64. The
// first test keeps 0 out.
bool is_power_of_two(int n) { return n > 0 && (n & (n - 1)) == 0; }

math::Matrix4x4 object_transformation(const Object& object) {
  // With row vectors the left matrix acts first, so the discrete pose is applied inside the
  // object's ordinary one.
  if (object.uses_discrete_transformation())
    return math::multiply(object.discrete_transformation().transformation(), object.transformation().transformation());
  return object.transformation().transformation();
}

bool eligible(const Object& object) {
  const Material& m = object.material();
  // These are the tests by which set_time skips an object. They have to stay in step, or objects
  // with an outdated pose would be drawn.
  return m.map1().image() && m.alpha() > 0 && object.visibility() > 0;
}

// Rx(pi/2) x the upper 3 by 3 of the base matrix, with the base matrix's translation row.
math::Matrix4x4 sprite_rotation(const Object& object) {
  const math::Matrix4x4& base = object.transformation().base_matrix();
  const math::Matrix3x3 rx = math::rotation(Vector3F(1, 0, 0), 1.5707964f);
  math::Matrix4x4 r;
  r.set_identity();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      float sum = 0;
      for (int k = 0; k < 3; ++k) sum += rx.at(i, k) * base.at(k, j);
      r.at(i, j) = sum;
    }
  // The rotation product covers three rows only, so the base matrix's offset is carried over
  // unrotated.
  for (int j = 0; j < 4; ++j) r.at(3, j) = base.at(3, j);
  return r;
}

// The six vertices of a sprite quad (z 0, rhw 1, colour 0); false when the map cannot give one.
bool sprite_vertices(const Object& object, std::vector<Nimb::TriVertex>& out) {
  const Map& map = object.material().map1();
  const int32_t index = map.frame_index();
  if (index < 0 || static_cast<size_t>(index) >= map.frames().size()) return false;
  const MapFrame& f = map.frames()[static_cast<size_t>(index)];
  float x0, x1, y0, y1, ta, tb, tc, td;
  // One nonzero size is enough to use the frame's own rectangles; with both zero the quad takes
  // the whole image. For position 10, size 20 and a source rectangle from 0 to 20, x runs from 0
  // to 20.
  if (f.size[0] != 0 || f.size[1] != 0) {
    // Rectangles and positions are file integers: their differences are taken wide, where
    // no int32 pair overflows.
    const float w = static_cast<float>(int64_t{f.source_rect[2]} - f.source_rect[0]);
    const float h = static_cast<float>(int64_t{f.source_rect[3]} - f.source_rect[1]);
    x0 = static_cast<float>(int64_t{f.position[0]} - f.size[0] / 2);
    y0 = static_cast<float>(int64_t{f.position[1]} - f.size[1] / 2);
    x1 = x0 + w;
    y1 = y0 + h;
    ta = f.texture_rect[0];
    tb = f.texture_rect[1];
    tc = f.texture_rect[2];
    td = f.texture_rect[3];
  } else {
    // The image list is separate from the frame list, so it may be shorter or hold an empty slot
    // at this index.
    if (static_cast<size_t>(index) >= map.images().size() || !map.images()[static_cast<size_t>(index)]) return false;
    const Nimb::Image& image = *map.images()[static_cast<size_t>(index)];
    const float w = static_cast<float>(image.mWidth), h = static_cast<float>(image.mHeight);
    // Centres the quad on the object's origin: an image 64 wide spans -32 to 32.
    x0 = -w / 2;
    x1 = w / 2;
    y0 = -h / 2;
    y1 = h / 2;
    ta = 0;
    tb = 0;
    tc = 1;
    td = 1;
  }
  auto make = [](float x, float y, float u, float v, float u2, float v2) {
    Nimb::TriVertex p;
    p.x = x;
    p.y = y;
    p.tu = u;
    p.tv = v;
    p.tu2 = u2;
    p.tv2 = v2;
    return p;
  };
  // The y values are negated because frame positions grow downwards and object space grows
  // upwards. The second texture pair runs with its axes exchanged: p2 and p3 swap their corners
  // compared with the first pair.
  const Nimb::TriVertex p1 = make(x0, -y0, ta, tb, ta, tb);
  const Nimb::TriVertex p2 = make(x1, -y0, tc, tb, ta, td);
  const Nimb::TriVertex p3 = make(x0, -y1, ta, td, tc, tb);
  const Nimb::TriVertex p4 = make(x1, -y1, tc, td, tc, td);
  // Two triangles share the edge p2 to p3. Listing the second as p4, p3, p2 gives it the same
  // winding as the first, so culling treats both alike.
  out = {p1, p2, p3, p4, p3, p2};
  return true;
}

// A channel worked out from values read from a file, which may be huge or NaN: kept within
// 0..255 before it becomes an integer, NaN gives 0.
int channel_in_range(float c) { return c >= 255.0f ? 255 : c >= 0.0f ? static_cast<int>(c) : 0; }

// Mixes the four bytes separately, with f as the weight of b: 100 and 200 at f 0.25 give 125. A
// factor outside 0 to 1 can push a byte out of range, hence the clamp before packing.
uint32_t blend_colour(uint32_t a, uint32_t b, float f) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float ca = static_cast<float>((a >> shift) & 0xFF), cb = static_cast<float>((b >> shift) & 0xFF);
    // The blend factor comes from key times read from a file.
    out |= static_cast<uint32_t>(channel_in_range((1 - f) * ca + f * cb)) << shift;
  }
  return out;
}

// The morph's vertices at its morph time, one per index; the blend factor and the keys'
// targets through the out parameters. False without keys.
bool morph_vertices(const MeshMorph& morph, std::vector<Vertex>& out, int32_t& p_target, int32_t& n_target,
                    float& f) {
  // The first key is the one in force and the second the one to blend towards. Without a second
  // key the first target is used unchanged, with n_target -1 and f 0.
  const auto around = morph.interpolator().keys_around(morph.morph_time());
  if (!around.first) return false;
  const auto& targets = morph.targets();
  auto target_of = [&](int32_t value) -> const std::vector<Vertex>* {
    if (value < 0 || static_cast<size_t>(value) >= targets.size()) return nullptr;
    return &targets[static_cast<size_t>(value)];
  };
  const std::vector<Vertex>* p = target_of(around.first->value);
  const std::vector<Vertex>* n = around.second ? target_of(around.second->value) : nullptr;
  // A key naming a missing target fails the whole morph rather than showing half of a blend.
  if (!p || (around.second && !n)) return false;
  p_target = around.first->value;
  n_target = around.second ? around.second->value : -1;
  f = 0;
  // The share of the way between the keys: with keys at 2 and 4, morph time 2.5 gives 0.25.
  if (n) f = (morph.morph_time() - around.first->time) / (around.second->time - around.first->time);
  out.clear();
  out.reserve(morph.indices().size());
  for (uint16_t i : morph.indices()) {
    // Both targets are read with the same index, so it has to fit both lists. A failure here
    // leaves out partly filled, and object_geometry clears it.
    if (i >= p->size() || (n && i >= n->size())) return false;
    Vertex v = (*p)[i];
    if (n) {
      const Vertex& w = (*n)[i];
      v.x = (1 - f) * v.x + f * w.x;
      v.y = (1 - f) * v.y + f * w.y;
      v.z = (1 - f) * v.z + f * w.z;
      v.u = (1 - f) * v.u + f * w.u;
      v.v = (1 - f) * v.v + f * w.v;
      v.colour = blend_colour(v.colour, w.colour, f);
    }
    out.push_back(v);
  }
  return true;
}

// The mesh's vertices one per index, each index checked against the list.
bool mesh_vertices(const Mesh& mesh, std::vector<Vertex>& out) {
  out.clear();
  out.reserve(mesh.indices().size());
  for (uint16_t i : mesh.indices()) {
    // The vertices copied so far stay in out, so a caller must discard them when this returns
    // false.
    if (i >= mesh.vertices().size()) return false;
    out.push_back(mesh.vertices()[i]);
  }
  return true;
}

void texture_pair(const math::Matrix4x4& m, float u, float v, float& tu, float& tv) {
  float z, w;
  // The third coordinate is fixed at 1, so the matrix's third row adds a constant shift to the
  // texture position. The resulting z and w are dropped without a division.
  transform_xyzw(m, u, v, 1, tu, tv, z, w);
}

template <typename Chunk>
void sort_back_to_front(std::vector<std::shared_ptr<Chunk>>& chunks) {
  // Far chunks go first so that nearer ones blend over them. The sort is not stable, so chunks of
  // equal depth have no promised order. The pointers are followed unchecked and must not be null.
  std::sort(chunks.begin(), chunks.end(), [](const std::shared_ptr<Chunk>& a, const std::shared_ptr<Chunk>& b) {
    return a->depth > b->depth;
  });
}

// The state a chunk is drawn with.
struct ChunkState {
  Nimb::Image* texture = nullptr;
  Nimb::Image* texture2 = nullptr;
  Nimb::Color colour;
  int draw_mode = 0;
  bool no_culling = false;
  // In order: first map u and v, then second map u and v.
  bool wrap[4] = {true, true, true, true};

  bool same_as(const ChunkState& o) const {
    return texture == o.texture && texture2 == o.texture2 && colour == o.colour && draw_mode == o.draw_mode &&
           no_culling == o.no_culling;
  }
  void apply(Nimb::Graphics& g) const {
    g.SetColor(colour);
    g.SetDrawMode(draw_mode);
    g.SetNoCulling(no_culling);
    g.SetTexture0WrapU(wrap[0]);
    g.SetTexture0WrapV(wrap[1]);
    g.SetTexture1WrapU(wrap[2]);
    g.SetTexture1WrapV(wrap[3]);
    g.SetTexture1Image(texture2);
  }
};

// False when the chunk draws nothing (its alpha comes to 0).
bool chunk_state(const Material& material, float chunk_alpha, const Nimb::Color& colour, int draw_mode, ChunkState& s) {
  // The chunk's alpha comes from the file: NaN or below 1 draws nothing.
  const int a = channel_in_range(static_cast<float>(colour.alpha) * (chunk_alpha * 255.0f) / 255.0f);
  if (a <= 0) return false;
  const Nimb::Color& d = material.diffuse_color();
  // Channels read from a file may lie far outside 0..255: multiplied wide, kept in range.
  auto mix = [](int32_t m, int32_t c) {
    // Scales one channel by the other as a share of 255: 200 with 128 gives 100. The 64-bit
    // product cannot overflow, and the clamp makes the cast back to int fit.
    return static_cast<int>(std::clamp<int64_t>(int64_t{m} * c / 255, INT32_MIN, INT32_MAX));
  };
  s.colour = Nimb::Color(mix(d.red, colour.red), mix(d.green, colour.green), mix(d.blue, colour.blue), a);
  s.texture = material.map1().image().get();
  s.texture2 = material.map2().image().get();
  s.draw_mode = draw_mode == -1 ? material.draw_mode() : draw_mode;
  s.no_culling = material.two_sided();
  s.wrap[0] = material.map1().wrap_u();
  s.wrap[1] = material.map1().wrap_v();
  s.wrap[2] = material.map2().wrap_u();
  s.wrap[3] = material.map2().wrap_v();
  return true;
}

// What render saves of the Graphics and gives back at the end.
struct SavedState {
  // Reads the current values at construction, so it has to be made before the first change to the
  // Graphics. The restore is split in two because the 3-D path resets the draw state after each
  // chunk, but fog and colorizing once at the end.
  explicit SavedState(Nimb::Graphics& g)
      : g_(g),
        draw_mode_(g.GetDrawMode()),
        colorize_(g.GetColorizeImages()),
        no_culling_(g.GetNoCulling()),
        wrap_{g.GetTexture0WrapU(), g.GetTexture0WrapV(), g.GetTexture1WrapU(), g.GetTexture1WrapV()},
        fog_(g.GetFogEnabled()),
        fog_density_(g.GetFogDensity()),
        fog_colour_(g.GetFogColor()) {}
  void restore_draw_state() {
    g_.SetDrawMode(draw_mode_);
    g_.SetNoCulling(no_culling_);
    g_.SetTexture0WrapU(wrap_[0]);
    g_.SetTexture0WrapV(wrap_[1]);
    g_.SetTexture1WrapU(wrap_[2]);
    g_.SetTexture1WrapV(wrap_[3]);
    // The second texture is not saved but cleared, so that later drawing does not pick up a
    // scene's second map.
    g_.SetTexture1Image(nullptr);
  }
  void restore_fog_and_colorize() {
    g_.SetFogEnabled(fog_);
    g_.SetFogDensity(fog_density_);
    g_.SetFogColor(fog_colour_);
    g_.SetColorizeImages(colorize_);
  }

 private:
  Nimb::Graphics& g_;
  int draw_mode_;
  bool colorize_;
  bool no_culling_;
  bool wrap_[4];
  bool fog_;
  float fog_density_;
  Nimb::Color fog_colour_;
};

void set_fog(Nimb::Graphics& g, Fog& fog) {
  g.SetFogEnabled(fog.enabled());
  g.SetFogDensity(fog.density());
  g.SetFogColor(fog.color());
}

// The shared vertex buffer of the software batches: 5000 triangles.
std::vector<Nimb::TriVertex>& batch_buffer() {
  // One buffer serves all scenes and is never grown, so two renders must not fill it at the same
  // time. Writers have to keep within its 15000 vertices themselves.
  static std::vector<Nimb::TriVertex> buffer(static_cast<size_t>(max_batch_triangles) * 3);
  return buffer;
}

// What an object is drawn with, for both paths: a sprite's corners, or the vertices of its
// mesh or of its morph at the morph time (none when its data does not hold them).
struct ObjectGeometry {
  bool sprite = false;  // the corners are in the sprite buffer
  bool morph = false;   // a morph's vertices: its keys' targets and blend factor below
  // Targets of the two keys; n is -1 when there is nothing to blend towards.
  int32_t p = 0, n = -1;
  float f = 0;
};

ObjectGeometry object_geometry(const Object& object, std::vector<Vertex>& source, std::vector<Nimb::TriVertex>& sprite) {
  ObjectGeometry geometry;
  // source is emptied for each object, so it holds vertices only after a mesh or morph succeeded.
  // sprite is not emptied: it may still hold an earlier object's corners and counts only when
  // geometry.sprite is set.
  source.clear();
  if (object.kind() == Object::sprite) {
    ProfileScope build("a3d::Animation::render.create_static_mesh_chunks");
    geometry.sprite = sprite_vertices(object, sprite);
  } else if (object.kind() == Object::static_mesh && !object.mesh().indices().empty()) {
    ProfileScope build("a3d::Animation::render.create_static_mesh_chunks");
    // One bad index drops the whole mesh, since the vertices before it would show a torn shape.
    if (!mesh_vertices(object.mesh(), source)) source.clear();
  } else if (object.kind() == Object::morph_mesh && !object.morph().indices().empty()) {
    ProfileScope build("a3d::Animation::render.create_morph_mesh_chunks");
    geometry.morph = morph_vertices(object.morph(), source, geometry.p, geometry.n, geometry.f);
    if (!geometry.morph) source.clear();
  }
  return geometry;
}

}  // namespace

const std::vector<std::shared_ptr<Animation::RenderChunk>>& Animation::get_render_chunks(float t) {
  ProfileScope scope("a3d::Animation::get_render_chunks");
  // The returned list is the cache itself, so it changes under a caller that keeps the reference
  // and then asks for another time.
  if (t == chunk_time_) return render_chunks_;
  // Has to come before the loop, which reads the poses, alphas, maps and camera that this call
  // updates.
  set_time(t);
  chunk_time_ = t;
  render_chunks_.clear();
  std::vector<Vertex> source;
  std::vector<Nimb::TriVertex> sprite;
  for (const std::shared_ptr<Object>& object : objects_) {
    if (!eligible(*object)) continue;
    const Material& material = object->material();
    auto chunk = std::make_shared<RenderChunk>();
    chunk->material = &material;
    chunk->alpha = material.alpha() * object->visibility();
    math::Matrix4x4 c = object_transformation(*object);
    if (camera_) {
      // Builds the path from scene to screen: view, a flip of x and z, projection, then the
      // viewport. The object's matrix is put in front of it, so a single transform takes a vertex
      // to its screen place.
      math::Matrix4x4 view = camera_->view_matrix();
      multiply_in_place(view, scale_matrix(-1, 1, -1));
      multiply_in_place(view, camera_->projection_matrix());
      const Camera::Viewport& vp = camera_->viewport();
      multiply_in_place(view, viewport_matrix(vp.left, vp.top, vp.right - vp.left, vp.bottom - vp.top, 0, 1));
      multiply_in_place(c, view);
    } else {
      // Without a camera, scene units are pixels, and flipping y turns upwards into the screen's
      // downwards: y -30 lands at 30.
      multiply_in_place(c, scale_matrix(1, -1, -1));
    }
    const bool is_sprite = object_geometry(*object, source, sprite).sprite;
    // The sprite's own rotation goes in front, so it acts on the flat quad before the object's
    // pose does.
    if (is_sprite) c = math::multiply(sprite_rotation(*object), c);
    const bool second_map = material.map2().image() != nullptr;
    auto place = [&](Nimb::TriVertex& out, float x, float y, float z) {
      float X, Y, Z, W;
      transform_xyzw(c, x, y, z, X, Y, Z, W);
      // Points ahead of the camera have a negative W here, which is why rhw and depth take the
      // opposite sign. With X -200 and W -4, s is -0.25, x becomes 50 less the half-pixel shift,
      // rhw 0.25 and depth 4. The chunk keeps the depth of its farthest vertex.
      const float s = camera_ ? 1.0f / W : 1.0f;
      out.x = X * s - 0.5f;
      out.y = Y * s - 0.5f;
      out.z = Z * s;
      out.rhw = camera_ ? -s : 1.0f;
      chunk->depth = std::max(chunk->depth, camera_ ? -W : -out.z);
    };
    if (is_sprite) {
      // Sprites keep the texture positions of their frame; the maps' texture matrices are applied
      // to mesh and morph vertices alone.
      for (Nimb::TriVertex v : sprite) {
        const float x = v.x, y = v.y;
        place(v, x, y, 0);
        chunk->vertices.push_back(v);
      }
    } else {
      chunk->vertices.reserve(source.size());
      for (const Vertex& s : source) {
        Nimb::TriVertex v;
        place(v, s.x, s.y, s.z);
        // Worked out here because the software path hands finished texture positions to the
        // drawing call, while the 3-D path passes the matrices along.
        texture_pair(material.map1().texture_matrix(), s.u, s.v, v.tu, v.tv);
        if (second_map) texture_pair(material.map2().texture_matrix(), s.u, s.v, v.tu2, v.tv2);
        v.color = s.colour;
        chunk->vertices.push_back(v);
      }
    }
    // Depth is the largest over the vertices, so a chunk with one vertex in front stays. A chunk
    // without vertices still has its starting depth and is dropped as well.
    if (camera_ && chunk->depth < 0) continue;  // wholly behind the camera
    render_chunks_.push_back(chunk);
  }
  sort_back_to_front(render_chunks_);
  return render_chunks_;
}

const std::vector<std::shared_ptr<Animation::RenderChunkUT>>& Animation::get_render_chunks_ut(
    float t, const math::Matrix4x4& view) {
  ProfileScope scope("a3d::Animation::get_render_chunks_ut");
  // The view is part of the key because the depths below are measured through it. A moved camera
  // at the same time needs new chunks.
  if (t == chunk_ut_time_ && std::equal(view.m, view.m + 16, chunk_ut_view_.m)) return render_chunks_ut_;
  chunk_ut_view_ = view;
  set_time(t);
  chunk_ut_time_ = t;
  render_chunks_ut_.clear();
  std::vector<Vertex> source;
  std::vector<Nimb::TriVertex> sprite;
  for (const std::shared_ptr<Object>& object : objects_) {
    if (!eligible(*object)) continue;
    const Material& material = object->material();
    auto chunk = std::make_shared<RenderChunkUT>();
    chunk->material = &material;
    chunk->alpha = material.alpha() * object->visibility();
    // Plain pointers into the scene: chunks do not keep objects or materials alive, so replacing
    // scene objects calls for invalidate.
    chunk->object = object.get();
    chunk->world = object_transformation(*object);
    chunk->texture_matrix_1 = material.map1().texture_matrix();
    chunk->texture_matrix_2 = material.map2().texture_matrix();
    // The point that stands for the object when depths are compared. Sprites and objects without
    // usable vertices keep their own origin.
    Vector3F reference(0, 0, 0);
    const ObjectGeometry geometry = object_geometry(*object, source, sprite);
    if (geometry.sprite) {
      chunk->world = math::multiply(sprite_rotation(*object), chunk->world);
      chunk->vertices = sprite;
    } else if (object->kind() == Object::static_mesh && !source.empty()) {
      reference = object->mesh().centre();
    } else if (geometry.morph) {
      const auto& centres = object->morph().centres();
      auto centre = [&](int32_t i) {
        // The cast turns a negative index into a huge one, so this single comparison rejects it
        // too. A target without a centre counts as centred on the origin.
        return static_cast<size_t>(i) < centres.size() ? centres[static_cast<size_t>(i)] : Vector3F(0, 0, 0);
      };
      const Vector3F cp = centre(geometry.p);
      const float f = geometry.f;
      if (geometry.n < 0) {
        reference = cp;
      } else {
        const Vector3F cn = centre(geometry.n);
        // Blended with the same factor as the vertices, so the sorting point follows the shape:
        // centres 0 and 10 at f 0.25 give 2.5.
        reference = Vector3F((1 - f) * cp.x() + f * cn.x(), (1 - f) * cp.y() + f * cn.y(), (1 - f) * cp.z() + f * cn.z());
      }
    }
    // Does nothing for sprites, whose source is empty and whose corners were copied above.
    for (const Vertex& s : source) {
      Nimb::TriVertex v;
      v.x = s.x;
      v.y = s.y;
      v.z = s.z;
      v.rhw = 1;
      // Both texture pairs start from the raw values, as each map's matrix is applied by the
      // device when drawing.
      v.tu = v.tu2 = s.u;
      v.tv = v.tv2 = s.v;
      v.color = s.colour;
      chunk->vertices.push_back(v);
    }
    Vector3F point;
    auto node = transformations_.find(object->sort_node());
    // A sort node that exists replaces the object's own point, so several objects naming one node
    // are sorted from the same place.
    if (!object->sort_node().empty() && node != transformations_.end()) {
      g::TransformationController& c = node->second;
      const float local = c.local_time(t);
      point = math::transform_point(Vector3F(0, 0, 0), math::multiply(c.base_matrix(), c.transformation_at(local)));
    } else {
      point = math::transform_point(reference, chunk->world);
    }
    point = math::transform_point(point, chunk_ut_view_);
    // The bias is added to the view depth, and larger depths are drawn first: z 10 with bias 5
    // sorts as 15 and moves the object further back. The list is returned unsorted.
    chunk->depth = static_cast<float>(object->sort_bias()) + point.z();
    render_chunks_ut_.push_back(chunk);
  }
  return render_chunks_ut_;
}

void Animation::render(Nimb::Graphics& g, const math::Matrix4x4& world, float t, const Nimb::Color& colour,
                       int draw_mode, int draw_mode_filter) {
  ProfileScope scope("a3d::Animation::render");
  if (use_3d_)
    render_ut_(g, world, t, colour, draw_mode, draw_mode_filter);
  else
    render_t_(g, world, t, colour, draw_mode, draw_mode_filter);
}

void Animation::render_t_(Nimb::Graphics& g, const math::Matrix4x4& world, float t, const Nimb::Color& colour,
                          int draw_mode, int draw_mode_filter) {
  ProfileScope scope("a3d::Animation::render_t");
  SavedState saved(g);
  g.SetColorizeImages(true);
  set_fog(g, fog_);
  const auto& chunks = get_render_chunks(t);
  std::vector<Nimb::TriVertex>& buffer = batch_buffer();
  ChunkState batch;
  int count = 0;
  float min_x = 1000000, min_y = 1000000, max_x = -1000000, max_y = -1000000;
  auto flush = [&] {
    // Skips the draw when the batch's box lies wholly outside the target: on an image 800 wide, a
    // smallest x of 900 draws nothing.
    if (count > 0 && max_x >= 0 && max_y >= 0 && static_cast<float>(g.mDestImage->mWidth) >= min_x &&
        static_cast<float>(g.mDestImage->mHeight) >= min_y) {
      ProfileScope draw("a3d::Animation::render.DrawTrianglesTex");
      batch.apply(g);
      g.DrawTrianglesTex(batch.texture, reinterpret_cast<const Nimb::TriVertex(*)[3]>(buffer.data()), count);
      g.SetTexture1Image(nullptr);
    }
    // Reset even when nothing was drawn, or the next batch would inherit these triangles and their
    // box.
    count = 0;
    min_x = min_y = 1000000;
    max_x = max_y = -1000000;
  };
  for (const auto& chunk : chunks) {
    if (!chunk) continue;
    const int triangles = static_cast<int>(chunk->vertices.size() / 3);
    // A chunk larger than the buffer could never fit, even in an empty batch, and would write past
    // its end.
    if (triangles > max_batch_triangles) continue;
    if (draw_mode_filter != -1 && chunk->material->draw_mode() != draw_mode_filter) continue;
    ChunkState state;
    if (!chunk_state(*chunk->material, chunk->alpha, colour, draw_mode, state)) continue;
    if (count > 0) {
      // Chunks arrive sorted by depth, and a batch joins neighbours only, so the drawing order is
      // kept. The state has to match because the whole batch is drawn with one.
      const bool joins = batch.texture && is_power_of_two(batch.texture->mWidth) &&
                         is_power_of_two(batch.texture->mHeight) && state.same_as(batch) &&
                         count <= max_joined_triangles && count + triangles <= max_batch_triangles;
      if (!joins) flush();
    }
    batch = state;
    ProfileScope copy("a3d::Animation::render.copy_triangles");
    for (int i = 0; i < triangles * 3; ++i) {
      Nimb::TriVertex v = chunk->vertices[static_cast<size_t>(i)];
      float X, Y, Z, W;
      // The chunk is already flat on the screen, so z goes in as 0 and the vertex keeps its own z
      // and rhw.
      transform_xyzw(world, v.x, v.y, 0, X, Y, Z, W);
      v.x = X;
      v.y = Y;
      buffer[static_cast<size_t>(count) * 3 + static_cast<size_t>(i)] = v;
      // The Graphics offset counts for the visibility box only; the stored vertices stay without
      // it.
      const float sx = X + g.mTransX, sy = Y + g.mTransY;
      min_x = std::min(min_x, sx);
      min_y = std::min(min_y, sy);
      max_x = std::max(max_x, sx);
      max_y = std::max(max_y, sy);
    }
    count += triangles;
  }
  // The last batch is still waiting when the loop ends, as flushing otherwise happens when a chunk
  // cannot join.
  flush();
  saved.restore_draw_state();
  saved.restore_fog_and_colorize();
}

void Animation::render_ut_(Nimb::Graphics& g, const math::Matrix4x4& world, float t, const Nimb::Color& colour,
                           int draw_mode, int draw_mode_filter) {
  ProfileScope scope("a3d::Animation::render_ut");
  if (!Nimb::GetImageHost()->Is3DAccelerated()) render_t_(g, world, t, colour, draw_mode, draw_mode_filter);
  SavedState saved(g);
  g.SetColorizeImages(true);
  math::Matrix4x4 v;
  v.set_identity();
  if (camera_) v = camera_->view_matrix();
  // Copies the list of pointers, so that sorting does not reorder the cached one. The chunks
  // themselves stay shared.
  auto chunks = get_render_chunks_ut(t, v);
  sort_back_to_front(chunks);
  math::Matrix4x4 projection, view;
  if (camera_) {
    projection = camera_->projection_matrix();
    // The caller's world matrix acts before the camera, although the depths above were measured
    // without it.
    view = math::multiply(world, camera_->view_matrix());
  } else {
    // Without a camera this reproduces the flat pixel view on a 1024 by 768 area. The first flip
    // turns scene y downwards so that the half-pixel shift and the caller's matrix work in screen
    // terms; the second turns it back for the look-at. Its eye stands over (512, -384), so screen
    // point (512, 384) falls in the middle, apart from the shift.
    const math::Matrix4x4 p = math::multiply(translation_matrix(-0.5f, -0.5f, 0), world);
    const math::Matrix4x4 f = scale_matrix(1, -1, 1);
    const math::Matrix4x4 gm =
        math::multiply(f, look_at(Vector3F(512, -384, -10000), Vector3F(512, -384, 0), Vector3F(0, 1, 0)));
    projection = orthographic(0, 1000000, 1024, 768);
    view = math::multiply(math::multiply(f, p), gm);
  }
  g.SetProjectionMatrix(to_engine(projection));
  g.SetViewMatrix(to_engine(view));
  set_fog(g, fog_);
  for (const auto& chunk : chunks) {
    if (!chunk) continue;
    if (draw_mode_filter != -1 && chunk->material->draw_mode() != draw_mode_filter) continue;
    ChunkState state;
    if (!chunk_state(*chunk->material, chunk->alpha, colour, draw_mode, state)) continue;
    const int triangles = static_cast<int>(chunk->vertices.size() / 3);
    // The skips come before any state is set, so a skipped chunk leaves nothing to restore.
    if (triangles == 0) continue;
    state.apply(g);
    g.SetWorldMatrix(to_engine(chunk->world));
    g.SetTexture0Matrix(to_engine(chunk->texture_matrix_1));
    g.SetTexture1Matrix(to_engine(chunk->texture_matrix_2));
    g.DrawTrianglesTex3D(state.texture, reinterpret_cast<const Nimb::TriVertex(*)[3]>(chunk->vertices.data()),
                         triangles);
    // Undone after each chunk, so no wrap mode or second texture carries over. The matrices need
    // no such reset between chunks, since each one sets its own.
    saved.restore_draw_state();
  }
  saved.restore_fog_and_colorize();
}

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
