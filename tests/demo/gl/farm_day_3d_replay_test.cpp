// The recorded farm day (RecordedFarmDay.h) replayed through the 3-D device: it comes to the
// recorded end, and its last frame read back from the device to the 3-D reference picture.
#include <gtest/gtest.h>

#include "tests/demo/RecordedFarmDay.h"

namespace {

TEST(FarmDayReplay, ThroughThe3DDeviceTheDayComesToTheSameEndAndPicture) {
  farm_day::expect_the_recorded_end(demo::Drawing::three_d);
}

}  // namespace
