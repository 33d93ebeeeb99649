#pragma once
// Readers (and, for the file writer, writers) of the scene records of ".a3d" streams. Every
// count is checked against the bytes left before anything is reserved, and every index against
// the vertices it points into: a record that breaks either fails the stream as damaged.
#include <cstdint>
#include <vector>

#include "core/animation/SceneTargets.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"

namespace zorel {
namespace lumora {
namespace a3d {

// An int32 count (-2 announces that the real count follows). False when the stream failed,
// or when the count is negative or more than the bytes left hold at min_element_size each,
// which fails the stream as damaged.
bool read_count(io::IStream& in, int64_t min_element_size, int32_t& count);

void read_vertex(io::IStream& in, Vertex& vertex);
void read_vertices(io::IStream& in, std::vector<Vertex>& vertices);
// Version 2 and later: uint16 each; older: int32 each, keeping the low 16 bits.
void read_indices(io::IStream& in, std::vector<uint16_t>& indices, bool as_int32);
void read_mesh(io::IStream& in, Mesh& mesh);
void read_mesh_morph(io::IStream& in, MeshMorph& morph);
void read_fog(io::IStream& in, Fog& fog);
void read_map_frame(io::IStream& in, MapFrame& frame);
void read_map(io::IStream& in, Map& map);
void read_material(io::IStream& in, Material& material);
void read_object(io::IStream& in, Object& object);

// The newest form of each record, as the readers above read it.
void write_vertices(io::OStream& out, const std::vector<Vertex>& vertices);
void write_mesh(io::OStream& out, const Mesh& mesh);
void write_mesh_morph(io::OStream& out, const MeshMorph& morph);
void write_fog(io::OStream& out, const Fog& fog);
void write_map(io::OStream& out, const Map& map);
void write_material(io::OStream& out, const Material& material);
void write_object(io::OStream& out, const Object& object);

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
