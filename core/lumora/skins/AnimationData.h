#pragma once
// Where each frame of a sprite animation lies in its image: a regular grid of equal cells,
// or an optimised table read from the image's "_anim.dat" companion, in which every frame
// has its own source rectangle and its own offset inside a common frame box.
#include <string>
#include <vector>

#include "core/math/Dimensions2.h"
#include "core/math/Point2.h"
#include "core/math/Rectangle2.h"

namespace Nimb {
class Image;
}

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io

namespace lumora {

class AnimationData {
 public:
  struct Frame {
    math::Point2I offset{0, 0};            // of the rectangle's corner inside the frame box
    math::Rectangle2<int> rect{0, 0, 0, 0};  // source in the image, right and bottom outside
  };

  virtual ~AnimationData() = default;
  virtual int frame_count() const = 0;
  virtual const math::Dimensions2I& frame_size() const = 0;
  // An index past the end gives one shared all-zero record.
  virtual const Frame& frame(unsigned index) const = 0;

 protected:
  static const Frame& empty_frame_();
};

// Frame k lies in column k / rows, row k % rows, at offset (0, 0).
class AnimationRegularData : public AnimationData {
 public:
  // The image's size and its column and row counts.
  explicit AnimationRegularData(const Nimb::Image* image);
  // A grid without columns or rows gives no frames (the cell size would divide by zero).
  AnimationRegularData(int width, int height, int columns, int rows);

  int frame_count() const override { return static_cast<int>(frames_.size()); }
  const math::Dimensions2I& frame_size() const override { return frame_size_; }
  const Frame& frame(unsigned index) const override;

 private:
  void build_(int width, int height, int columns, int rows);

  std::vector<Frame> frames_;
  math::Dimensions2I frame_size_{0, 0};
};

class AnimationOptimizedData : public AnimationData {
 public:
  // False when the file does not exist, cannot be opened, or does not hold a whole table
  // (the object is then left empty with a zero frame size, for the caller to drop).
  bool load(const std::string& path);
  // Writes the table as "_anim.dat"; false when it could not be written whole.
  bool save(const std::string& path) const;

  void set_frame_size(int width, int height) { frame_size_ = math::Dimensions2I(width, height); }
  void add_frame(const Frame& frame) { frames_.push_back(frame); }

  int frame_count() const override { return static_cast<int>(frames_.size()); }
  const math::Dimensions2I& frame_size() const override { return frame_size_; }
  const Frame& frame(unsigned index) const override;

  // Reads the table after the stream header; false when the stream ran short or a count
  // cannot fit in what is left of the input (nothing is then kept).
  bool read(io::IStream& in, long long bytes_left);

 private:
  std::vector<Frame> frames_;
  math::Dimensions2I frame_size_{0, 0};
};

// One frame record: a reserved byte, the rectangle (left, top, right, bottom), the offset.
io::IStream& operator>>(io::IStream& in, AnimationData::Frame& frame);
io::OStream& operator<<(io::OStream& out, const AnimationData::Frame& frame);

}  // namespace lumora
}  // namespace zorel
