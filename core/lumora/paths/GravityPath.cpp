/*
 * Wraps a positions path and converts sizes, vectors and unsigned counts to the types it takes.
 * Two things are done here rather than there: a picture is first drawn onto a transparent one, and
 * the index is checked so that the error names this class.
 */
#include "core/lumora/paths/GravityPath.h"

#include "core/Exception.h"
#include "core/lumora/screens/ScreenCapture.h"
#include "engine/gfx/MemoryImage.h"

namespace zorel {
namespace lumora {

GravityPath::GravityPath() = default;
GravityPath::GravityPath(Nimb::Image* image) { build_from_image(image); }
// The copy is independent, since the positions path copies its points rather than sharing them.
GravityPath::GravityPath(const GravityPath& other) = default;
GravityPath& GravityPath::operator=(const GravityPath& other) = default;
GravityPath::~GravityPath() = default;

void GravityPath::build_from_image(Nimb::Image* image) {
  if (image == nullptr) return;
  // Given a memory image directly, load would take its raw pixel values, including coloured ones
  // of alpha 0. The drawn copy may die at the end of this statement because load keeps just the
  // points and the size.
  path_.load(draw_on_transparent(image).get());
}

unsigned GravityPath::size() const { return static_cast<unsigned>(path_.size()); }

math::Point2I GravityPath::position(unsigned index) const {
  // Checked while still unsigned: a negative number passed in has become a huge one and is refused
  // too.
  if (index >= size()) {
    throw_runtime_error(SourceLocation(__FILE__, __LINE__, "zorel::lumora::GravityPath::position"),
                        "Attempt to take non-existent positions-path's position");
  }
  return path_.position(static_cast<int>(index));
}

void GravityPath::add(const math::Point2I& point) { path_.add(point); }
void GravityPath::add_front(const math::Point2I& point) { path_.push_front(point); }
void GravityPath::append(const math::Point2I* points, unsigned count) {
  // A null pointer or a count of 0 adds nothing.
  path_.append(points, static_cast<int>(count));
}
void GravityPath::clear() { path_.clear(); }

bool GravityPath::is_inside(const math::Point2I& position, const math::Dimensions2I& size) const {
  return path_.is_inside(position, math::Point2I(size.width(), size.height()));
}

void GravityPath::mirror_horizontally() { path_.mirror_horizontally(); }
void GravityPath::mirror_vertically() { path_.mirror_vertically(); }
void GravityPath::translate(const math::Vector2I& offset) { path_.translate(math::Point2I(offset.x(), offset.y())); }
void GravityPath::rotate(float angle, const math::Point2I& centre) { path_.rotate(angle, centre); }
void GravityPath::scale(float fx, float fy, const math::Point2I& centre) { path_.scale(fx, fy, centre); }

}  // namespace lumora
}  // namespace zorel
