// The pointer's place: asked for and set only while video runs; before, nothing is written.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/Cursor.h"

TEST(CursorPosition, WithoutVideoNothingIsReadOrMoved) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "video runs already";
  int x = -7, y = -9;
  EXPECT_FALSE(platform::GetCursorPos(x, y));
  EXPECT_EQ(x, -7);
  EXPECT_EQ(y, -9);
  EXPECT_FALSE(platform::SetCursorPos(10, 20));
}

TEST(CursorPosition, WithVideoThePlaceIsRead) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
  int x = -7, y = -9;
  EXPECT_TRUE(platform::GetCursorPos(x, y));
  EXPECT_GE(x, 0);
  EXPECT_GE(y, 0);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
