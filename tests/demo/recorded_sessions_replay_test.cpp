// The recorded sessions (RecordedSessions.h) replayed drawing in software: as recorded, drawn
// seldom, and one after another in one process. Their replays through the 3-D device are in gl/.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/demo/RecordedSessions.h"

namespace {

using recorded::expect_the_recorded_end;
using recorded::kSessions;

class RecordedSession : public ::testing::TestWithParam<int> {};

TEST_P(RecordedSession, ComesToTheRecordedEndAndPicture) {
  expect_the_recorded_end(kSessions[GetParam()], demo::Drawing::software, 100);
}

INSTANTIATE_TEST_SUITE_P(Sessions, RecordedSession, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kSessions[info.param].name) + "_software";
                         });

// Each session drawn five times less often (500 updates between drawn frames; the pests'
// day parted from its recording so before self-timed particles had their own generator): the
// game's state follows the updates alone, so it comes to the same end.
class RecordedSessionDrawnSeldom : public ::testing::TestWithParam<int> {};

TEST_P(RecordedSessionDrawnSeldom, ComesToTheRecordedEndAndPicture) {
  expect_the_recorded_end(kSessions[GetParam()], demo::Drawing::software, 500);
}

INSTANTIATE_TEST_SUITE_P(Sessions, RecordedSessionDrawnSeldom, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(kSessions[info.param].name); });

// Two sessions replayed one after the other in one process, each after the other (a, b, a):
// nothing a run leaves behind (the folders of its home, the saves written there, caches, the
// generator) may reach a later one, so each comes to its own end and picture. The third run
// shows a first run's folder kept for the process: the second run saved there, and the third
// would find that gardener.
class RecordedSessionsInOneProcess : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(RecordedSessionsInOneProcess, EachComesToItsOwnEnd) {
  const int a = GetParam().first, b = GetParam().second;
  for (int session : {a, b, a}) {
    SCOPED_TRACE(kSessions[session].name);
    expect_the_recorded_end(kSessions[session], demo::Drawing::software, 100);
  }
}

INSTANTIATE_TEST_SUITE_P(Sessions, RecordedSessionsInOneProcess,
                         ::testing::Values(std::make_pair(0, 1), std::make_pair(1, 0)),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                           return std::string(kSessions[info.param.first].name) + "_and_" +
                                  kSessions[info.param.second].name;
                         });

}  // namespace
