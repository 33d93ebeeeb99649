// A farm day's controls, as they are made, make ready the pictures the day can draw whenever a
// wave brings them: every loaded turn of the pests of the farm's waves, the pest's target mark
// and the thirsty plant's pot. A screen change then gives back the pixels of pictures not drawn
// yet, which their file makes again; drawing one of the day's pictures in software afterwards
// must not make them again, while a pest no wave brings still gives its pixels back.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/ImageHost.h"
#include "engine/gfx/MemoryImage.h"
#include "game/day/FarmDayControls.h"
#include "game/pests/Bug.h"
#include "game/pests/BugAnimationSet.h"
#include "game/pests/BugArriver.h"
#include "game/state/Game.h"
#include "tests/game/hud/FarmHudKit.h"

namespace {

namespace gv = zorel::green_vale;

const char* const kSets[] = {"move", "stand", "eat", "hit"};

// Loads a kind's pictures as the pests' loading screen does.
void load_kind(gv::Farm* farm, const std::string& kind) {
  gv::Bug bug(farm);
  bug.set_kind(kind);
  bug.load_animations();
}

// The kind's loaded pictures, each once (the left turns are the right ones).
std::set<Nimb::MemoryImage*> pictures_of(gv::Game& game, const std::string& kind) {
  std::set<Nimb::MemoryImage*> found;
  for (const char* set_name : kSets) {
    gv::BugAnimationSet& set = game.get_bug_animations(set_name);
    if (!set.has_kind(kind)) continue;
    for (Nimb::Image* image : set.images(kind, kind))
      if (auto* memory = dynamic_cast<Nimb::MemoryImage*>(image)) found.insert(memory);
  }
  return found;
}

// Each picture's file makes its pixels again, counted.
void give_sources(const std::vector<Nimb::MemoryImage*>& images, int* decodes) {
  for (Nimb::MemoryImage* image : images) {
    auto file = std::make_shared<std::vector<uint32_t>>(image->GetBits(), image->GetBits() + image->mWidth * image->mHeight);
    image->SetPixelSource([file, decodes](uint32_t* bits, int width, int height) {
      ++*decodes;
      std::copy(file->begin(), file->begin() + width * height, bits);
      return true;
    });
  }
}

// The screen change's release, for these pictures, then the software display's read for a draw.
void release(const std::vector<Nimb::MemoryImage*>& images) {
  for (Nimb::MemoryImage* image : images) image->DropBitsNotDrawn();
}
void draw(const std::vector<Nimb::MemoryImage*>& images) {
  for (Nimb::MemoryImage* image : images) {
    image->GetNativeAlphaData(image->mApp->GetNativeDisplay());
    image->GetRLAlphaData();
  }
}

TEST(DayPicturesReady, TheWavesPicturesDrawWithoutDecodingAndAnUnneededPestGivesItsPixelsBack) {
  hudfarm::FarmDay day;
  gv::Game& game = *day.farm->game();
  const std::set<std::string> kinds = day.farm->bug_arriver().bug_kinds();
  ASSERT_FALSE(kinds.empty());
  ASSERT_EQ(kinds.count("bat"), 0u) << "the unneeded kind must be one no wave of this farm brings";
  std::vector<Nimb::MemoryImage*> wanted;
  for (const std::string& kind : kinds) {
    load_kind(day.farm.get(), kind);
    for (Nimb::MemoryImage* image : pictures_of(game, kind)) wanted.push_back(image);
  }
  for (const char* id : {"root/bug/target", "root/waterpot"})
    wanted.push_back(dynamic_cast<Nimb::MemoryImage*>(zorel::lumora::skin()->image(id)));
  load_kind(day.farm.get(), "bat");
  const std::set<Nimb::MemoryImage*> bat = pictures_of(game, "bat");
  const std::vector<Nimb::MemoryImage*> unneeded(bat.begin(), bat.end());
  ASSERT_GE(wanted.size(), kinds.size() * 5 + 2);
  for (Nimb::MemoryImage* image : wanted) ASSERT_NE(image, nullptr);
  ASSERT_FALSE(unneeded.empty());
  int decodes = 0, unneeded_decodes = 0;
  give_sources(wanted, &decodes);
  give_sources(unneeded, &unneeded_decodes);

  gv::FarmDayControls::attach(*day.farm, &day.root);
  release(wanted);
  release(unneeded);
  draw(wanted);
  EXPECT_EQ(decodes, 0);
  for (Nimb::MemoryImage* image : unneeded) {
    EXPECT_EQ(image->mBits, nullptr);
    EXPECT_EQ(image->mNativeAlphaData, nullptr);
  }
  draw(unneeded);
  EXPECT_EQ(unneeded_decodes, static_cast<int>(unneeded.size()));
}

}  // namespace
