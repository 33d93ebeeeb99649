/*
 * Checks how a picture's link file is named, how its text is parsed into a texture path and a
 * rectangle, and how that path is resolved against the picture's own folder. The three steps are
 * tested apart, on strings alone, so no file is read or written.
 */
#include <gtest/gtest.h>

#include "engine/res/ImageLink.h"

using namespace Nimb;

// Just the last extension is replaced, and a name without one gains ".ilnk".
TEST(ImageLink, LinkFileNames) {
  EXPECT_EQ(GetImageLinkFileName("gfx/items/apple.png"), "gfx/items/apple.ilnk");
  EXPECT_EQ(GetImageLinkFileName("gfx/items/apple"), "gfx/items/apple.ilnk");
  EXPECT_EQ(GetImageLinkFileName("a.b.c"), "a.b.ilnk");
}

TEST(ImageLink, ParsesCrLfLines) {
  ImageLink link;
  ParseImageLink("texture=..\\atlas.png\r\nrect=0,32,64,64\r\n", &link);
  EXPECT_EQ(link.mTexturePath, "..\\atlas.png");
  EXPECT_EQ(link.mX, 0);
  EXPECT_EQ(link.mY, 32);
  EXPECT_EQ(link.mWidth, 64);
  EXPECT_EQ(link.mHeight, 64);
}

// A line ended by "\n" loses the character before it, where a "\r" is expected, so "44" is read as
// 4. A last line without an end is kept whole.
TEST(ImageLink, LfOnlyLinesLoseTheirLastCharacter) {
  ImageLink link;
  ParseImageLink("texture=atlas.png\nrect=1,2,3,44\nrect=5,6,7,8", &link);
  EXPECT_EQ(link.mTexturePath, "atlas.pn");
  // "rect=1,2,3,4" was taken from the second line, then the last line (taken whole) wins.
  EXPECT_EQ(link.mX, 5);
  EXPECT_EQ(link.mHeight, 8);
  ImageLink cut;
  ParseImageLink("rect=1,2,3,45\n", &cut);
  EXPECT_EQ(cut.mHeight, 4);
}

// A rect line that does not give four integers leaves the earlier values alone, so the first line
// still counts after two bad ones. Spaces separate numbers as well as commas do.
TEST(ImageLink, RectNeedsFourIntegers) {
  ImageLink link;
  ParseImageLink("rect=1,2,3,4\r\nrect=9,9,9\r\nrect=a,1,2,3\r\njunk\r\n", &link);
  EXPECT_EQ(link.mX, 1);
  EXPECT_EQ(link.mHeight, 4);
  ImageLink none;
  ParseImageLink("rect=1;2;3\r\n", &none);
  EXPECT_EQ(none.mWidth, 0);
  ImageLink negative;
  ParseImageLink("rect=-1 2 3 4", &negative);
  EXPECT_EQ(negative.mX, -1);
  EXPECT_EQ(negative.mHeight, 4);
}

TEST(ImageLink, OnlyTheFirst1024BytesCount) {
  ImageLink link;
  // The filler and its line end take 1022 bytes, so the limit cuts the next line down to "re".
  ParseImageLink(std::string(1020, 'x') + "\r\nrect=1,2,3,4", &link);
  EXPECT_EQ(link.mWidth, 0);
}

// Each ".." removes one folder of the picture's path: "gfx/items" allows two, and a third is
// refused. Backslashes count as separators when climbing, yet one after a plain folder name stays
// in the result.
TEST(ImageLink, ResolvesTexturePaths) {
  struct Case {
    const char* image;
    const char* texture;
    const char* resolved;  // null: refused
  } cases[] = {
      {"gfx/items/apple.png", "..\\atlas.png", "gfx/atlas.png"},
      {"gfx/items/apple.png", "atlas.png", "gfx/items/atlas.png"},
      {"gfx/items/apple.png", "..\\..\\atlas.png", "atlas.png"},
      {"apple.png", "atlas.png", "atlas.png"},  // no folder: from the working folder
      {"gfx/items/apple.png", "sub\\atlas.png", "gfx/items/sub\\atlas.png"},
      // Climbing out of the working folder is refused.
      {"gfx/items/apple.png", "..\\..\\..\\atlas.png", nullptr},
      {"apple.png", "..\\atlas.png", nullptr},
      {"gfx/apple.png", "x\\..\\..\\..\\etc\\passwd", nullptr},
      {"gfx/apple.png", "../../secret.png", nullptr},
      {"gfx/apple.png", "/etc/passwd", nullptr},
      {"apple.png", "\\etc\\passwd", nullptr},
      {"gfx/apple.png", "", nullptr},
  };
  for (const Case& c : cases) {
    std::string out = "unchanged";
    bool ok = ResolveImageLinkTexture(c.image, c.texture, &out);
    if (c.resolved) {
      EXPECT_TRUE(ok) << c.image << " " << c.texture;
      EXPECT_EQ(out, c.resolved) << c.image << " " << c.texture;
    } else {
      EXPECT_FALSE(ok) << c.image << " " << c.texture;
    }
  }
}
