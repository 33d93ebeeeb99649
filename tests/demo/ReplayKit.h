#pragma once
// What every replay test does: a fresh home for the run, the recorded session replayed
// fast-forwarded through the real program, and its last picture held against a reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/base/Random15.h"
#include "engine/res/ImageLib.h"
#include "tests/play/FreshHome.h"
#include "tools/demo/FarmDayDemo.h"

namespace replaykit {

namespace fs = std::filesystem;

using FreshHome = playtest::FreshHome;

// No value of the game's shared random sequence may be drawn in a draw pass: the sequence
// would then move with how often frames are drawn, and a replay drawn more or less often
// than its recording would part from it.
inline demo::FarmDayEnd replay(const std::string& demo_file, const demo::DemoStart& start, demo::Drawing drawing,
                               int updates_per_frame = 100) {
  FreshHome home;
  demo::FarmDayHost host(demo::Pace::fast_forward, start, drawing, updates_per_frame);
  const uint64_t drawn_before = Nimb::Rand15DrawsWhileDisallowed();
  const int status = zorel::green_vale::game_main(
      "greenvale -changedir=" + std::string(GV_SOURCE_DIR) + "/data -play -demofile=" + demo_file, host.hooks());
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Nimb::Rand15DrawsWhileDisallowed() - drawn_before, 0u) << "shared random values drawn while drawing";
  return host.end();
}

// Pixels of the replay's last picture with a colour channel more than `tolerance` from the
// reference; -1 when there is no reference of that size. A differing picture is written
// beside the temporary files and named in the failure.
inline int differing_pixels(const demo::FarmDayEnd& end, const std::string& reference_png, int tolerance) {
  std::unique_ptr<Nimb::ImageLib::Image> reference(Nimb::ImageLib::GetImage(reference_png, false));
  int differing = -1;
  if (reference != nullptr && reference->mWidth == end.width && reference->mHeight == end.height) {
    differing = 0;
    auto channel = [](uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFFu); };
    for (size_t i = 0; i < end.picture.size(); ++i)
      for (int shift : {0, 8, 16})
        if (std::abs(channel(end.picture[i], shift) - channel(reference->mBits[i], shift)) > tolerance) {
          ++differing;
          break;
        }
  }
  if (differing != 0) {
    Nimb::ImageLib::Image got(end.width, end.height);
    std::copy(end.picture.begin(), end.picture.end(), got.GetBits());
    const std::string path = fs::temp_directory_path().string() + "/" + fs::path(reference_png).stem().string() + "_got.png";
    Nimb::ImageLib::WritePNGImage(path, &got);
    ADD_FAILURE() << "the last picture differs from " << reference_png << " (" << differing
                  << " pixels; -1: no reference of that size); the replay's picture is " << path;
  }
  return differing;
}

// The replay's last picture against the session's reference: in software the widgets drawn
// once more, against "<stem>_end.png", exactly; through the 3-D device the frame read back from
// it, against "<stem>_end_3d.png" (made through the same read-back), within 2 levels a channel
// for another driver's rounding. The two paths differ by more than that: blending rounds by
// one or two levels over the whole picture, rotated images (the day clock's hand) are filtered
// otherwise, and the 3-D frame holds the mouse cursor.
inline void expect_the_last_picture(const demo::FarmDayEnd& end, const std::string& stem) {
  if (end.three_d) {
    EXPECT_TRUE(end.read_back) << "the 3-D device's frame could not be read back";
    EXPECT_EQ(differing_pixels(end, stem + "_end_3d.png", 2), 0);
  } else {
    EXPECT_EQ(differing_pixels(end, stem + "_end.png", 0), 0);
  }
}

}  // namespace replaykit
