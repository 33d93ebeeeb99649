/*
 * Text builders nest from animations() through level() and kind() into shop_nodes(), the property
 * text from which PowerUpWorld makes its plant world. Before that world is built,
 * HalfOpaquePictures swaps the process-wide resource manager for one that answers every file name
 * with the same generated picture. The levels are loaded last, when both the text and the pictures
 * are in place. When the world is destroyed, the former manager is put back.
 */
#pragma once
// A farm of "location_t" with power-ups to buy: two levels of each kind whose state times
// are fixed, pictures of four 10 x 20 frames whose left half is opaque and right half
// transparent, a few pests and their arrival points.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/Random15.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/GameResourceManager.h"
#include "game/farm/PowerUps.h"
#include "tests/game/farm/PlantTestKit.h"

namespace poweruptest {

namespace gv = zorel::green_vale;

// Every picture of the game's cache: 40 x 20, four frames of 10 x 20, columns 0-4 of each
// frame opaque white, 5-9 transparent.
class HalfOpaquePictures {
 public:
  // The former manager is fetched before the new one is installed; the other way round, the
  // destructor would put back the substitute.
  HalfOpaquePictures() {
    previous_ = gv::ResourceManager::shared_instance();
    auto cache = std::make_shared<gv::ResourceManager>();
    gv::ImageSources sources;
    // The path is ignored, so names such as pu/stand or coin need no file on disk.
    sources.load_file = [](const std::string&) -> std::unique_ptr<Nimb::Image> {
      auto image = std::make_unique<Nimb::MemoryImage>();
      image->Create(40, 20);
      uint32_t* bits = image->GetBits();
      // The column within a frame decides: x = 14 gives 14 % 10 = 4 and is opaque, x = 15 gives 5
      // and is transparent.
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) bits[y * 40 + x] = (x % 10) < 5 ? 0xFFFFFFFFu : 0x00000000u;
      // The pixels were written straight through the pointer, so the image has to be told that
      // they changed.
      image->BitsChanged();
      return image;
    };
    cache->set_sources(sources);
    gv::ResourceManager::set_instance(cache);
  }
  ~HalfOpaquePictures() { gv::ResourceManager::set_instance(previous_); }

 private:
  // Shares ownership, so the former manager stays alive while it is not installed.
  std::shared_ptr<gv::ResourceManager> previous_;
};

// One row of four columns cuts the 40 x 20 picture into its 10 x 20 frames. Stand and active loop,
// while action plays through once.
inline std::string animations() {
  return "<animations>"
         "<stand anim_image=\"pu/stand\" rows=\"1\" cols=\"4\" play_time=\"1.2\" loop=\"true\" image_offset=\"0; -10\"/>"
         "<active anim_image=\"pu/active\" rows=\"1\" cols=\"4\" play_time=\"0.6\" loop=\"true\" image_offset=\"0; -10\"/>"
         "<action anim_image=\"pu/action\" rows=\"1\" cols=\"4\" play_time=\"1.0\" loop=\"false\" image_offset=\"0; -10\"/>"
         "</animations>";
}

// A level: price, stand 2 s, active 3 s, the kind's own keys.
inline std::string level(int n, int price, const std::string& keys) {
  // Equal minimum and maximum leave no spread in the state times, so tests can count on exact
  // seconds.
  const std::string tag = "level_" + std::to_string(n);
  return "<" + tag + " price=\"" + std::to_string(price) +
         "\" min_stand_time=\"2\" max_stand_time=\"2\" min_active_time=\"3\" max_active_time=\"3\" " + keys + ">" +
         animations() + "</" + tag + ">";
}

// The place attributes sit on the outer element and hold for both levels; the keys go on each
// level's own tag. The count of 2 is written out by hand and must match the levels appended.
inline std::string kind(const std::string& word, const std::string& place, const std::string& level_1,
                        const std::string& level_2) {
  return "<" + word + " " + place + "><levels count=\"2\">" + level(1, 100, level_1) + level(2, 300, level_2) +
         "</levels></" + word + ">";
}

// For altar, neptun, horn and clock the second level carries empty or neutral values (no items,
// zero damage, no bugs, slow_k 1), giving tests an edge case beside a working level. The altar's
// first list also has an empty entry between its two names. The names used in these lists,
// gold_coin, exp_star and snail, are defined further down in the same text.
inline std::string shop_nodes() {
  return "<shop><location_t>" +
         kind("owl", "position=\"600; 100\" dimensions=\"10; 20\"", "exp=\"15\"", "exp=\"25\"") +
         kind("altar", "position=\"100; 200\" dimensions=\"10; 20\"",
              "items=\"gold_coin;;exp_star\" position=\"300; 400\" drop_offset=\"5; -5\"", "items=\"\"") +
         kind("neptun", "position=\"200; 300\" dimensions=\"10; 20\"", "min_damage=\"2\" max_damage=\"2\" prize_k=\"0.5\"",
              "min_damage=\"0\" max_damage=\"0\" prize_k=\"0\"") +
         kind("horn", "position=\"300; 300\" dimensions=\"10; 20\"",
              "bugs=\"snail\" min_bugs=\"2\" max_bugs=\"2\" prize_k=\"2\"", "bugs=\"\" min_bugs=\"2\" max_bugs=\"2\"") +
         kind("clock", "position=\"400; 300\" dimensions=\"10; 20\"", "slow_k=\"0.5\" max_activete_time=\"8\"",
              "slow_k=\"1\" max_activete_time=\"12\"") +
         "</location_t></shop>"
         "<bugs><snail speed=\"50\" attack=\"2\" life=\"4\" exp=\"5\" obst_radius=\"10\" click_radius=\"20\" /></bugs>"
         "<locations><location_t><bug_arriver><arrive_positions pos_1=\"780; 100\" pos_2=\"780; 200\""
         " pos_3=\"780; 300\" pos_4=\"780; 400\" /></bug_arriver></location_t></locations>"
         "<dropped_items><gold_coin image=\"coin\" value=\"1\" difficults=\"\" />"
         "<exp_star image=\"star\" value=\"1\" difficults=\"\" /></dropped_items>";
}

// The farm's power-ups read their levels as a new game's farm does.
struct PowerUpWorld {
  // Must stay above w: members are built in order and destroyed in reverse, so the substitute
  // pictures are there for the whole life of the plant world.
  HalfOpaquePictures pictures;
  planttest::PlantWorld w{shop_nodes()};
  PowerUpWorld() {
    w.farm->owl().load_levels();
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (gv::PowerUpObject* power : {static_cast<gv::PowerUpObject*>(&w.farm->altar()),
                                     static_cast<gv::PowerUpObject*>(&w.farm->neptun()),
                                     static_cast<gv::PowerUpObject*>(&w.farm->horn()),
                                     static_cast<gv::PowerUpObject*>(&w.farm->clock())})
      power->load_levels();
  }
  gv::Farm& farm() { return *w.farm; }
  gv::Game& game() { return *w.game; }
};

}  // namespace poweruptest
