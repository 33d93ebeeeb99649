// The driver's code pages let go: those mapped now leave the process's resident set, those of
// its code that runs again come back one by one (the mappings say "read at random"), and the
// driver goes on drawing right, its compiler included.
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/gl/Device3DFixture.h"
#include "tests/platform/gl/DriverCodeResidency.h"

namespace {

using namespace device3d_test;

using DriverCodePagesTest = DeviceTest;

TEST_F(DriverCodePagesTest, PagesLetGoLeaveTheResidentSetAndTheDriverStillDrawsAndCompiles) {
  // A first program compiled and run: the driver's code and its compiler are mapped in.
  device->Clear(kClearTarget, 0xFF000000, 1, 0);
  Quad(1, 1, 2, 2, 0xFF00FF00);
  ASSERT_EQ(At(ReadTarget(), 1, 1), 0xFF00FF00u);
  const DriverCode made = DriverCodeNow();
  ASSERT_GT(made.mappings, 0) << "the driver's code is mapped";

  const size_t released = ReleaseGLDriverCodePages();
  const DriverCode after = DriverCodeNow();
  EXPECT_EQ(after.mappingsReadAtRandom, after.mappings) << "the code let go is advised as read at random";
  EXPECT_GE(released, made.residentBytes) << "every page resident was in a range let go";
  EXPECT_LT(after.residentBytes, made.residentBytes / 4) << made.residentBytes << " -> " << after.residentBytes;

  // A texture stage is a program the driver has not compiled yet: its compiler runs again from
  // pages faulted back in. Texels by hand: a 2x2 picture, one to a pixel from the top left.
  const std::vector<uint32_t> texels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF};
  std::shared_ptr<Texture3D> t = Texture(2, 2, texels);
  DrawTexelsAlone(t.get(), 2, 2);
  const std::vector<uint32_t> pixels = ReadTarget();
  EXPECT_EQ(At(pixels, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(At(pixels, 1, 0), 0xFF00FF00u);
  EXPECT_EQ(At(pixels, 0, 1), 0xFF0000FFu);
  EXPECT_EQ(At(pixels, 1, 1), 0x80FFFFFFu);
  EXPECT_EQ(At(pixels, 2, 2), 0xFF000000u) << "the clear around the picture";
  const DriverCode again = DriverCodeNow();
  EXPECT_GT(again.residentBytes, after.residentBytes) << "what ran came back";
}

}  // namespace
