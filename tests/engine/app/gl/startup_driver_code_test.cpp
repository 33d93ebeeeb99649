// The application lets go of the OpenGL driver's code at its quiet moments (ReleaseSpareMemory,
// called at each change of the screen under the modal ones) only outside the program's start-up:
// while the start-up runs, the code its screens' first frames compile with stays resident.
#include <gtest/gtest.h>

#include "../app_fixture.h"
#include "tests/platform/gl/Device3DFixture.h"
#include "tests/platform/gl/DriverCodeResidency.h"

namespace {

using namespace device3d_test;

struct StartupDriverCode : DeviceTest {
  gvtest::TestEnvironment env;
  std::unique_ptr<gvtest::TestApp> app;

  void SetUp() override {
    DeviceTest::SetUp();
    if (IsSkipped()) return;
    app = std::make_unique<gvtest::TestApp>(env.root.path + "/registry");
  }
  // A program compiled and run: the driver's code and its compiler are mapped in.
  DriverCode DrawnOnce(uint32_t colour) {
    device->Clear(kClearTarget, 0xFF000000, 1, 0);
    Quad(1, 1, 2, 2, colour);
    EXPECT_EQ(At(ReadTarget(), 1, 1), colour);
    return DriverCodeNow();
  }
};

TEST_F(StartupDriverCode, TheCodeStaysThroughTheStartUpsScreenChangesAndGoesAtTheFirstAfterIt) {
  const DriverCode made = DrawnOnce(0xFF00FF00);
  ASSERT_GT(made.mappings, 0) << "the driver's code is mapped";
  ASSERT_GT(made.residentBytes, 0u);

  app->SetStartingUp(true);
  app->ReleaseSpareMemory();  // the logo comes
  app->ReleaseSpareMemory();  // the loading bar
  app->ReleaseSpareMemory();  // the main menu
  const DriverCode kept = DriverCodeNow();
  EXPECT_GE(kept.residentBytes, made.residentBytes) << "nothing let go during the start-up";
  EXPECT_EQ(kept.mappingsReadAtRandom, made.mappingsReadAtRandom) << "nor advised otherwise";

  app->SetStartingUp(false);
  app->ReleaseSpareMemory();
  const DriverCode after = DriverCodeNow();
  EXPECT_LT(after.residentBytes, made.residentBytes / 4) << made.residentBytes << " -> " << after.residentBytes;
  EXPECT_EQ(after.mappingsReadAtRandom, after.mappings);
}

// Programs that never speak of a start-up (tools, demonstrations) let go at every quiet moment.
TEST_F(StartupDriverCode, AProgramThatNeverSaysItStartsUpLetsGoAtItsFirstQuietMoment) {
  const DriverCode made = DrawnOnce(0xFFFF0000);
  ASSERT_GT(made.residentBytes, 0u);
  app->ReleaseSpareMemory();
  const DriverCode after = DriverCodeNow();
  EXPECT_LT(after.residentBytes, made.residentBytes / 4) << made.residentBytes << " -> " << after.residentBytes;
}

}  // namespace
