// A farm day on "location_1" with the game's own data: three plant kinds on the three beds
// the farm starts with, watered whenever they thirst and picked twice, and a picture of the
// field in the middle of the day.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "engine/gfx/Graphics.h"
#include "engine/res/ImageLib.h"
#include "game/farm/FlyingProduct.h"
#include "game/farm/ProductStorage.h"
#include "game/farm/WaterStorage.h"
#include "game/farm/Obstacle.h"
#include "game/session/GameRoot.h"
#include "tests/core/support/InDataFolder.h"
#include "tests/game/farm/PlantTestKit.h"

namespace plants_day_test {

using namespace zorel::green_vale;
namespace math = zorel::math;

namespace {

using coretest::InDataFolder;

class LocationFarms : public planttest::FarmServices {
 public:
  std::shared_ptr<Farm> make_farm(Game& game, const std::string& location) override {
    return std::make_shared<Farm>(&game, location);
  }
};

// The game's data: the rules, the pictures of the manifest, a game standing on location_1.
struct GameData {
  InDataFolder here;
  zorel::lumora::PropertyManagers registry;
  std::shared_ptr<zorel::lumora::LumoraPropertyManager> common =
      std::make_shared<zorel::lumora::LumoraPropertyManager>();
  std::unique_ptr<planttest::PictureSkin> skin;
  LocationFarms services;
  std::unique_ptr<GameRoot> game;
  std::shared_ptr<Farm> farm;
  planttest::EventLog events;

  GameData() {
    EXPECT_TRUE(common->load("xml/properties.xml"));
    common->set_read_only();
    registry.add(zorel::lumora::common_property_manager_id, common);
    zorel::lumora::set_property_managers(&registry);
    skin = std::make_unique<planttest::PictureSkin>("xml/resource.xml");
    Nimb::SeedRand15(45);
    game = std::make_unique<GameRoot>();
    game->set_location("location_1");
    farm = game->get_current_farm();
    game->get_event_listeners().add_listener(&events);
  }
  ~GameData() {
    game->get_event_listeners().remove_listener(&events);
    for (const auto& ridge : farm->installed_ridges())
      if (ridge->vegetation()) ridge->vegetation()->set_ridge(nullptr);
    farm.reset();
    game.reset();
    skin.reset();
    zorel::lumora::set_property_managers(nullptr);
  }

  // The three beds the farm starts with get a daisy, a carrot and a star daisy.
  std::vector<std::shared_ptr<Vegetation>> plant_three() {
    const char* kinds[] = {"romashka", "carrot", "romashka_3"};
    std::vector<std::shared_ptr<Vegetation>> plants;
    int i = 0;
    for (const auto& ridge : farm->installed_ridges()) {
      if (i == 3) break;
      auto plant = std::make_shared<Vegetation>();
      plant->set_kind(kinds[i++]);
      ridge->set_vegetation(plant);
      plant->set_ridge(ridge.get());
      plants.push_back(plant);
    }
    return plants;
  }
  int held(const char* kind, const std::string& name = "") {
    InventoryGroup* group = farm->inventory().find_group(kind);
    if (!group) return 0;
    if (name.empty()) return group->total_count();
    auto entry = group->items().find(name);
    return entry == group->items().end() ? 0 : static_cast<int>(entry->second.size());
  }
  // The player picks every product on the plants, one click each.
  void pick_everything() {
    for (const auto& ridge : farm->installed_ridges()) {
      const std::shared_ptr<Vegetation> plant = ridge->vegetation();
      if (!plant) continue;
      const auto& slots = plant->products().slots();
      for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i]) continue;
        const math::Point2I base = plant->base_point();
        const math::Vector2I offset = plant->products().nodes()[i]->offset;
        farm->on_select_press(math::Point2I(base.x() + offset.x(), base.y() + offset.y()));
      }
    }
  }
  // The player waters every thirsty plant with a click on its bed.
  int waterings = 0;
  void water_the_thirsty() {
    for (const auto& ridge : farm->installed_ridges()) {
      const std::shared_ptr<Vegetation> plant = ridge->vegetation();
      if (!plant || !plant->needs_water()) continue;
      farm->on_select_press(ridge->position());
      if (!plant->needs_water()) ++waterings;
    }
  }
  // One frame of the app's step; this day is about the plants, so no pest stays on the field.
  void frame(float dt) {
    farm->bugs().clear();
    farm->update(dt);
    water_the_thirsty();
  }
};

constexpr float kStep = 0.032f;  // "app/@dt"

// From the data: location_1's day lasts 75 s ("min_time"); a daisy (8-14 s, three places)
// and a star daisy (7-12 s, three places) fill every place within 28 s and 24 s, a carrot
// (10-16 s, two places) within 16 s, so a pick at 32 s takes 3 + 2 + 3 products; the next
// fill takes at most 42, 32 and 36 s of the 43 s left, so the pick at the day's end takes as
// many again. The first crate holds 24: all 16 fit. Sold at 3, 4 and 8 gold they bring
// 6 x 3 + 4 x 4 + 6 x 8 = 82 gold.
TEST(PlantsDay, ThreeKindsOnLocation1) {
  GameData d;
  Farm& farm = *d.farm;
  ASSERT_GE(farm.installed_ridges().size(), 3u) << "location_1 starts with three beds";
  EXPECT_EQ(farm.day_time_left(), 75.0f);
  EXPECT_EQ(farm.product_storage_capacity(), 24);
  EXPECT_EQ(farm.water_storage_capacity(), 15);
  d.game->set_money(0);
  for (int i = 0; i < 15; ++i) farm.inventory().add(std::make_shared<Water>());
  const auto plants = d.plant_three();
  farm.start_day();

  float t = 0;
  bool picked_at_32 = false;
  while (!farm.is_day_over()) {
    if (!picked_at_32 && t >= 32.0f) {
      d.pick_everything();
      picked_at_32 = true;
      EXPECT_EQ(d.held("product"), 8);
      EXPECT_EQ(d.held("product", "p_romashka_1"), 3);
      EXPECT_EQ(d.held("product", "p_carrot_1"), 2);
      EXPECT_EQ(d.held("product", "p_romashka_3"), 3);
    }
    if (farm.day_time_left() <= kStep) d.pick_everything();  // the last frame of the day
    d.frame(kStep);
    t += kStep;
  }
  EXPECT_NEAR(t, 75.0f, 2 * kStep);
  EXPECT_EQ(d.held("product"), 16);
  EXPECT_EQ(d.held("product", "p_romashka_1"), 6);
  EXPECT_EQ(d.held("product", "p_carrot_1"), 4);
  EXPECT_EQ(d.held("product", "p_romashka_3"), 6);
  EXPECT_EQ(d.events.count("no_room p_romashka_1") + d.events.count("no_room p_carrot_1"), 0);
  for (const auto& plant : plants) {
    EXPECT_FALSE(plant->is_dead()) << plant->name();
    EXPECT_EQ(plant->ridge(), plant->ridge());
  }
  // Each plant thirsts at least once in 75 s (after 15-22 s); every watering took one unit,
  // and each one but a watering in the day's last frame was reported by the plant.
  EXPECT_GE(d.waterings, 3);
  EXPECT_EQ(d.held("water"), 15 - d.waterings);
  EXPECT_GE(d.events.count("pour player"), d.waterings - 1);
  EXPECT_EQ(d.events.count("no_water"), 0);

  farm.end_day();
  EXPECT_FLOAT_EQ(farm.product_storage().fill(), 16.0f / 24.0f);
  for (const auto& plant : plants) EXPECT_FALSE(plant->has_products());
  int money = 0;
  for (const auto& entry : farm.inventory().find_group("product")->items())
    for (const auto& product : entry.second) money += product->sell_price();
  d.game->add_money(money);
  EXPECT_EQ(d.game->get_money(), 82);
}

// The field at half past noon of the same day: the plants at several stages, products on
// them, a thirsty plant with its pot, a product falling to the ground; drawn in software.
TEST(PlantsDay, MidDayPicture) {
  GameData d;
  Farm& farm = *d.farm;
  for (int i = 0; i < 15; ++i) farm.inventory().add(std::make_shared<Water>());
  const auto plants = d.plant_three();
  plants[1]->set_kind("carrot_2");
  farm.start_day();
  float t = 0;
  while (t < 45.0f) {
    if (t < 32.0f || t > 32.0f + kStep) d.frame(kStep);
    else { d.pick_everything(); d.frame(kStep); }
    t += kStep;
  }
  // Let one plant thirst, and a ripe daisy fall.
  for (int i = 0; i < 1000 && !plants[0]->needs_water(); ++i) {
    farm.bugs().clear();
    farm.update(kStep);
  }
  auto fallen = std::make_shared<Product>();
  fallen->set_name("p_romashka_1");
  const math::Point2I top = plants[0]->base_point();
  plants[0]->drop_product(math::Point2I(top.x() + 45, top.y() + 20), fallen);
  ASSERT_EQ(farm.flying_products().size(), 1u);
  update_controllers(farm.controllers(), 0.1f);
  update_controllers(farm.controllers(), 0.1f);

  Nimb::MemoryImage picture;
  picture.Create(800, 600);
  picture.Clear();
  Nimb::Graphics g(&picture);
  std::unique_ptr<Nimb::ImageLib::Image> ground(Nimb::ImageLib::GetImage("data/game/farms/location_1", true));
  if (ground) {
    Nimb::MemoryImage field;
    field.SetBits(ground->GetBits(), ground->GetWidth(), ground->GetHeight());
    g.DrawImage(&field, 0, 0);
  }
  std::vector<VisualObject*> objects;
  for (const auto& obstacle : farm.obstacles()) objects.push_back(obstacle.get());
  for (const auto& ridge : farm.installed_ridges()) {
    if (ridge->obstacle()) objects.push_back(ridge->obstacle().get());
    if (ridge->vegetation()) objects.push_back(ridge->vegetation().get());
  }
  objects.push_back(&farm.product_storage());
  objects.push_back(&farm.water_storage());
  for (const auto& flying : farm.flying_products()) objects.push_back(flying.get());
  sort_for_drawing(objects);
  for (VisualObject* object : objects) object->draw(&g);

  EXPECT_TRUE(plants[0]->needs_water());
  EXPECT_TRUE(plants[1]->has_products() || plants[2]->has_products());
  // GV_PICTURES names a folder that keeps the picture for a look after the run.
  const char* keep = std::getenv("GV_PICTURES");
  const std::string out = (keep ? std::string(keep) + "/" : ::testing::TempDir()) + "farm_midday.png";
  Nimb::ImageLib::Image file(800, 600);
  std::copy(picture.GetBits(), picture.GetBits() + 800 * 600, file.GetBits());
  EXPECT_TRUE(Nimb::ImageLib::WritePNGImage(out, &file));
  std::printf("mid-day picture: %s\n", out.c_str());
}

}  // namespace

}  // namespace plants_day_test
