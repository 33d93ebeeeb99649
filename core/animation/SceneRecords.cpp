/*
 * Reads and writes the scene's records: meshes, morphs, fog, maps, materials and whole objects.
 * Each of these records starts with its own int32 version; the readers branch on it to accept
 * earlier layouts, while the writers produce a single layout, so a change to a writer needs a new
 * version number and a matching branch in its reader. read_object and write_object call the others
 * in a fixed order, which is the layout of the data. Errors travel in the stream's failed state,
 * so a caller must check it before using what was filled in.
 */
#include "core/animation/SceneRecords.h"

#include <algorithm>

#include "core/RefsPtr.h"
#include "core/animation/TextureAnimation.h"
#include "core/animation/TextureTransformationController.h"
#include "core/animation/VisibilityController.h"
#include "core/io/RefsIo.h"

namespace zorel {
namespace lumora {
namespace a3d {

namespace {

// Seven fields of four bytes, as read_vertex takes them; read_vertices uses the size to test a
// count against the data left.
constexpr int64_t vertex_record_size = 28;  // ignored int32, position, texture pair, colour

void read_vector3(io::IStream& in, Vector3F& v) {
  float x = 0, y = 0, z = 0;
  io::read_int32(in, x);
  io::read_int32(in, y);
  io::read_int32(in, z);
  v = Vector3F(x, y, z);
}

void write_vector3(io::OStream& out, const Vector3F& v) {
  io::write_int32(out, v.x());
  io::write_int32(out, v.y());
  io::write_int32(out, v.z());
}

// The midpoint of the vertices' bounding box, per axis; false without vertices.
bool box_centre(const std::vector<Vertex>& vertices, Vector3F& centre) {
  if (vertices.empty()) return false;
  float lo[3] = {vertices[0].x, vertices[0].y, vertices[0].z};
  float hi[3] = {lo[0], lo[1], lo[2]};
  for (const Vertex& v : vertices) {
    const float p[3] = {v.x, v.y, v.z};
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], p[i]);
      hi[i] = std::max(hi[i], p[i]);
    }
  }
  // This is the middle of the extremes, not the average: x values 0, 0 and 10 give 5.
  centre = Vector3F((lo[0] + hi[0]) * 0.5f, (lo[1] + hi[1]) * 0.5f, (lo[2] + hi[2]) * 0.5f);
  return true;
}

// An empty index list passes even when there are no vertices.
bool indices_within(const std::vector<uint16_t>& indices, size_t vertex_count) {
  for (uint16_t i : indices)
    if (i >= vertex_count) return false;
  return true;
}

// A list of strings: an int32 count, then the strings (each at least its length word).
void read_names(io::IStream& in, std::vector<std::string>& names) {
  int32_t count = 0;
  // When the count is refused the caller's list keeps its old contents; it is cleared only once
  // the count has been accepted.
  if (!read_count(in, 4, count)) return;
  names.clear();
  for (int32_t i = 0; i < count && !in.failed(); ++i) {
    std::string name;
    in.read_string(name);
    if (!in.failed()) names.push_back(name);
  }
}

// A null pointer fails all three casts and gives false.
bool is_texture_controller(const g::Controller* c) {
  return dynamic_cast<const TextureTransformationController*>(c) || dynamic_cast<const TextureAnimationController*>(c) ||
         dynamic_cast<const DiscreteTextureTransformationController*>(c);
}

// Moves the texture controllers of an old material's own list onto its first map, in order;
// the other controllers stay.
void move_texture_controllers(Material& material) {
  // The controllers are collected first because removing one while walking the material's list
  // would disturb the walk. The references held here also keep each controller alive between its
  // removal and its addition to the map.
  std::vector<RefsPtr<g::Controller>> moving;
  for (const RefsPtr<g::Controller>& c : material.controllers())
    if (c && is_texture_controller(c.get())) moving.push_back(c);
  for (const RefsPtr<g::Controller>& c : moving) {
    material.remove_controller(c.get());
    material.map1().add_controller(c);
  }
}

}  // namespace

// Reads a list's length and refuses one that cannot fit, before the caller reserves memory for it.
// min_element_size is the fewest bytes one element can take: 1000 vertices need 28000 bytes, so
// with 500 left the stream is marked damaged. The product is taken in 64 bits and cannot overflow
// for the small sizes used here.
bool read_count(io::IStream& in, int64_t min_element_size, int32_t& count) {
  count = 0;
  io::read_int32(in, count);
  // A value of -2 announces that the count follows in the next int32: -2 then 5 reads as 5, while
  // a second negative number is refused below.
  if (!in.failed() && count == -2) io::read_int32(in, count);
  if (in.failed()) return false;
  if (count < 0) {
    in.fail_damaged_("Negative count in an animation record.");
    count = 0;
    return false;
  }
  const int64_t left = in.bytes_left();
  // A negative bytes_left skips the size test; the loops that use the count also stop as soon as
  // the stream fails.
  if (left >= 0 && static_cast<int64_t>(count) * min_element_size > left) {
    in.fail_damaged_("Count in an animation record larger than the data.");
    count = 0;
    return false;
  }
  return true;
}

void read_vertex(io::IStream& in, Vertex& vertex) {
  int32_t ignored = 0;
  io::read_int32(in, ignored);
  io::read_int32(in, vertex.x);
  io::read_int32(in, vertex.y);
  io::read_int32(in, vertex.z);
  io::read_int32(in, vertex.u);
  io::read_int32(in, vertex.v);
  io::read_int32(in, vertex.colour);
}

void read_vertices(io::IStream& in, std::vector<Vertex>& vertices) {
  int32_t count = 0;
  if (!read_count(in, vertex_record_size, count)) return;
  vertices.clear();
  vertices.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count && !in.failed(); ++i) {
    Vertex v;
    read_vertex(in, v);
    // A vertex cut short by a failure is dropped, so the list holds only complete ones.
    if (!in.failed()) vertices.push_back(v);
  }
}

// The two widths treat existing content differently: 16-bit indices replace the list, 32-bit ones
// are appended to it, so a caller wanting a fresh list must clear it first, as read_mesh does.
void read_indices(io::IStream& in, std::vector<uint16_t>& indices, bool as_int32) {
  int32_t count = 0;
  if (!read_count(in, as_int32 ? 4 : 2, count)) return;
  if (!as_int32) indices.clear();
  indices.reserve(indices.size() + static_cast<size_t>(count));
  for (int32_t i = 0; i < count && !in.failed(); ++i) {
    if (as_int32) {
      int32_t wide = 0;
      io::read_int32(in, wide);
      // Only the low 16 bits are kept: 65537 becomes 1. The later range checks see this narrowed
      // value.
      if (!in.failed()) indices.push_back(static_cast<uint16_t>(static_cast<uint32_t>(wide) & 0xFFFFu));
    } else {
      uint16_t index = 0;
      in.read_uint16(index);
      if (!in.failed()) indices.push_back(index);
    }
  }
}

// Version 2 and up store 16-bit indices, earlier ones 32-bit. Version 1 and up store the centre;
// for version 0 it is computed from the vertices, and left as it was when there are none.
void read_mesh(io::IStream& in, Mesh& mesh) {
  int32_t version = 0;
  io::read_int32(in, version);
  if (version >= 2) {
    read_indices(in, mesh.mutable_indices(), false);
  } else {
    mesh.mutable_indices().clear();
    read_indices(in, mesh.mutable_indices(), true);
  }
  read_vertices(in, mesh.mutable_vertices());
  if (version >= 1) {
    Vector3F centre;
    read_vector3(in, centre);
    mesh.set_centre(centre);
  } else {
    Vector3F centre;
    if (box_centre(mesh.vertices(), centre)) mesh.set_centre(centre);
  }
  // The indices precede the vertices in the record, so they can be checked only once both lists
  // are in.
  if (!in.failed() && !indices_within(mesh.indices(), mesh.vertices().size()))
    in.fail_damaged_("Mesh index outside its vertex list.");
}

// A version of 0 or less is the whole record, and nothing more is read. Version 1 has 32-bit
// indices and no centres, version 2 adds the centres, and version 3 narrows the indices to 16
// bits.
void read_mesh_morph(io::IStream& in, MeshMorph& morph) {
  int32_t version = 0;
  io::read_int32(in, version);
  if (in.failed() || version <= 0) return;
  int32_t count = 0;
  if (read_count(in, 4, count)) {
    morph.targets().clear();
    for (int32_t i = 0; i < count && !in.failed(); ++i) {
      std::vector<Vertex> target;
      read_vertices(in, target);
      if (!in.failed()) morph.targets().push_back(std::move(target));
    }
  }
  morph.interpolator().read(in);
  read_indices(in, morph.indices(), version <= 2);
  if (version >= 2) {
    if (read_count(in, 12, count)) {
      morph.centres().clear();
      for (int32_t i = 0; i < count && !in.failed(); ++i) {
        Vector3F c;
        read_vector3(in, c);
        if (!in.failed()) morph.centres().push_back(c);
      }
    }
  } else {
    for (const std::vector<Vertex>& target : morph.targets()) {
      // The zero start matters: box_centre leaves c alone for an empty target, which still gets an
      // entry, so centres stay in step with targets.
      Vector3F c(0, 0, 0);
      box_centre(target, c);
      morph.centres().push_back(c);
    }
  }
  morph.g::ControlledObj::read(in);
  if (in.failed()) return;
  // Every index must reach into every target, and every key must name a target.
  for (const std::vector<Vertex>& target : morph.targets())
    if (!indices_within(morph.indices(), target.size())) return in.fail_damaged_("Morph index outside a target.");
  // A key's value is used as a position in the target list: with three targets, 0 to 2 pass.
  for (const auto& key : morph.interpolator().keys())
    if (key.value < 0 || static_cast<size_t>(key.value) >= morph.targets().size())
      return in.fail_damaged_("Morph key names no target.");
}

void read_fog(io::IStream& in, Fog& fog) {
  int32_t version = 0;
  io::read_int32(in, version);
  fog.g::ControlledObj::read(in);
  bool enabled = false;
  float density = 0;
  uint32_t colour = 0;
  io::read_bool(in, enabled);
  io::read_int32(in, density);
  io::read_int32(in, colour);
  // The fields are read into locals first, so a record cut short leaves the fog's own switch,
  // density and colour unchanged.
  if (in.failed()) return;
  fog.set_enabled(enabled);
  fog.set_density(density);
  // The colour is packed with alpha in the top byte, then red, green and blue: 0x80FF4000 gives
  // alpha 128, red 255, green 64, blue 0.
  fog.set_color(Nimb::Color(static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                            static_cast<int>(colour & 0xFF), static_cast<int>(colour >> 24)));
}

void read_map_frame(io::IStream& in, MapFrame& frame) {
  int32_t version = 0;
  io::read_int32(in, version);
  in.read_string(frame.name);
  for (float& f : frame.texture_rect) io::read_int32(in, f);
  for (int32_t& s : frame.size) io::read_int32(in, s);
  for (int32_t& p : frame.position) io::read_int32(in, p);
  if (version >= 1)
    for (int32_t& r : frame.source_rect) io::read_int32(in, r);
  else
    std::fill(frame.source_rect, frame.source_rect + 4, 0);
}

// Version 2 and up store full frames. Earlier ones store only names, each turned into a frame by
// add_frame. Version 0 has no wrap flags, and both then count as true.
void read_map(io::IStream& in, Map& map) {
  int32_t version = 0;
  io::read_int32(in, version);
  std::string name;
  in.read_string(name);
  map.set_name(name);
  if (version >= 2) {
    int32_t count = 0;
    // A frame holds at least its version, name length and the three rectangles.
    if (read_count(in, 40, count)) {
      map.clear_frames();
      for (int32_t i = 0; i < count && !in.failed(); ++i) {
        MapFrame frame;
        read_map_frame(in, frame);
        if (!in.failed()) map.frames().push_back(frame);
      }
    }
  } else {
    std::vector<std::string> names;
    read_names(in, names);
    for (const std::string& n : names) map.add_frame(n);
  }
  bool wrap_u = true, wrap_v = true;
  if (version >= 1) {
    io::read_bool(in, wrap_u);
    io::read_bool(in, wrap_v);
  }
  map.set_wrap(wrap_u, wrap_v);
  map.g::ControlledObj::read(in);
}

// Up to version 5 a material carries one texture inline, and its name, frame names and texture
// controllers all end up on map1. From version 6 it carries two complete map records instead, at
// the end.
void read_material(io::IStream& in, Material& material) {
  int32_t version = 0;
  io::read_int32(in, version);
  if (version <= 5) {
    std::string name;
    in.read_string(name);
    material.map1().set_name(name);
  }
  float alpha = 0;
  io::read_int32(in, alpha);
  material.set_alpha(alpha);
  int32_t draw_mode = 0;
  if (version >= 1) io::read_int32(in, draw_mode);
  // Records up to version 2 may carry only modes 0 to 2, and any other value becomes 0; later
  // versions are taken as they stand.
  if (version <= 2 && (draw_mode < 0 || draw_mode > 2)) draw_mode = 0;
  material.set_draw_mode(draw_mode);
  if (version >= 2 && version <= 5) {
    std::vector<std::string> names;
    read_names(in, names);
    material.map1().clear_frames();
    for (const std::string& n : names) material.map1().add_frame(n);
  }
  material.g::ControlledObj::read(in);
  if (version >= 4) {
    int32_t ignored = 0, r = 0, g = 0, b = 0;
    io::read_int32(in, ignored);
    io::read_int32(in, r);
    io::read_int32(in, g);
    io::read_int32(in, b);
    // The record's colour has no alpha of its own (the first of the four numbers is ignored), so
    // the present alpha is passed back in.
    material.set_diffuse_color(Nimb::Color(r, g, b, material.diffuse_color().alpha));
  } else {
    material.set_diffuse_color(Nimb::Color(255, 255, 255, 255));
  }
  bool two_sided = true;
  if (version >= 5) io::read_bool(in, two_sided);
  material.set_two_sided(two_sided);
  if (version <= 5) {
    // This must follow ControlledObj::read above, which brings in the controllers to be moved.
    move_texture_controllers(material);
    return;
  }
  read_map(in, material.map1());
  read_map(in, material.map2());
}

void read_object(io::IStream& in, Object& object) {
  // Starting from a fresh object keeps anything of an earlier read from surviving where an old
  // record has no such field, and gives the appending readers empty lists.
  object = Object();
  int32_t version = 0;
  io::read_int32(in, version);
  read_mesh(in, object.mesh());
  read_mesh_morph(in, object.morph());
  read_material(in, object.material());
  object.transformation().read(in);
  if (version >= 1) {
    object.discrete_transformation().read(in);
    bool uses = false;
    io::read_bool(in, uses);
    object.set_uses_discrete_transformation(uses);
  }
  if (in.failed()) return;
  // These versions hold a single visibility controller in this place. Version 6 drops it and
  // stores a visibility value and the object's own controlled part at the end.
  if (version >= 2 && version <= 5) {
    RefsPtr<g::Controller> visibility;
    io::read_refs_ptr(in, visibility);
    if (visibility) object.add_controller(visibility);
  }
  if (version >= 3) {
    int32_t bias = 0;
    std::string node;
    io::read_int32(in, bias);
    in.read_string(node);
    object.set_sort_bias(bias);
    object.set_sort_node(node);
  }
  if (version >= 4) {
    std::string name;
    in.read_string(name);
    object.set_name(name);
  }
  if (version >= 5) {
    int32_t kind = Object::nothing;
    io::read_int32(in, kind);
    object.set_kind(kind);
  } else {
    // Before version 5 the kind is inferred from the data: a mesh with indices wins, then a morph
    // with indices, otherwise nothing.
    object.set_kind(!object.mesh().indices().empty()    ? Object::static_mesh
                    : !object.morph().indices().empty() ? Object::morph_mesh
                                                        : Object::nothing);
  }
  if (version >= 6) {
    float visibility = 1.0f;
    io::read_int32(in, visibility);
    object.set_visibility(visibility);
    object.g::ControlledObj::read(in);
  }
}

// ---- writers ----

void write_vertices(io::OStream& out, const std::vector<Vertex>& vertices) {
  io::write_int32(out, static_cast<int32_t>(vertices.size()));
  for (const Vertex& v : vertices) {
    // Fills the word that read_vertex skips, which keeps the record at 28 bytes.
    io::write_int32(out, static_cast<int32_t>(0));
    for (float f : {v.x, v.y, v.z, v.u, v.v}) io::write_int32(out, f);
    io::write_int32(out, v.colour);
  }
}

namespace {

// Matches read_indices with as_int32 false, so the enclosing record must state a version that
// selects it: 2 for a mesh, 3 for a morph.
void write_indices(io::OStream& out, const std::vector<uint16_t>& indices) {
  io::write_int32(out, static_cast<int32_t>(indices.size()));
  for (uint16_t i : indices) io::write_uint16(out, i);
}

void write_map_frame(io::OStream& out, const MapFrame& frame) {
  // Version 1 makes read_map_frame expect the source rectangle written last.
  io::write_int32(out, static_cast<int32_t>(1));
  io::write_string(out, frame.name);
  for (float f : frame.texture_rect) io::write_int32(out, f);
  for (int32_t s : frame.size) io::write_int32(out, s);
  for (int32_t p : frame.position) io::write_int32(out, p);
  for (int32_t r : frame.source_rect) io::write_int32(out, r);
}

}  // namespace

void write_mesh(io::OStream& out, const Mesh& mesh) {
  io::write_int32(out, static_cast<int32_t>(2));
  write_indices(out, mesh.indices());
  write_vertices(out, mesh.vertices());
  write_vector3(out, mesh.centre());
}

void write_mesh_morph(io::OStream& out, const MeshMorph& morph) {
  io::write_int32(out, static_cast<int32_t>(3));
  io::write_int32(out, static_cast<int32_t>(morph.targets().size()));
  for (const std::vector<Vertex>& target : morph.targets()) write_vertices(out, target);
  morph.interpolator().write(out);
  write_indices(out, morph.indices());
  io::write_int32(out, static_cast<int32_t>(morph.centres().size()));
  for (const Vector3F& c : morph.centres()) write_vector3(out, c);
  morph.g::ControlledObj::write(out);
}

void write_fog(io::OStream& out, const Fog& fog) {
  io::write_int32(out, static_cast<int32_t>(0));
  fog.g::ControlledObj::write(out);
  io::write_bool(out, fog.enabled());
  io::write_int32(out, fog.density());
  const Nimb::Color& c = fog.color();
  // The reverse of the unpacking in read_fog. Each channel is masked to its byte so that it cannot
  // spill into its neighbour; 256 would be stored as 0.
  io::write_int32(out, (static_cast<uint32_t>(c.alpha & 0xFF) << 24) | (static_cast<uint32_t>(c.red & 0xFF) << 16) |
                           (static_cast<uint32_t>(c.green & 0xFF) << 8) | static_cast<uint32_t>(c.blue & 0xFF));
}

void write_map(io::OStream& out, const Map& map) {
  io::write_int32(out, static_cast<int32_t>(2));
  io::write_string(out, map.name());
  io::write_int32(out, static_cast<int32_t>(map.frames().size()));
  for (const MapFrame& f : map.frames()) write_map_frame(out, f);
  io::write_bool(out, map.wrap_u());
  io::write_bool(out, map.wrap_v());
  map.g::ControlledObj::write(out);
}

void write_material(io::OStream& out, const Material& material) {
  // Version 6 tells the reader to expect no inline texture name or frame list, since both maps
  // follow whole.
  io::write_int32(out, static_cast<int32_t>(6));
  io::write_int32(out, material.alpha());
  io::write_int32(out, material.draw_mode());
  material.g::ControlledObj::write(out);
  const Nimb::Color& c = material.diffuse_color();
  // The leading 0 stands in the position read_material ignores; the diffuse alpha is not written
  // here.
  for (int32_t v : {0, c.red, c.green, c.blue}) io::write_int32(out, v);
  io::write_bool(out, material.two_sided());
  write_map(out, material.map1());
  write_map(out, material.map2());
}

void write_object(io::OStream& out, const Object& object) {
  // Version 6 makes read_object take each optional field below, in this same order, and use the
  // stored kind instead of inferring it.
  io::write_int32(out, static_cast<int32_t>(6));
  write_mesh(out, object.mesh());
  write_mesh_morph(out, object.morph());
  write_material(out, object.material());
  object.transformation().write(out);
  object.discrete_transformation().write(out);
  io::write_bool(out, object.uses_discrete_transformation());
  io::write_int32(out, object.sort_bias());
  io::write_string(out, object.sort_node());
  io::write_string(out, object.name());
  io::write_int32(out, object.kind());
  io::write_int32(out, object.visibility());
  object.g::ControlledObj::write(out);
}

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
