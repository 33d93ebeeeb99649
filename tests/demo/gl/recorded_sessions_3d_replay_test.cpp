// The recorded sessions (RecordedSessions.h) replayed through the 3-D device: each comes to its
// recorded end, and its last frame read back from the device to its 3-D reference picture.
#include <gtest/gtest.h>

#include <string>

#include "tests/demo/RecordedSessions.h"

namespace {

using recorded::kSessions;

class RecordedSession : public ::testing::TestWithParam<int> {};

TEST_P(RecordedSession, ComesToTheRecordedEndAndPicture) {
  recorded::expect_the_recorded_end(kSessions[GetParam()], demo::Drawing::three_d, 100);
}

INSTANTIATE_TEST_SUITE_P(Sessions, RecordedSession, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kSessions[info.param].name) + "_3d";
                         });

}  // namespace
