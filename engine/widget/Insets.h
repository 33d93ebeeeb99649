#pragma once

namespace Nimb {

// Margins inside a rectangle.
struct Insets {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  Insets() = default;
  Insets(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
};

}  // namespace Nimb
