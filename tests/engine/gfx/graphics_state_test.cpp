/*
 * Checks both comparison operators of GraphicsState, first on a plain copy and then on copies with
 * one field changed. The changes are a table of named functions, and the name is printed when a
 * comparison misses its field.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gfx/GraphicsState.h"

namespace Nimb {
namespace {

// Each change of one field, however small, makes a state draw otherwise than its copy.
TEST(GraphicsState, EqualsItsCopyAndDiffersByAnyOneField) {
  const GraphicsState base;
  EXPECT_TRUE(base == GraphicsState(base));
  EXPECT_FALSE(base != GraphicsState(base));

  // Each entry has to move its field off the value a default state holds; writing the default
  // would leave the two states equal and fail the test.
  const std::vector<std::pair<std::string, std::function<void(GraphicsState&)>>> changes = {
      {"translation", [](GraphicsState& s) { s.mTransX = 0.5f; }},
      {"clip", [](GraphicsState& s) { s.mClipRect.width += 1; }},
      {"clip limit", [](GraphicsState& s) { s.mClipLimit.height -= 1; }},
      {"colour", [](GraphicsState& s) { s.mColor = Color(1, 2, 3, 4); }},
      {"draw mode", [](GraphicsState& s) { s.mDrawMode = 1; }},
      {"linear blend", [](GraphicsState& s) { s.mLinearBlend = false; }},
      {"destination blend", [](GraphicsState& s) { s.mDestBlend = 2; }},
      {"second texture's wrap", [](GraphicsState& s) { s.mTexture1WrapV = false; }},
      {"last entry of the world matrix", [](GraphicsState& s) { s.mWorldMatrix.m[15] = 2; }},
      {"first entry of the second texture's matrix", [](GraphicsState& s) { s.mTexture1Matrix.m[0] = 2; }},
  };
  for (const auto& change : changes) {
    // A new copy for each change: if changes piled up, a field the comparison leaves out would be
    // hidden by one changed earlier.
    GraphicsState other = base;
    change.second(other);
    EXPECT_FALSE(base == other) << change.first;
    EXPECT_TRUE(base != other) << change.first;
  }
}

}  // namespace
}  // namespace Nimb
