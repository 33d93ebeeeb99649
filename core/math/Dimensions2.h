/*
 * Holds a width and a height as given, with no range check, so zero and negative sizes pass
 * through.
 */
#pragma once
// A size: width and height.

namespace zorel {
namespace math {

template <typename T>
class Dimensions2 {
 public:
  // Dimensions2I{} gives zeros, while a plain "Dimensions2I d;" must have both components set
  // before they are read.
  Dimensions2() = default;  // components left unset
  Dimensions2(T width, T height) : width_(width), height_(height) {}

  T width() const { return width_; }
  T height() const { return height_; }
  void set_width(T width) { width_ = width; }
  void set_height(T height) { height_ = height; }

  bool operator==(const Dimensions2& other) const { return width_ == other.width_ && height_ == other.height_; }
  bool operator!=(const Dimensions2& other) const { return !(*this == other); }

 private:
  T width_;
  T height_;
};

using Dimensions2I = Dimensions2<int>;

}  // namespace math
}  // namespace zorel
