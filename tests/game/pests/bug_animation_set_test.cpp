// The animation sets: paths by direction, each sheet loaded once and shared by every pest,
// the left directions served by the right sheets, sheet cuts from the kind's settings.
#include <gtest/gtest.h>

#include "engine/gfx/Image.h"
#include "tests/game/pests/PestTestKit.h"

namespace {

using namespace pesttest;

// Loads of a picture, whatever folder the cache tried it in first.
int loads_of(const SheetPictures& pictures, const std::string& name) {
  int n = 0;
  for (const auto& entry : pictures.loads)
    if (entry.first.size() >= name.size() && entry.first.compare(entry.first.size() - name.size(), name.size(), name) == 0)
      n += entry.second;
  return n;
}

}  // namespace

TEST(BugAnimationSet, PathsFollowFolderSetAndDirection) {
  gv::BugAnimationSet set("move");
  const char* const names[] = {"left", "right", "up", "down", "left_up", "right_up", "left_down", "right_down"};
  for (int d = 0; d < 8; ++d) EXPECT_EQ(set.path("snail", "shell_folk", d), std::string("data/bugs/shell_folk/move/") + names[d]);
  EXPECT_EQ(set.path("snail", "other", 1), "data/bugs/shell_folk/move/right");  // kept from the first request
  EXPECT_EQ(set.path("snail", "shell_folk", 8), "");
  EXPECT_FALSE(set.has_kind("snail"));
}

TEST(BugAnimationSet, EachSheetIsLoadedOnceAndEveryDirectionIsServed) {
  PestWorld world("anim_once", ridges_at({"400; 300"}));
  EXPECT_FALSE(gv::is_bug_animation_cached(world.farm.get(), "snail"));
  for (int i = 0; i < 4; ++i) world.bug("snail", 700, 100 + 60 * i);
  EXPECT_TRUE(gv::is_bug_animation_cached(world.farm.get(), "snail"));
  EXPECT_FALSE(gv::is_bug_animation_cached(world.farm.get(), "ant"));
  // Five sheets per set (up, right_up, right, right_down, down), whatever the number of pests.
  for (const char* set : {"move", "stand", "eat", "hit"})
    for (const char* direction : {"up", "right_up", "right", "right_down", "down"})
      EXPECT_EQ(loads_of(*world.pictures, std::string("/bugs/snail/") + set + "/" + direction), 1) << set << direction;
  for (const char* direction : {"left", "left_up", "left_down"})
    EXPECT_EQ(loads_of(*world.pictures, std::string("/bugs/snail/move/") + direction), 0);
  const auto& images = world.game.get_bug_animations("move").images("snail", "snail");
  ASSERT_EQ(images.size(), 8u);
  for (Nimb::Image* image : images) EXPECT_NE(image, nullptr);
}

TEST(BugAnimationSet, SheetsAreCutAsTheKindsSettingsSay) {
  PestWorld world("anim_cut", ridges_at({"400; 300"}), "",
                  "<bugs><ant><anims><move anim_rows=\"2\" anim_cols=\"4\" /></anims></ant></bugs>");
  const auto& images = world.game.get_bug_animations("move").images("ant", "ant");
  EXPECT_EQ(images[2]->mNumRows, 2);
  EXPECT_EQ(images[2]->mNumCols, 4);
  const auto& stand = world.game.get_bug_animations("stand").images("ant", "ant");
  EXPECT_EQ(stand[3]->mNumRows, 1);
  EXPECT_EQ(stand[3]->mNumCols, 1);
  // A pest of that kind plays frames of 16 x 16 (the 64 x 32 sheet in 4 columns, 2 rows).
  auto bug = world.bug("ant", 700, 100);
  world.run(0.1f);
  bug->movement().random_walk();
  ASSERT_TRUE(bug->current_spot());
}
