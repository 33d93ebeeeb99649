// File times turned into local calendar fields, in a fixed time zone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/FileTime.h"

namespace {

// 2010-03-03 09:05:00 UTC: 14671 days after 1970-01-01 plus 32700 s is 1267607100 s of Unix
// time; 11644473600 s more from 1601, in 100 ns units.
constexpr uint64_t kMarchThird2010 = 129120807000000000ull;

struct ZoneGuard {
  std::string saved;
  bool had;
  explicit ZoneGuard(const char* zone) {
    const char* old = std::getenv("TZ");
    had = old != nullptr;
    if (had) saved = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneGuard() {
    if (had) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
    tzset();
  }
};

}  // namespace

TEST(FileTimeToLocalFields, GivesTheCalendarFieldsInTheLocalZone) {
  struct Case {
    const char* zone;
    uint64_t time;
    platform::LocalTimeFields want;
  };
  const Case cases[] = {
      {"UTC0", kMarchThird2010, {2010, 3, 3, 9, 5, 0}},
      {"UTC0", kMarchThird2010 + 59 * 10000000ull + 9999999ull, {2010, 3, 3, 9, 5, 59}},
      {"XYZ-2", kMarchThird2010, {2010, 3, 3, 11, 5, 0}},      // two hours east
      {"XYZ+10", kMarchThird2010, {2010, 3, 2, 23, 5, 0}},     // ten hours west: the day before
      {"UTC0", 0, {1601, 1, 1, 0, 0, 0}},                      // the epoch of file times
      {"UTC0", 116444736000000000ull, {1970, 1, 1, 0, 0, 0}},  // the Unix epoch
  };
  for (const Case& c : cases) {
    ZoneGuard zone(c.zone);
    platform::LocalTimeFields got;
    ASSERT_TRUE(platform::FileTimeToLocalFields(c.time, got)) << c.zone << " " << c.time;
    EXPECT_EQ(got.year, c.want.year) << c.time;
    EXPECT_EQ(got.month, c.want.month) << c.time;
    EXPECT_EQ(got.day, c.want.day) << c.time;
    EXPECT_EQ(got.hour, c.want.hour) << c.time;
    EXPECT_EQ(got.minute, c.want.minute) << c.time;
    EXPECT_EQ(got.second, c.want.second) << c.time;
  }
}

TEST(FileTimeToLocalFields, RefusesAValueWithTheTopBitSetAndLeavesTheFields) {
  ZoneGuard zone("UTC0");
  platform::LocalTimeFields fields{7, 7, 7, 7, 7, 7};
  EXPECT_FALSE(platform::FileTimeToLocalFields(0x8000000000000000ull, fields));
  EXPECT_FALSE(platform::FileTimeToLocalFields(~0ull, fields));
  EXPECT_EQ(fields.year, 7);
  EXPECT_EQ(fields.minute, 7);
  // One short of the top bit still converts.
  EXPECT_TRUE(platform::FileTimeToLocalFields(0x7FFFFFFFFFFFFFFFull, fields));
}
