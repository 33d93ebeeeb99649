#include <gtest/gtest.h>

#include "core/lumora/app/WindowFit.h"

using zorel::lumora::fit_window;
using zorel::lumora::WindowRect;
using zorel::lumora::WorkArea;

namespace {

struct FitCase {
  const char* what;
  WorkArea area;
  int outer_w, outer_h, client_w, client_h;
  WindowRect expected;
};

class WindowFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFitTest, FitsAndCentres) {
  const FitCase& c = GetParam();
  WindowRect r = fit_window(c.area, c.outer_w, c.outer_h, c.client_w, c.client_h);
  EXPECT_EQ(r.width, c.expected.width) << c.what;
  EXPECT_EQ(r.height, c.expected.height) << c.what;
  EXPECT_EQ(r.x, c.expected.x) << c.what;
  EXPECT_EQ(r.y, c.expected.y) << c.what;
}

// Borders 16 by 30 around the client area throughout.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowFitTest,
    ::testing::Values(
        // 1000x750 client on an 800-wide work area: (800 - 16) * 750 / 1000 + 30 = 618 high,
        // centred: (1000 - 618) / 2 = 191.
        FitCase{"too wide", {0, 0, 800, 1000}, 1016, 780, 1000, 750, {0, 191, 800, 618}},
        // Exactly as wide as the work area: kept, centred.
        FitCase{"at the width", {0, 0, 1016, 1000}, 1016, 780, 1000, 750, {0, 110, 1016, 780}},
        // One pixel wider: shrunk to (1016 - 16) * 750 / 1000 + 30 = 780 after truncation.
        FitCase{"one past the width", {0, 0, 1015, 1000}, 1016, 780, 1000, 750, {0, 110, 1015, 779}},
        // Too high: h = 600, w = (600 - 30) * 800 / 600 + 16 = 776; x = (1920 - 776) / 2.
        FitCase{"too high", {0, 0, 1920, 600}, 816, 630, 800, 600, {572, 0, 776, 600}},
        // Too wide, and still too high after the width was fitted.
        FitCase{"both", {0, 0, 700, 400}, 816, 630, 800, 600, {95, 0, 509, 400}},
        // A work area that does not start at the origin (a panel on the left and at the top).
        FitCase{"offset area", {64, 32, 1344, 800}, 816, 630, 800, 600, {296, 101, 816, 630}},
        // Narrower than the window by an odd amount: the centring truncates toward zero.
        FitCase{"odd difference", {0, 0, 1025, 769}, 816, 630, 800, 600, {104, 69, 816, 630}}));

TEST(WindowFit, EmptyClientAreaKeepsTheSize) {
  WindowRect r = fit_window(WorkArea{0, 0, 100, 100}, 200, 150, 0, 0);
  EXPECT_EQ(r.width, 200);
  EXPECT_EQ(r.height, 150);
  EXPECT_EQ(r.x, -50);
  EXPECT_EQ(r.y, -25);
}

}  // namespace
