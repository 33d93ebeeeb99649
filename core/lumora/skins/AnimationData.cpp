/*
 * Supplies the source rectangles of animation frames, either computed from an even grid or read
 * from a binary table. Grid data is built once in the constructor. Table data comes through load,
 * which opens the packed or loose file and hands read the stream with its remaining byte count;
 * read accepts the whole table or leaves the object empty. The stream operators define one frame
 * record, and save writes the layout that read takes back.
 */
#include "core/lumora/skins/AnimationData.h"

#include <cstdint>
#include <cstring>

#include "core/animation/PakIFStream.h"
#include "core/io/FileStream.h"
#include "engine/gfx/Image.h"
#include "engine/base/PakInterfaceBase.h"

namespace zorel {
namespace lumora {
namespace {

// One reserved byte, four 4-byte rectangle values and two 4-byte offsets: 1 + 16 + 8 = 25. It must
// change together with both stream operators, since read bounds the frame count by it.
constexpr long long frame_record_size = 25;
constexpr long long frame_size_bytes = 8;

}  // namespace

const AnimationData::Frame& AnimationData::empty_frame_() {
  static Frame empty;
  return empty;
}

io::IStream& operator>>(io::IStream& in, AnimationData::Frame& frame) {
  uint8_t reserved = 0;
  in >> reserved;
  int32_t rect[4] = {0, 0, 0, 0};
  int32_t offset[2] = {0, 0};
  in.read_pod16(rect);
  in.read_pod8(offset);
  frame.rect = math::Rectangle2<int>(rect[0], rect[1], rect[2], rect[3]);
  frame.offset = math::Point2I(offset[0], offset[1]);
  return in;
}

io::OStream& operator<<(io::OStream& out, const AnimationData::Frame& frame) {
  const uint8_t reserved = 0;
  out.write(&reserved, 1);
  write_int32(out, static_cast<int32_t>(frame.rect.left()));
  write_int32(out, static_cast<int32_t>(frame.rect.top()));
  write_int32(out, static_cast<int32_t>(frame.rect.right()));
  write_int32(out, static_cast<int32_t>(frame.rect.bottom()));
  write_int32(out, static_cast<int32_t>(frame.offset.x()));
  write_int32(out, static_cast<int32_t>(frame.offset.y()));
  return out;
}

AnimationRegularData::AnimationRegularData(const Nimb::Image* image) {
  if (image) build_(image->mWidth, image->mHeight, image->mNumCols, image->mNumRows);
}

AnimationRegularData::AnimationRegularData(int width, int height, int columns, int rows) {
  build_(width, height, columns, rows);
}

void AnimationRegularData::build_(int width, int height, int columns, int rows) {
  frames_.clear();
  if (columns <= 0 || rows <= 0) return;
  frame_size_ = math::Dimensions2I(width / columns, height / rows);
  const int w = frame_size_.width(), h = frame_size_.height();
  frames_.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
  // Columns are the outer loop, so frames run down each column first. An image of 100 x 40 with 4
  // columns and 2 rows has cells of 25 x 20, and frame 3 is column 1, row 1: (25, 20, 50, 40).
  // Pixels left over by the division belong to no frame.
  for (int i = 0; i < columns; ++i) {
    for (int j = 0; j < rows; ++j) {
      Frame frame;
      frame.rect = math::Rectangle2<int>(w * i, h * j, w * i + w, h * j + h);
      frames_.push_back(frame);
    }
  }
}

// A negative index converts to a huge unsigned value and so also gets the empty frame.
const AnimationData::Frame& AnimationRegularData::frame(unsigned index) const {
  return index < frames_.size() ? frames_[index] : empty_frame_();
}

const AnimationData::Frame& AnimationOptimizedData::frame(unsigned index) const {
  return index < frames_.size() ? frames_[index] : empty_frame_();
}

bool AnimationOptimizedData::read(io::IStream& in, long long bytes_left) {
  frames_.clear();
  frame_size_ = math::Dimensions2I(0, 0);
  uint8_t reserved = 0;
  in >> reserved;
  int32_t count = 0;
  read_int32(in, count);
  // The reserved byte and the count are used up. Two frames make a table of 63 bytes: 63 - 5 = 58,
  // and (58 - 8) / 25 = 2, so a count of 3 is refused.
  bytes_left -= 5;
  // Here -2 is a marker with the real count after it; save writes the count directly, without the
  // marker.
  if (count == -2) {
    read_int32(in, count);
    bytes_left -= 4;
  }
  // The count must fit in the bytes that follow, so a damaged count cannot ask for memory
  // the file does not back.
  if (!in.good() || count < 0 || count > (bytes_left - frame_size_bytes) / frame_record_size) return false;
  std::vector<Frame> frames(static_cast<size_t>(count));
  for (Frame& frame : frames) in >> frame;
  int32_t size[2] = {0, 0};
  in.read_pod8(size);
  if (!in.good()) return false;
  frames_ = std::move(frames);
  frame_size_ = math::Dimensions2I(size[0], size[1]);
  return true;
}

bool AnimationOptimizedData::load(const std::string& path) {
  if (!Nimb::p_fexists(path.c_str())) return false;
  PakIFStream stream(path);
  if (!stream.is_open() || !stream.good()) return false;
  return read(stream, stream.bytes_left_in_file());
}

bool AnimationOptimizedData::save(const std::string& path) const {
  io::OFStream out(path.c_str());
  if (!out.good()) return false;
  const uint8_t reserved = 0;
  out.write(&reserved, 1);
  write_int32(out, static_cast<int32_t>(frames_.size()));
  for (const Frame& frame : frames_) out << frame;
  write_int32(out, static_cast<int32_t>(frame_size_.width()));
  write_int32(out, static_cast<int32_t>(frame_size_.height()));
  // Closed before the state is tested, so an error reported by closing also makes save fail.
  out.close();
  return out.good();
}

}  // namespace lumora
}  // namespace zorel
