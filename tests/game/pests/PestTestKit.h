#pragma once
// A farm with pests for a test: the common properties given as XML text, a location
// document with a day long enough, pictures for every sheet the pests ask for (counted), and
// game services that make real animation sets.
#include <map>
#include <memory>
#include <string>

#include "engine/base/Random15.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/GameResourceManager.h"
#include "game/farm/Farm.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/pests/Pests.h"
#include "game/session/GameRoot.h"
#include "tests/game/farm/FarmFixture.h"

namespace pesttest {

namespace gv = zorel::green_vale;

// Every picture asked for exists: a sheet of 4 x 2 cells of 16 x 16 pixels.
class SheetPictures {
 public:
  SheetPictures() {
    previous_ = gv::ResourceManager::shared_instance();
    auto cache = std::make_shared<gv::ResourceManager>();
    gv::ImageSources sources;
    sources.load_file = [this](const std::string& path) -> std::unique_ptr<Nimb::Image> {
      ++loads[path];
      auto image = std::make_unique<Nimb::MemoryImage>();
      image->Create(64, 32);
      return image;
    };
    cache->set_sources(sources);
    gv::ResourceManager::set_instance(cache);
  }
  ~SheetPictures() { gv::ResourceManager::set_instance(previous_); }

  std::map<std::string, int> loads;

 private:
  std::shared_ptr<gv::ResourceManager> previous_;
};

struct PestServices : gametest::RecordingServices {
  std::shared_ptr<gv::BugAnimationSet> make_bug_animations(const std::string& set_name) override {
    return std::make_shared<gv::BugAnimationSet>(set_name);
  }
};

// Pest kinds every test may use. "slug" turns into "moth" when killed; "krot" is the mole.
inline std::string pest_kinds() {
  return "<bugs>"
         "<snail speed=\"50\" attack=\"2\" life=\"4\" exp=\"5\" obst_radius=\"10\" click_radius=\"20\" items=\"shell\" />"
         "<slug speed=\"40\" attack=\"1\" life=\"2\" exp=\"3\" obst_radius=\"10\" click_radius=\"20\" reincorn=\"moth\">"
         "<anims><reincorn anim_cols=\"4\" play_time=\"0.3\" loop=\"false\" />"
         "<hit anim_cols=\"2\" play_time=\"0.1\" loop=\"false\" /></anims></slug>"
         "<moth speed=\"60\" attack=\"1\" life=\"6\" exp=\"7\" obst_radius=\"10\" click_radius=\"20\" />"
         "<krot speed=\"30\" attack=\"50\" life=\"5\" exp=\"12\" obst_radius=\"10\" click_radius=\"26\">"
         "<anims><arrive play_time=\"0.5\" loop=\"false\" /></anims></krot>"
         "<mouse speed=\"80\" attack=\"1\" life=\"3\" exp=\"8\" obst_radius=\"10\" click_radius=\"22\" />"
         "</bugs>"
         "<vegetations><romashka life=\"100\" /></vegetations>"
         "<dropped_items><coin image=\"coin\" value=\"1\" difficults=\"\" /></dropped_items>";
}

// One location's farm: its ridges (top-left corners, 120 x 60) and the arriver's node.
inline std::string location_nodes(const std::string& location, const std::string& ridges,
                                  const std::string& arriver) {
  return "<locations><" + location + "><farm><ridges>" + ridges + "</ridges>" +
         "<prizes_set prizes_count=\"1\"><prize. prize_k=\"1\" prizes=\"coin\" /></prizes_set></farm>" + arriver +
         "</" + location + "></locations>";
}

inline std::string ridges_at(std::initializer_list<const char*> top_lefts) {
  std::string at = "<at_start ridges_count=\"" + std::to_string(top_lefts.size()) + "\">";
  int n = 0;
  for (const char* p : top_lefts)
    at += "<ridge_" + std::to_string(++n) + " position=\"" + p + "\" dimensions=\"120; 60\" />";
  return at + "</at_start>";
}

struct PestWorld {
  // Blank sheets unless the test installs its own pictures first (own_pictures).
  std::unique_ptr<SheetPictures> pictures;
  PestServices services;
  farmtest::CommonTree tree;
  gv::GameRoot game;
  std::unique_ptr<gv::Farm> farm;

  PestWorld(const std::string& location, const std::string& ridges, const std::string& arriver = "",
            const std::string& more = "", bool own_pictures = false)
      : pictures(own_pictures ? nullptr : std::make_unique<SheetPictures>()),
        tree(pest_kinds() + location_nodes(location, ridges, arriver) + more) {
    Nimb::SeedRand15(1);
    farmtest::write_location(location, "time=\"1000\"");
    farm = std::make_unique<gv::Farm>(&game, location);
  }

  // A plant of the kind on the n-th installed ridge (from 0).
  std::shared_ptr<gv::Vegetation> plant(int n, const std::string& kind = "romashka") {
    auto it = farm->installed_ridges().begin();
    std::advance(it, n);
    auto plant = std::make_shared<gv::Vegetation>();
    plant->set_kind(kind);
    (*it)->set_vegetation(plant);
    plant->set_ridge(it->get());
    return plant;
  }
  gv::Ridge& ridge(int n) {
    auto it = farm->installed_ridges().begin();
    std::advance(it, n);
    return **it;
  }
  std::shared_ptr<gv::Bug> bug(const std::string& kind, int x, int y) {
    return farm->add_bug(kind, zorel::math::Point2I(x, y));
  }
  // Frames of dt on the pests and the arrivals only.
  void run(float seconds, float dt = 0.032f) {
    for (float t = 0.0f; t < seconds; t += dt) {
      for (auto it = farm->bugs().begin(); it != farm->bugs().end();) {
        if ((*it)->is_dead() || (*it)->is_gone()) {
          it = farm->bugs().erase(it);
        } else {
          (*it)->update(dt);
          ++it;
        }
      }
      farm->bug_arriver().on_update(dt);
    }
  }
};

}  // namespace pesttest
