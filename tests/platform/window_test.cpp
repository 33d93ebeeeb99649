// Windows, frames and the clipboard on SDL's dummy video driver (no display needed).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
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

// Two procedures that write down what reaches them; the second chains to the first as a
// replacing procedure does.
std::vector<std::string> procLog;
WindowProc chainedTo = nullptr;

intptr_t FirstProc(WindowHandle, uint32_t message, uintptr_t wParam, intptr_t) {
  procLog.push_back("first " + std::to_string(message) + " " + std::to_string(wParam));
  return 7;
}

intptr_t SecondProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  procLog.push_back("second " + std::to_string(message));
  if (message == WM_CLOSE && wParam == 0) return 0;  // refused here, never chained
  return chainedTo(window, message, wParam, lParam) + 1;
}

}  // namespace

TEST_F(DummyVideo, ReplacedProceduresChainToThePreviousOne) {
  procLog.clear();
  WindowHandle w = CreateAppWindow("Procs", 0, 0, 64, 64, WindowOptions());
  ASSERT_NE(w, kNoWindow);
  // Without a procedure the default one answers (Alt+F4 asks to close).
  EXPECT_EQ(GetWindowProc(w), nullptr);
  EXPECT_EQ(DispatchMessage(MessageRecord{w, WM_SYSKEYDOWN, static_cast<uintptr_t>(VK_F4), 0}), 0);
  MessageRecord posted;
  ASSERT_TRUE(PeekMessage(posted));
  EXPECT_EQ(posted.message, WM_CLOSE);

  EXPECT_EQ(SetWindowProc(w, &FirstProc), nullptr);
  chainedTo = SetWindowProc(w, &SecondProc);
  EXPECT_EQ(chainedTo, &FirstProc);
  EXPECT_EQ(GetWindowProc(w), &SecondProc);
  EXPECT_EQ(DispatchMessage(MessageRecord{w, WM_KEYDOWN, 'A', 0}), 8);
  EXPECT_EQ(DispatchMessage(MessageRecord{w, WM_CLOSE, 0, 0}), 0);
  EXPECT_EQ(procLog, (std::vector<std::string>{"second 256", "first 256 65", "second 16"}));

  // Given back, the first procedure alone takes the messages again.
  EXPECT_EQ(SetWindowProc(w, chainedTo), &SecondProc);
  procLog.clear();
  DispatchMessage(MessageRecord{w, WM_CLOSE, 1, 0});
  EXPECT_EQ(procLog, (std::vector<std::string>{"first 16 1"}));

  // A destroyed window keeps no procedure; a missing one takes none.
  DestroyAppWindow(w);
  EXPECT_EQ(GetWindowProc(w), nullptr);
  EXPECT_EQ(SetWindowProc(w, &FirstProc), nullptr);
  EXPECT_EQ(GetWindowProc(w), nullptr);
}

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

// The pointer is read from the events the message pump has taken, a step behind at most,
// never asked of the display; a window that does not exist has no pointer position.
TEST_F(DummyVideo, PointerPositionIsWhatThePumpTook) {
  WindowHandle w = CreateAppWindow("Pointer", 64, 64, 800, 600, WindowOptions());
  ASSERT_NE(w, kNoWindow);
  auto push = [&](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
  SDL_Event enter{};
  enter.type = SDL_WINDOWEVENT;
  enter.window.windowID = w;
  enter.window.event = SDL_WINDOWEVENT_ENTER;
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = w;
  motion.motion.x = 321;
  motion.motion.y = 123;
  push(enter);
  push(motion);
  int x = 0, y = 0;
  bool over = true;
  ASSERT_TRUE(GetPointerPosition(w, x, y, over));
  EXPECT_FALSE(over) << "nothing was pumped yet";
  MessageRecord m;
  while (PeekMessage(m)) {
  }
  ASSERT_TRUE(GetPointerPosition(w, x, y, over));
  EXPECT_EQ(x, 321);
  EXPECT_EQ(y, 123);
  EXPECT_TRUE(over);

  SDL_Event leave = enter;
  leave.window.event = SDL_WINDOWEVENT_LEAVE;
  push(leave);
  while (PeekMessage(m)) {
  }
  ASSERT_TRUE(GetPointerPosition(w, x, y, over));
  EXPECT_EQ(x, 321);
  EXPECT_FALSE(over);

  DestroyAppWindow(w);
  EXPECT_FALSE(GetPointerPosition(w, x, y, over));
}

namespace {

// What the window's surface shows at (x, y), as an opaque 0xFFRRGGBB word.
uint32_t ShownPixel(WindowHandle w, int x, int y) {
  SDL_Surface* surface = SDL_GetWindowSurface(SDL_GetWindowFromID(w));
  const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
  uint32_t pixel = 0;
  std::memcpy(&pixel, row + x * 4, 4);
  return pixel | 0xFF000000u;
}

// Presents a frame of width x (its size / width) pixels of which only the given parts changed.
bool PresentParts(WindowHandle w, const std::vector<uint32_t>& frame, int width, std::vector<ScreenRect> parts) {
  const int height = int(frame.size()) / width;
  return PresentSurfaceFrameParts(w, frame.data(), width, height, width * 4, SurfaceFormat::ARGB8888, parts.data(),
                                  int(parts.size()));
}

}  // namespace

// A frame whose changed part is known sends only that part into the window, which keeps the
// rest of the frame before; a window that never had a whole frame gets the whole one.
TEST_F(DummyVideo, APartOfAFrameReplacesOnlyThatPartOfTheWindow) {
  constexpr int kW = 8, kH = 4;
  WindowHandle w = CreateAppWindow("Part", 0, 0, kW, kH, WindowOptions());
  ASSERT_NE(w, kNoWindow);
  const uint32_t a = 0xFF102030u, b = 0xFFA0B0C0u, c = 0xFF0000FFu;
  std::vector<uint32_t> frame(kW * kH, a);
  auto shown = [&](int x, int y) { return ShownPixel(w, x, y); };
  const int pitchBytes = kW * 4;
  // The first frame goes whole, though only a part is said to have changed.
  ASSERT_TRUE(PresentParts(w, frame, kW, {{0, 0, 1, 1}}));
  ASSERT_EQ(SDL_GetWindowSurface(SDL_GetWindowFromID(w))->format->format, SDL_PIXELFORMAT_RGB888);
  EXPECT_EQ(shown(7, 3), a);

  // All of the next frame is b, but only columns 2..4 of rows 1..2 are said to differ.
  std::fill(frame.begin(), frame.end(), b);
  ASSERT_TRUE(PresentParts(w, frame, kW, {{2, 1, 3, 2}}));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      EXPECT_EQ(shown(x, y), (x >= 2 && x <= 4 && y >= 1 && y <= 2) ? b : a) << x << "," << y;

  // A part reaching past the frame's edges is cut to them; an empty one changes nothing.
  std::fill(frame.begin(), frame.end(), c);
  ASSERT_TRUE(PresentParts(w, frame, kW, {{6, -2, 9, 3}}));
  EXPECT_EQ(shown(6, 0), c);
  EXPECT_EQ(shown(7, 0), c);
  EXPECT_EQ(shown(5, 0), a);
  EXPECT_EQ(shown(7, 1), a);
  ASSERT_TRUE(PresentParts(w, frame, kW, {{3, 3, 0, 1}}));
  EXPECT_EQ(shown(3, 3), a);

  // A whole frame again.
  ASSERT_TRUE(PresentSurfaceFrame(w, frame.data(), kW, kH, pitchBytes, SurfaceFormat::ARGB8888));
  EXPECT_EQ(shown(0, 0), c);
  EXPECT_EQ(shown(3, 2), c);
  DestroyAppWindow(w);
}

// Several changed parts far apart replace exactly their pixels, and nothing between them; a
// frame with no changed part at all changes nothing.
TEST_F(DummyVideo, SeveralPartsOfAFrameReplaceExactlyThosePartsOfTheWindow) {
  constexpr int kW = 12, kH = 6;
  WindowHandle w = CreateAppWindow("Parts", 0, 0, kW, kH, WindowOptions());
  ASSERT_NE(w, kNoWindow);
  const uint32_t a = 0xFF102030u, b = 0xFFA0B0C0u;
  std::vector<uint32_t> frame(kW * kH, a);
  ASSERT_TRUE(PresentSurfaceFrame(w, frame.data(), kW, kH, kW * 4, SurfaceFormat::ARGB8888));

  // Columns 1..2 of rows 1..2, columns 8..10 of rows 3..4 and the bottom-left pixel.
  std::fill(frame.begin(), frame.end(), b);
  ASSERT_TRUE(PresentParts(w, frame, kW, {{1, 1, 2, 2}, {8, 3, 3, 2}, {0, 5, 1, 1}}));
  auto inPart = [](int x, int y) {
    return (x >= 1 && x <= 2 && y >= 1 && y <= 2) || (x >= 8 && x <= 10 && y >= 3 && y <= 4) || (x == 0 && y == 5);
  };
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) EXPECT_EQ(ShownPixel(w, x, y), inPart(x, y) ? b : a) << x << "," << y;

  ASSERT_TRUE(PresentParts(w, frame, kW, {}));
  EXPECT_EQ(ShownPixel(w, 5, 0), a);
  EXPECT_EQ(ShownPixel(w, 11, 5), a);
  DestroyAppWindow(w);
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
