// The recorded farm day (RecordedFarmDay.h) replayed drawing in software; its replay through
// the 3-D device is in gl/.
#include <gtest/gtest.h>

#include "core/Profiler.h"
#include "tests/demo/RecordedFarmDay.h"

namespace {

using farm_day::expect_the_recorded_end;

TEST(FarmDayReplay, TheRecordedDayComesToTheSameEndAndPicture) {
  // The game runs without its logs, as its configuration says by default: it writes no
  // profile report, so its scopes measure nothing from then on.
  zorel::set_profiling(true);
  expect_the_recorded_end(demo::Drawing::software);
  EXPECT_FALSE(zorel::profiling());
  zorel::set_profiling(true);
}

}  // namespace
