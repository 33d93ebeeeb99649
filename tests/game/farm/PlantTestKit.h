/*
 * Sets up a small playable farm without picture files or a window. PlantWorld loads the property
 * text, then a skin whose images PictureHost paints on request, then the services and the game,
 * and takes the farm from that game. Tests put ridges and plants on it and stock its inventory,
 * while EventLog, registered with the game, turns events into text lines that can be counted. The
 * order of the layers matters both ways: each is created after those it rests on and goes before
 * them.
 */
#pragma once
// A farm to grow plants on in a test: the common properties with the test's plant and product
// kinds, a skin whose pictures are solid rectangles of given sizes, the game with a real farm
// of "location_t", ridges placed by centre, and a record of the game's events.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/skins/SkinSetup.h"
#include "engine/base/Random15.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SharedImage.h"
#include "engine/res/ImageLib.h"
#include "engine/res/ResourceHost.h"
#include "engine/res/ResourceManager.h"
#include "game/farm/Farm.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/farm/Product.h"
#include "game/farm/Water.h"
#include "game/pests/Bug.h"
#include "game/pests/BugAnimationSet.h"
#include "game/session/GameRoot.h"
#include "tests/core/support/CoreTestEnv.h"
#include "tests/game/farm/FarmTestKit.h"
#include "tests/game/support/GameTestKit.h"
#include "tests/game/support/RealFarmServices.h"

namespace planttest {

namespace gv = zorel::green_vale;
namespace math = zorel::math;

struct Picture {
  int width, height;
  // The alpha is the top byte: 0xFF2060FF is an opaque blue.
  uint32_t argb;
};

// Serves the pictures of the manifest by their paths ("data/" + id). The host holds one
// reference to every picture it made, so that none is ever cleaned up behind it.
class PictureHost : public Nimb::ResourceHost {
 public:
  std::map<std::string, Picture> pictures;
  bool load_files = false;  // paths without a solid picture load from the files

  ~PictureHost() override {
    // The images are deleted here by hand, and their SharedImage records go afterwards with the
    // map. References handed out must be gone by then. An entry can be null, because a failed
    // request leaves an empty slot behind.
    for (auto& entry : shared_)
      if (entry.second) delete entry.second->mImage;
  }
  // Makes a new image on each call and keeps no record of it; sharing is left to GetSharedImage. A
  // path without a solid picture gives null unless files may be loaded, and so does a file that
  // cannot be read.
  Nimb::MemoryImage* GetImage(const std::string& path, bool) override {
    auto found = pictures.find(path);
    if (found == pictures.end()) {
      if (!load_files) return nullptr;
      std::unique_ptr<Nimb::ImageLib::Image> loaded(Nimb::ImageLib::GetImage(path, true));
      if (!loaded) return nullptr;
      auto* image = new Nimb::MemoryImage();
      image->mFilePath = path;
      image->SetBits(loaded->GetBits(), loaded->GetWidth(), loaded->GetHeight());
      return image;
    }
    auto* image = new Nimb::MemoryImage();
    image->Create(found->second.width, found->second.height);
    uint32_t* bits = image->GetBits();
    // Fills width * height pixels in one run, as the rows lie one after another: a 32 x 32 picture
    // takes 1024.
    for (int i = 0; i < found->second.width * found->second.height; ++i) bits[i] = found->second.argb;
    // The pixels were written through the raw pointer, so the image has to be told that they
    // changed.
    image->BitsChanged();
    image->mFilePath = path;
    return image;
  }
  bool Is3DAccelerated() override { return false; }
  Nimb::SoundManager* GetSoundManager() override { return nullptr; }
  void Popup(const std::string&) override {}
  // Paints or loads a picture at its first request and gives out the same one from then on. The
  // is_new flag is cleared first, so it reads true only when this call made the picture, and false
  // for a repeated or a failed request.
  Nimb::SharedImageRef GetSharedImage(const std::string& path, const std::string&, bool* is_new) override {
    if (is_new) *is_new = false;
    // The lookup adds an empty slot for an unknown path. If no image can be made the slot stays
    // empty, so a later request tries again.
    auto& shared = shared_[path];
    if (!shared) {
      Nimb::MemoryImage* image = GetImage(path, false);
      if (!image) return Nimb::SharedImageRef();
      shared = std::make_unique<Nimb::SharedImage>();
      shared->mImage = image;
      shared->mRefCount = 1;
      if (is_new) *is_new = true;
    }
    return Nimb::SharedImageRef(shared.get());
  }
  Nimb::MemoryImage* CopyImage(Nimb::Image*) override { return nullptr; }

 private:
  std::map<std::string, std::unique_ptr<Nimb::SharedImage>> shared_;
};

// The main skin over a manifest of the given pictures, loaded when asked for; or over a
// manifest file whose pictures load from their files.
class PictureSkin {
 public:
  explicit PictureSkin(const std::string& manifest_path) {
    // Set before the skin is created, so that a request for a picture already finds file loading
    // allowed.
    host_.load_files = true;
    zorel::lumora::reset_skin_setup();
    zorel::lumora::set_resource_manifest(manifest_path);
    zorel::lumora::set_load_on_demand(true);
    zorel::lumora::create_skin(&resources_);
  }
  // Each id serves as the manifest id and, behind "data/", as both the manifest path and the
  // host's key: "root/waterpot" is looked up as "data/root/waterpot". The two paths must stay
  // equal or the host finds nothing. Ids enter the XML unescaped, so they may hold no quotes or
  // ampersands.
  explicit PictureSkin(const std::map<std::string, Picture>& by_id) {
    std::string manifest = "<ResourceManifest><Resources id=\"Common\">";
    for (const auto& entry : by_id) {
      manifest += "<Image id=\"" + entry.first + "\" path=\"data/" + entry.first + "\"/>";
      host_.pictures["data/" + entry.first] = entry.second;
    }
    manifest += "</Resources></ResourceManifest>";
    const std::string path = folder_ / "resource.xml";
    coretest::write_file(path, manifest);
    // The reset comes before the new settings, so that nothing of an earlier skin carries over and
    // the reset does not undo what is set next.
    zorel::lumora::reset_skin_setup();
    zorel::lumora::set_resource_manifest(path);
    zorel::lumora::set_load_on_demand(true);
    zorel::lumora::create_skin(&resources_);
  }
  // The skin was created on resources_, so it is released here, while the resource manager and its
  // host still exist.
  ~PictureSkin() {
    zorel::lumora::release_skin();
    zorel::lumora::reset_skin_setup();
  }

 private:
  coretest::TempFolder folder_;
  PictureHost host_;
  // Declared after the host whose address it takes: it is destroyed first, and the host deletes
  // its images only after that.
  Nimb::ResourceManager resources_{&host_};
};

// The game's services with real farms.
class FarmServices : public gametest::RealFarmServices {
 public:
  std::shared_ptr<gv::Farm> make_farm(gv::Game& game, const std::string& location) override {
    auto farm = std::make_shared<gv::Farm>(&game);
    farm->set_location(location);
    return farm;
  }
  std::string plant_name(gv::Vegetation& plant) override { return plant.name(); }
  gv::Game* game_of(gv::Vegetation& plant) override { return plant.game(); }
  float water_time_left(gv::Vegetation& plant) override { return plant.water_time_left(); }
  std::shared_ptr<gv::BugAnimationSet> make_bug_animations(const std::string& bug_name) override {
    return std::make_shared<gv::BugAnimationSet>(bug_name);
  }
  std::string bug_kind(gv::Bug& bug) override { return bug.name(); }
  // A pest that is on no farm has no game either, so null is returned rather than following a null
  // farm.
  gv::Game* game_of(gv::Bug& bug) override { return bug.farm() ? bug.farm()->game() : nullptr; }
};

// Every event a plant raises, as a line of text.
class EventLog : public gv::GameEventsListener {
 public:
  // Kept in the order the events were raised, so a test can check their sequence as well as their
  // number.
  std::vector<std::string> lines;
  void on_product_appear(gv::Vegetation*, gv::InventoryItem* p) override { lines.push_back(std::string("appear ") + p->name()); }
  void on_product_harvest(void*, gv::InventoryItem* p) override {
    lines.push_back(std::string("harvest ") + p->name());
  }
  void on_vegetation_hit(gv::Vegetation*, float) override { lines.push_back("hit"); }
  void on_vegetation_kill(gv::Vegetation*) override { lines.push_back("kill"); }
  void on_vegetation_die(gv::Vegetation*) override { lines.push_back("die"); }
  void on_vegetation_hunger(gv::Vegetation*) override { lines.push_back("hunger"); }
  void on_vegetation_pour(gv::Vegetation*, bool by_player) override {
    lines.push_back(by_player ? "pour player" : "pour");
  }
  void on_no_room(void*, gv::InventoryItem* p) override { lines.push_back(std::string("no_room ") + p->name()); }
  void on_no_water(gv::Vegetation*) override { lines.push_back("no_water"); }
  void on_combo_hits(gv::Bug*, int hits, float factor) override {
    // std::to_string writes a float with six decimals: 3 hits at factor 1.5 give "combo 3
    // 1.500000", and an expected line must be spelled that way.
    lines.push_back("combo " + std::to_string(hits) + " " + std::to_string(factor));
  }
  // Compares whole lines, so counting "pour" leaves out the "pour player" lines.
  int count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
  }
};

// Two plant kinds of the test: "tk" (water period exactly 40 s, a product every 10 s on two
// places, three waterings to "tk_2") and "tk_2" (degrades to "tk"), their products, and
// "tk_dies" without a degrade kind.
inline std::string plant_kinds() {
  // All four kinds share these two places, which lie level with each other and 50 apart (60 - 10).
  const std::string nodes =
      "<nodes nodes_count=\"2\"><node_1 offset=\"10; 10\" base_angle=\"0\"/>"
      "<node_2 offset=\"60; 10\" base_angle=\"0\"/></nodes>";
  // Equal lower and upper bounds take chance out of the delays: between 10 and 10 there is only 10
  // to draw, so a test can step time to an exact moment. The 900 of idol_tree keeps thirst out of
  // runs in which tk, at 40, would need water many times.
  return "<vegetations>"
         "<tk image_offset=\"-40; -80\" upgrade=\"3\" upgrade_to_vegetation=\"tk_2\" min_product_delay=\"10\""
         " max_product_delay=\"10\" hunger_min=\"40\" hunger_max=\"40\" life=\"10\" exp_for_pour=\"1\" price_buy=\"15\""
         " price_sell=\"8\" can_attack=\"true\" product_after_upgrate=\"\">" +
         nodes +
         "<products available_products=\"1\"><product_1 probability=\"1\" product=\"p_tk_1\"/></products></tk>"
         "<tk_2 image_offset=\"-40; -80\" upgrade=\"-1\" degrade_to_vegetation=\"tk\" min_product_delay=\"10\""
         " max_product_delay=\"10\" hunger_min=\"40\" hunger_max=\"40\" life=\"12\" product_after_upgrate=\"p_tk_2\">" +
         nodes +
         "<products available_products=\"1\"><product_1 probability=\"1\" product=\"p_tk_2\"/></products></tk_2>"
         "<tk_dies image_offset=\"-40; -80\" min_product_delay=\"10\" max_product_delay=\"10\" hunger_min=\"40\""
         " hunger_max=\"40\" life=\"5\">" +
         nodes + "</tk_dies>"
         "<idol_tree image_offset=\"-40; -80\" hunger_min=\"900\" hunger_max=\"900\" min_product_delay=\"10\""
         " max_product_delay=\"10\" can_attack=\"false\">" + nodes +
         "<products available_products=\"1\"><product_1 probability=\"1\" product=\"bonus_star\"/></products>"
         "</idol_tree></vegetations>"
         "<products>"
         "<p_tk_1 price=\"3\" exp=\"2\"><p_tk_1 offset=\"-16; -16\" radius=\"18\"/></p_tk_1>"
         "<p_tk_2 price=\"5\" exp=\"3\"><p_tk_2 offset=\"-16; -16\" radius=\"18\"/></p_tk_2>"
         "<bonus_star price=\"0\" exp=\"9\" bonuses=\"no_such_bonus\"><bonus_star offset=\"-16; -16\" radius=\"18\"/>"
         "</bonus_star></products>";
}

// The sizes go with the offsets in plant_kinds. A plant of 80 x 80 at -40; -80 stands with the
// middle of its bottom edge on its point, and a product of 32 x 32 at -16; -16 is centred on its
// own. Change a size and its offset together. The parts of one crate or barrel share a size, so
// that they cover each other exactly.
inline std::map<std::string, Picture> plant_pictures() {
  return {
      {"root/vegetations/tk", {80, 80, 0xFF20A020}},     {"root/vegetations/tk_2", {80, 80, 0xFF20C040}},
      {"root/vegetations/tk_dies", {80, 80, 0xFF208020}}, {"root/waterpot", {32, 32, 0xFF2060FF}},
      {"root/products/p_tk_1", {32, 32, 0xFFFFFFFF}},     {"root/products/p_tk_2", {32, 32, 0xFFFFD000}},
      {"root/products/bonus_star", {32, 32, 0xFFFFFF00}},
      {"root/bug/target", {16, 16, 0xFFFF0000}},  // the mark over a pest
      {"root/product_storage/crate_1/storage", {40, 40, 0xFF806040}},
      {"root/product_storage/crate_1/content", {40, 40, 0xFFC08040}},
      {"root/product_storage/crate_1/mask", {40, 40, 0xFFFFFFFF}},
      {"root/product_storage/crate_2/storage", {40, 40, 0xFF806040}},
      {"root/product_storage/crate_2/content", {40, 40, 0xFFC08040}},
      {"root/product_storage/crate_2/mask", {40, 40, 0xFFFFFFFF}},
      {"root/product_storage/crate_3/storage", {40, 40, 0xFF806040}},
      {"root/product_storage/crate_3/content", {40, 40, 0xFFC08040}},
      {"root/product_storage/crate_3/mask", {40, 40, 0xFFFFFFFF}},
      {"root/water_storage/barrel_1/barrel", {20, 30, 0xFF604020}},
      {"root/water_storage/barrel_1/water", {20, 30, 0xFF2060FF}},
      {"root/water_storage/barrel_1/mask", {20, 30, 0xFFFFFFFF}},
      {"root/water_storage/barrel_2/barrel", {20, 30, 0xFF604020}},
      {"root/water_storage/barrel_2/water", {20, 30, 0xFF2060FF}},
      {"root/water_storage/barrel_2/mask", {20, 30, 0xFFFFFFFF}},
  };
}

// Members are built from top to bottom and destroyed in reverse, so the properties, the skin and
// the services are there before the game and outlast it. Keep that order when adding one.
struct PlantWorld {
  farmtest::CommonTree tree;
  PictureSkin skin{plant_pictures()};
  FarmServices services;
  std::unique_ptr<gv::GameRoot> game;
  std::shared_ptr<gv::Farm> farm;
  EventLog events;
  std::vector<std::shared_ptr<gv::Ridge>> ridges;

  // The extra properties land directly under the root, beside the vegetations and products
  // elements, so they must be complete elements of their own.
  explicit PlantWorld(const std::string& more_properties = "") : tree(plant_kinds() + more_properties) {
    // Seeded before the game exists, so that random draws made during set-up repeat from run to
    // run too.
    Nimb::SeedRand15(1);
    game = std::make_unique<gv::GameRoot>();
    game->set_location("location_t");
    farm = game->get_current_farm();
    // Gives 800 / 25 = 32 cells across and 600 / 15 = 40 down, set before any ridge is placed.
    farm->way_map().init(800, 600, 25, 15);  // the field's walk grid
    // Added last, so events raised while the location was being set are not in the log.
    game->get_event_listeners().add_listener(&events);
  }
  ~PlantWorld() {
    // The log is destroyed before the game, as it is declared after it, so the game must let go of
    // its address first.
    game->get_event_listeners().remove_listener(&events);
    // A test may still hold a plant returned by plant(). Its link to the ridge is a plain pointer,
    // so it is cleared before the ridges go.
    for (auto& ridge : ridges)
      if (ridge->vegetation()) ridge->vegetation()->set_ridge(nullptr);
  }

  // An installed ridge of 120 x 60 around the centre.
  gv::Ridge& ridge_at(int x, int y) {
    // The point is the centre: a ridge at 200, 300 spans 140 to 260 across and 270 to 330 down.
    auto ridge = std::make_shared<gv::Ridge>(math::Point2I(x, y), math::Dimensions2I(120, 60), nullptr, "");
    ridge->load(farm.get());
    // The farm's list and the ridge's own flag are separate, so both are set for the ridge to
    // count as installed.
    farm->installed_ridges().push_back(ridge);
    ridge->set_installed(true);
    // The world keeps a share of its own, so the returned reference stays valid until the world
    // ends, even if the farm drops the ridge.
    ridges.push_back(ridge);
    return *ridge;
  }
  // Links both sides by hand: the ridge is given the shared plant, and the plant a plain pointer
  // back. The kind is set first, so the plant already has it when it meets the ridge.
  std::shared_ptr<gv::Vegetation> plant(const std::string& kind, gv::Ridge& ridge) {
    auto plant = std::make_shared<gv::Vegetation>();
    plant->set_kind(kind);
    ridge.set_vegetation(plant);
    plant->set_ridge(&ridge);
    return plant;
  }
  // Adds separate water items one by one; a count of zero or less adds nothing.
  void give_water(int count) {
    for (int i = 0; i < count; ++i) farm->inventory().add(std::make_shared<gv::Water>());
  }
  int water_held() {
    gv::InventoryGroup* group = farm->inventory().find_group("water");
    // The inventory may have no water group to find, which counts as none held.
    return group ? group->total_count() : 0;
  }
  int products_held() {
    gv::InventoryGroup* group = farm->inventory().find_group("product");
    return group ? group->total_count() : 0;
  }
  // Each product is an item of its own and gets its name before it is added, so the inventory
  // never receives a nameless one. For the test's own kinds the name is that of a products entry,
  // such as "p_tk_1".
  void add_products(const std::string& name, int count) {
    for (int i = 0; i < count; ++i) {
      auto product = std::make_shared<gv::Product>();
      product->set_name(name);
      farm->inventory().add(product);
    }
  }
};

}  // namespace planttest
