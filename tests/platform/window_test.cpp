// Windows, frames and the clipboard on SDL's dummy video driver (no display needed).
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/Clipboard.h"
#include "platform/Cursor.h"
#include "platform/MessagePump.h"
#include "platform/Window.h"

using namespace platform;

namespace {

class DummyVideo : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(InitVideo());
  }
  void TearDown() override {
    QuitVideo();
    ResetMessageQueue();
  }
};

}  // namespace

TEST_F(DummyVideo, WindowLifecycle) {
  EXPECT_EQ(VideoDriverName(), "dummy");
  EXPECT_FALSE(HasVisibleDisplay());
  WindowHandle w = CreateAppWindow("Green Vale", 64, 64, 800, 600, WindowOptions());
  ASSERT_NE(w, kNoWindow);
  EXPECT_TRUE(WindowExists(w));
  EXPECT_FALSE(IsWindowVisible(w)) << "windowed windows start hidden";
  EXPECT_FALSE(ShowAppWindow(w, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(w));
  int cw = 0, ch = 0;
  ASSERT_TRUE(GetClientSize(w, cw, ch));
  EXPECT_EQ(cw, 800);
  EXPECT_EQ(ch, 600);

  int marker = 0;
  SetWindowUserData(w, &marker);
  EXPECT_EQ(GetWindowUserData(w), &marker);

  std::vector<uint32_t> frame(800 * 600, 0xFF336699u);
  EXPECT_TRUE(PresentFrame(w, frame.data(), 800, 600, 800));
  EXPECT_FALSE(PresentFrame(w, nullptr, 800, 600, 800));

  SetPrimaryWindow(w);
  DestroyAppWindow(w);
  EXPECT_FALSE(WindowExists(w));
  EXPECT_EQ(PrimaryWindow(), kNoWindow);
}

TEST_F(DummyVideo, ClipboardRoundTrip) {
  ASSERT_TRUE(SetClipboardText("Gr\xC3\xBCn \xD0\x96"));
  EXPECT_EQ(GetClipboardText(), "Gr\xC3\xBCn \xD0\x96");
}

TEST_F(DummyVideo, CursorsByNumber) {
  CursorHandle arrow = LoadSystemCursor(IDC_ARROW);
  EXPECT_EQ(LoadSystemCursor(IDC_ARROW), arrow);
  std::vector<uint8_t> andMask(32 * 4, 0xFF), xorMask(32 * 4, 0);
  CursorHandle hand = CreateMaskCursor(11, 4, 32, 32, andMask.data(), xorMask.data());
  SetCursor(hand);
  SetCursor(nullptr);
  DestroyCursor(hand);
}

TEST(Video, NothingWorksBeforeVideoStarts) {
  EXPECT_FALSE(VideoRunning());
  EXPECT_EQ(CreateAppWindow("x", 0, 0, 10, 10, WindowOptions()), kNoWindow);
  EXPECT_FALSE(SetClipboardText("x"));
  EXPECT_EQ(GetClipboardText(), "");
  EXPECT_EQ(LoadSystemCursor(IDC_ARROW), nullptr);
}
