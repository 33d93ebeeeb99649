/*
 * Keeps the points with the size of their source picture, changes them in place and stores them in
 * the object streams. Loading gathers the non-zero pixels row by row and sorts them when their
 * values differ. Moving and mirroring work in 64-bit integers and are held to the int range;
 * turning and scaling go through float and are rounded back. The picture size serves mirroring, so
 * adding or clearing points leaves it alone.
 */
#include "core/lumora/paths/PositionsPath.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <list>

#include "core/Exception.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/screens/ScreenCapture.h"
#include "engine/gfx/MemoryImage.h"

namespace zorel {
namespace lumora {
namespace {

// Points read from a file may lie anywhere in the int range; results that leave it are held
// at its ends rather than wrapping.
int saturate(int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

int round_half_up(float value) {
  // The cast truncates toward zero, so 2.5 gives 3 but -2.7 becomes -2.2 and gives -2.
  const float v = value + 0.5f;
  // Only NaN differs from itself. NaN and values outside the int range are sorted out first
  // because casting them is undefined; 2147483648 is the limit since float cannot hold 2147483647
  // exactly.
  if (!(v == v)) return 0;
  if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// The image's pixels as 32-bit ARGB values. A memory image gives its own values, so that a
// pixel of alpha 0 with some colour is kept as painted; any other image is drawn into a
// cleared copy first.
std::vector<uint32_t> pixels_of(Nimb::Image* image) {
  const int w = image->GetWidth(), h = image->GetHeight();
  std::vector<uint32_t> pixels;
  if (w <= 0 || h <= 0) return pixels;
  // Widened before multiplying, so a large picture does not overflow int.
  const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (auto* memory = dynamic_cast<Nimb::MemoryImage*>(image)) {
    const uint32_t* bits = memory->GetBits();
    // A memory image without bits falls through to the drawn copy.
    if (bits != nullptr) return std::vector<uint32_t>(bits, bits + count);
  }
  const std::unique_ptr<Nimb::MemoryImage> copy = draw_on_transparent(image);
  const uint32_t* bits = copy->GetBits();
  if (bits != nullptr) pixels.assign(bits, bits + count);
  return pixels;
}

}  // namespace

struct PositionsPath::Impl {
  std::vector<math::Point2I> points;
  int width = 0;
  int height = 0;
};

PositionsPath::PositionsPath() : impl_(new Impl) {}
PositionsPath::PositionsPath(Nimb::Image* image) : PositionsPath() { load(image); }
PositionsPath::PositionsPath(Nimb::Image* image, const Order& order) : PositionsPath() { load(image, order); }
// A deep copy: the two paths share nothing afterwards.
PositionsPath::PositionsPath(const PositionsPath& other) : impl_(new Impl(*other.impl_)) {}
PositionsPath& PositionsPath::operator=(const PositionsPath& other) {
  if (this != &other) *impl_ = *other.impl_;
  return *this;
}
PositionsPath::~PositionsPath() = default;

void PositionsPath::load(Nimb::Image* image) { load(image, &PositionsPath::default_order); }

void PositionsPath::load(Nimb::Image* image, const Order& order) {
  impl_->points.clear();
  // Cleared before the null test, so a null image leaves an empty path of size 0 by 0.
  impl_->width = impl_->height = 0;
  if (image == nullptr) return;
  impl_->width = image->GetWidth();
  impl_->height = image->GetHeight();
  const std::vector<uint32_t> pixels = pixels_of(image);
  std::list<PixelPoint> painted;
  bool all_equal = true;
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (pixels[i] == 0) continue;
    // Comparing with the first painted pixel is enough to learn whether all are equal. If they
    // are, the order function is never called and the points stay in scanning order.
    if (!painted.empty() && painted.front().value != pixels[i]) all_equal = false;
    PixelPoint point;
    point.value = pixels[i];
    // Index to column and row: in a picture 10 wide, pixel 23 lies at (3, 2). The width cannot be
    // 0 here, as pixels would then be empty.
    point.position = math::Point2I(static_cast<int>(i % static_cast<size_t>(impl_->width)),
                                   static_cast<int>(i / static_cast<size_t>(impl_->width)));
    painted.push_back(point);
  }
  impl_->points.reserve(painted.size());
  // std::list::sort is stable: points of one colour keep their scanning order.
  if (!all_equal) painted.sort(order);
  for (const PixelPoint& point : painted) impl_->points.push_back(point.position);
}

void PositionsPath::add(const math::Point2I& point) { impl_->points.push_back(point); }

void PositionsPath::append(const math::Point2I* points, int count) {
  if (points == nullptr || count <= 0) return;
  // The source must not lie in this path's own points, which the insertion may move.
  impl_->points.insert(impl_->points.end(), points, points + count);
}

// Shifts all existing points, so its cost grows with the path.
void PositionsPath::push_front(const math::Point2I& point) { impl_->points.insert(impl_->points.begin(), point); }
// Width and height stay, so points added later still mirror about the same picture.
void PositionsPath::clear() { impl_->points.clear(); }
int PositionsPath::size() const { return static_cast<int>(impl_->points.size()); }
bool PositionsPath::empty() const { return impl_->points.empty(); }

// The reference holds until points are added or removed, as the storage may then move.
math::Point2I& PositionsPath::position(int index) {
  if (index < 0 || index >= size()) {
    throw_runtime_error(SourceLocation(__FILE__, 250, "zorel::lumora::PositionsPath::position"),
                        "Attempt to take non-existent positions-path's position");
  }
  return impl_->points[static_cast<size_t>(index)];
}

const math::Point2I& PositionsPath::position(int index) const {
  // Shares the checked lookup; the cast is harmless because nothing is written.
  return const_cast<PositionsPath*>(this)->position(index);
}

void PositionsPath::translate(const math::Point2I& offset) {
  for (math::Point2I& p : impl_->points) {
    p = math::Point2I(saturate(int64_t{p.x()} + offset.x()), saturate(int64_t{p.y()} + offset.y()));
  }
}

// The angle is in radians, and a positive one turns the x axis toward the y axis: a quarter turn
// about (10, 10) takes (15, 10) to (10, 15). Results are stored as whole numbers, so repeated
// small turns add up rounding errors.
void PositionsPath::rotate(float angle, const math::Point2I& centre) {
  const float c = std::cos(angle), s = std::sin(angle);
  const float cx = static_cast<float>(centre.x()), cy = static_cast<float>(centre.y());
  for (math::Point2I& p : impl_->points) {
    const float x = static_cast<float>(p.x()) - cx, y = static_cast<float>(p.y()) - cy;
    p = math::Point2I(round_half_up(cx + (c * x - s * y)), round_half_up(cy + (c * y + s * x)));
  }
}

// The centre stays put and distances from it are multiplied: about 10, a factor of 2 takes 13 to
// 16 and 0.5 takes it to 12 (11.5 rounded).
void PositionsPath::scale(float sx, float sy, const math::Point2I& centre) {
  const float cx = static_cast<float>(centre.x()), cy = static_cast<float>(centre.y());
  for (math::Point2I& p : impl_->points) {
    p = math::Point2I(round_half_up(cx + (static_cast<float>(p.x()) - cx) * sx),
                      round_half_up(cy + (static_cast<float>(p.y()) - cy) * sy));
  }
}

void PositionsPath::mirror_horizontally() {
  // In a picture 100 wide, x = 0 and x = 99 change places. With width 0, as for a path built by
  // hand, 5 becomes -6.
  for (math::Point2I& p : impl_->points) p.set_x(saturate(int64_t{impl_->width} - p.x() - 1));
}

void PositionsPath::mirror_vertically() {
  for (math::Point2I& p : impl_->points) p.set_y(saturate(int64_t{impl_->height} - p.y() - 1));
}

bool PositionsPath::is_inside(const math::Point2I& position, const math::Point2I& size) const {
  for (const math::Point2I& p : impl_->points) {
    // Position 10 and size 5 admit 10 to 15, both included. The sum is widened so that a far-off
    // rectangle cannot overflow.
    if (p.x() < position.x() || int64_t{p.x()} > int64_t{position.x()} + size.x()) return false;
    if (p.y() < position.y() || int64_t{p.y()} > int64_t{position.y()} + size.y()) return false;
  }
  return true;
}

int PositionsPath::width() const { return impl_->width; }
int PositionsPath::height() const { return impl_->height; }
void PositionsPath::set_image_size(int width, int height) {
  impl_->width = width;
  impl_->height = height;
}

bool PositionsPath::read(io::IStream& in) {
  impl_->points.clear();
  impl_->width = impl_->height = 0;
  int32_t version = 0, width = 0, height = 0, count = 0;
  read_int32(in, version);
  read_int32(in, width);
  read_int32(in, height);
  read_int32(in, count);
  if (count == -2) read_int32(in, count);
  // Tested before the count is used, since a short stream may have left the header words
  // incomplete.
  if (!in.good()) return false;
  // The count must fit in what follows, so a damaged count cannot ask for memory the data
  // does not back (a buffer that cannot tell what is left is read point by point).
  const int64_t left = in.bytes_left();
  // A point takes 8 bytes, two 32-bit words: with 80 bytes left, a count of 11 is refused. A
  // negative left means the remainder is unknown.
  if (count < 0 || (left >= 0 && count > left / 8)) return false;
  // Gathered apart and moved in at the end, so a stream that fails midway leaves the path empty,
  // not half filled.
  std::vector<math::Point2I> points;
  if (left >= 0) points.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    int32_t xy[2] = {0, 0};
    in.read_pod8(xy);
    if (!in.good()) return false;
    points.emplace_back(xy[0], xy[1]);
  }
  impl_->points = std::move(points);
  impl_->width = width;
  impl_->height = height;
  return true;
}

// Writes the words in the order read expects, with 0 as the version and the count given directly,
// without the -2 marker.
void PositionsPath::write(io::OStream& out) const {
  write_int32(out, static_cast<int32_t>(0));
  write_int32(out, static_cast<int32_t>(impl_->width));
  write_int32(out, static_cast<int32_t>(impl_->height));
  write_int32(out, static_cast<int32_t>(impl_->points.size()));
  for (const math::Point2I& p : impl_->points) {
    write_int32(out, static_cast<int32_t>(p.x()));
    write_int32(out, static_cast<int32_t>(p.y()));
  }
}

io::IStream& operator>>(io::IStream& in, PositionsPath& path) {
  // The result is dropped here; a caller who must tell a refused record from an empty path calls
  // read itself.
  path.read(in);
  return in;
}

io::OStream& operator<<(io::OStream& out, const PositionsPath& path) {
  path.write(out);
  return out;
}

}  // namespace lumora
}  // namespace zorel
