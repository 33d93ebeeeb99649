#pragma once
// A farm day on "location_1" with the game's own data for the heads-up tests: both property
// sets, the English skin and texts over the resource manifest (pictures and fonts load from
// their files), the game standing on the farm, and a root control of the window's size.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/lumora/config/ConfigKeys.h"
#include "core/lumora/gui/Control.h"
#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "game/app/GameResourceManager.h"
#include "engine/base/Random15.h"
#include "engine/gfx/SWDrawTable.h"
#include "game/farm/Farm.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/session/GameRoot.h"
#include "tests/core/support/InDataFolder.h"
#include "tests/game/farm/PlantTestKit.h"

namespace hudfarm {

namespace gv = zorel::green_vale;

class LocationFarms : public planttest::FarmServices {
 public:
  std::shared_ptr<gv::Farm> make_farm(gv::Game& game, const std::string& location) override {
    return std::make_shared<gv::Farm>(&game, location);
  }
};

// The English skin and texts over the manifest; pictures and fonts from their files.
class EnglishSkin {
 public:
  EnglishSkin() {
    host_.load_files = true;
    zorel::lumora::reset_skin_setup();
    zorel::lumora::set_skin_file("xml/en/skin_en.xml");
    zorel::lumora::set_text_file("xml/en/en.xml");
    zorel::lumora::set_resource_manifest("xml/resource.xml");
    zorel::lumora::set_load_on_demand(true);
    zorel::lumora::create_skin(&resources_);
  }
  ~EnglishSkin() {
    zorel::lumora::release_skin();
    zorel::lumora::reset_skin_setup();
  }

 private:
  planttest::PictureHost host_;
  Nimb::ResourceManager resources_{&host_};
};

// The game's image cache reading the data folder's pictures, for the test's life.
class DataPictures {
 public:
  DataPictures() {
    previous_ = gv::ResourceManager::shared_instance();
    auto cache = std::make_shared<gv::ResourceManager>();
    gv::ImageSources sources;
    sources.load_file = [](const std::string& path) -> std::unique_ptr<Nimb::Image> {
      std::unique_ptr<Nimb::ImageLib::Image> loaded(Nimb::ImageLib::GetImage(path, true));
      if (!loaded) return nullptr;
      auto image = std::make_unique<Nimb::MemoryImage>();
      image->mFilePath = path;
      image->SetBits(loaded->GetBits(), loaded->GetWidth(), loaded->GetHeight());
      return image;
    };
    sources.skin_image = [](const std::string& id) -> Nimb::Image* {
      zorel::lumora::Skin* skin = zorel::lumora::skin();
      return skin != nullptr ? skin->find_image(id) : nullptr;
    };
    cache->set_sources(sources);
    gv::ResourceManager::set_instance(cache);
  }
  ~DataPictures() { gv::ResourceManager::set_instance(previous_); }

 private:
  std::shared_ptr<gv::ResourceManager> previous_;
};

struct FarmDay {
  coretest::InDataFolder here;
  DataPictures pictures;
  zorel::lumora::PropertyManagers registry;
  std::shared_ptr<zorel::lumora::LumoraPropertyManager> common =
      std::make_shared<zorel::lumora::LumoraPropertyManager>();
  std::shared_ptr<zorel::lumora::LumoraPropertyManager> lang =
      std::make_shared<zorel::lumora::LumoraPropertyManager>();
  std::unique_ptr<EnglishSkin> skin;
  LocationFarms services;
  std::unique_ptr<gv::GameRoot> game;
  std::shared_ptr<gv::Farm> farm;
  zorel::lumora::Control root;

  FarmDay() {
    EXPECT_TRUE(common->load("xml/properties.xml"));
    EXPECT_TRUE(lang->load("xml/properties_en.xml"));
    registry.add(zorel::lumora::common_property_manager_id, common);
    registry.add(zorel::lumora::lang_property_manager_id, lang);
    zorel::lumora::set_property_managers(&registry);
    skin = std::make_unique<EnglishSkin>();
    // The start-up sync gives the user's settings their defaults ("options/@show_capacity" 1).
    zorel::lumora::config_keys::show_capacity.set(1);
    // The program's start fills the triangle rasterizer's table; without it the framed
    // pop-ups and balloons, drawn as textured triangles, leave no pixel.
    Nimb::InitSWDrawTable();
    Nimb::SeedRand15(55);
    game = std::make_unique<gv::GameRoot>();
    game->set_location("location_1");
    farm = game->get_current_farm();
    root.set_dimensions(zorel::math::Dimensions2I(800, 600));
  }
  ~FarmDay() {
    farm->detach_view();
    for (const auto& ridge : farm->installed_ridges())
      if (ridge->vegetation()) ridge->vegetation()->set_ridge(nullptr);
    farm.reset();
    game.reset();
    skin.reset();
    zorel::lumora::set_property_managers(nullptr);
  }

  // Plants a kind on an installed bed (by its place in the farm's list).
  std::shared_ptr<gv::Vegetation> plant(const std::string& kind, int bed) {
    auto it = farm->installed_ridges().begin();
    std::advance(it, bed);
    auto plant = std::make_shared<gv::Vegetation>();
    plant->set_kind(kind);
    (*it)->set_vegetation(plant);
    plant->set_ridge(it->get());
    return plant;
  }
  int water_held() { return farm->inventory().count(gv::Water()); }
};

}  // namespace hudfarm
