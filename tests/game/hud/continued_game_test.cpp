// A game that the player quits and continues is the same game: what it holds can be made
// again by name (the products and quest objects held, the power-ups), from the autosave and
// from a numbered slot alike.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/farm/ItemCreator.h"
#include "game/farm/Product.h"
#include "game/items/InventoryManager.h"
#include "game/items/QuestItem.h"
#include "game/day/GameScreen.h"
#include "game/pests/Bug.h"
#include "game/pests/BugArriver.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/session/GameRoot.h"
#include "game/state/SaveFiles.h"
#include "game/towns/Town.h"
#include "tests/game/hud/ProgramDayKit.h"

namespace gv = zorel::green_vale;

namespace {

struct ContinuedGame : programday::ProgramDay, ::testing::WithParamInterface<bool> {
  // The autosave, or slot 0 loaded as the load screen does.
  void save_and_load(bool from_slot) {
    if (!from_slot) {
      save_and_continue();
      return;
    }
    gv::SavedGames& saved = *session->get_saved_games();
    saved.get_slots();
    ASSERT_TRUE(saved.save_slot(0));
    ASSERT_TRUE(saved.load_slot(gv::GameSession::mode_name, 0));
    adopt_game();
  }
};

TEST_P(ContinuedGame, KnowsEveryItemItHoldsByName) {
  game->set_location("location_1");
  for (int i = 0; i < 3; ++i) {
    auto rose = std::make_shared<gv::Product>();
    rose->set_name("p_rose_1");
    game->add_item(rose);
  }
  auto shell = std::make_shared<gv::QuestItem>();
  shell->set_name("snail_shell");
  game->add_item(shell);
  ASSERT_FALSE(program.has_item(*game, "p_rose_1"));  // never grown in this game

  save_and_load(GetParam());
  game->set_location("location_1");
  for (const char* name : {"p_rose_1", "snail_shell", "owl", "altar", "neptun", "horn", "clock", "water",
                           "simple_sword"}) {
    ASSERT_TRUE(program.has_item(*game, name)) << name;
    std::shared_ptr<gv::InventoryItem> made = program.create_item(*game, name);
    ASSERT_NE(made, nullptr) << name;
    EXPECT_STREQ(made->name(), name);
  }
  EXPECT_STREQ(program.create_item(*game, "p_rose_1")->kind(), gv::Product().kind());
  EXPECT_STREQ(program.create_item(*game, "snail_shell")->kind(), "quest_item");
  // The held ones are counted by a copy made by name, as the quests' conditions count them.
  std::shared_ptr<gv::InventoryItem> rose = program.create_item(*game, "p_rose_1");
  EXPECT_EQ(game->get_inventory_for(*rose).count(*rose), 3);
  std::shared_ptr<gv::InventoryItem> held_shell = program.create_item(*game, "snail_shell");
  EXPECT_EQ(game->get_inventory_for(*held_shell).count(*held_shell), 1);
}

INSTANTIATE_TEST_SUITE_P(FromTheAutosaveOrASlot, ContinuedGame, ::testing::Bool());

using OneStore = programday::ProgramDay;

// Each game holds one store of item prototypes, which goes with the game: loads and new games
// one after another in one run leave only the running game's store.
TEST_F(OneStore, EveryGameHasItsOwnStoreWhichGoesWithIt) {
  gv::SavedGames& saved = *session->get_saved_games();
  std::weak_ptr<gv::ItemCreator> store = game->item_store();
  ASSERT_FALSE(store.expired());
  ASSERT_TRUE(session->save_progress());
  for (int i = 0; i < 20; ++i) {
    if (i % 2 == 0) {
      ASSERT_TRUE(saved.load_autosave(gv::GameSession::mode_name)) << i;
    } else {
      saved.new_game(gv::GameSession::mode_name);
    }
    adopt_game();
    EXPECT_TRUE(store.expired()) << i;  // the game before went with its store
    store = game->item_store();
    ASSERT_FALSE(store.expired()) << i;
    EXPECT_EQ(game->get_item_creator(), store.lock().get()) << i;
    EXPECT_TRUE(program.has_item(*game, "owl")) << i;
  }
}

// What a farm shows of itself, field by field, for comparing a live farm with its copy read back.
std::vector<std::string> farm_fields(gv::Farm& f) {
  std::vector<std::string> fields;
  auto add = [&fields](const std::string& name, const std::string& value) { fields.push_back(name + "=" + value); };
  const gv::BugArriver& arriver = f.bug_arriver();
  add("waves", std::to_string(arriver.waves().size()));
  add("wave_loop", std::to_string(arriver.wave_loop()));
  add("current_wave", std::to_string(arriver.current_wave_index()));
  add("next_wave", std::to_string(arriver.next_wave_index()));
  add("groups_done", std::to_string(arriver.groups_done()));
  add("thieves", std::to_string(arriver.thief_templates().size()));
  for (const gv::BugThief& thief : arriver.pending_thieves()) {
    int bed = -1, place = 0;
    for (const auto& ridge : f.installed_ridges()) {
      if (static_cast<gv::PlantBed*>(ridge.get()) == thief.bed) bed = place;
      ++place;
    }
    add("thief", thief.bug_name + " for " + thief.product_name + " on bed " + std::to_string(bed) + " in " +
                     std::to_string(thief.timer) + " s");
  }
  for (const gv::BugGroup& group : arriver.group_queue()) {
    std::string bugs;
    for (const std::string& bug : group.bugs) bugs += bug + ";";
    add("group", bugs + " " + std::to_string(group.delay));
  }
  for (const auto& bug : f.bugs())
    add("bug", bug->name() + " " + std::to_string(bug->position().x()) + "," + std::to_string(bug->position().y()));
  add("days_on_farm", std::to_string(f.days_on_farm()));
  add("day_length", std::to_string(f.day_length()));
  add("day_time_left", std::to_string(f.day_time_left()));
  add("weather", std::to_string(f.weather()));
  add("water_capacity", std::to_string(f.water_storage_capacity()));
  add("product_capacity", std::to_string(f.product_storage_capacity()));
  add("owl", std::to_string(f.owl().level()));
  add("altar", std::to_string(f.altar().level()));
  add("clock", std::to_string(f.clock().level()));
  add("marks_obstacle", std::to_string(f.marks_obstacle().current()));
  add("orders", std::to_string(f.bouquets_count()));
  add("well_level", std::to_string(f.well_level()));
  for (const auto& ridge : f.installed_ridges())
    add("ridge", ridge->vegetation() ? ridge->vegetation()->name() : std::string("-"));
  gv::InventoryGroup* products = f.inventory().find_group("product");
  if (products)
    for (const auto& entry : products->items()) add("product " + entry.first, std::to_string(entry.second.size()));
  return fields;
}

std::vector<std::string> game_fields(gv::Game& g) {
  std::vector<std::string> fields;
  auto add = [&fields](const std::string& name, const std::string& value) { fields.push_back(name + "=" + value); };
  add("day", std::to_string(g.get_day()));
  add("money", std::to_string(g.get_money()));
  add("experience", std::to_string(g.get_experience()));
  for (const std::string& mark : g.marks()) add("mark", mark);
  for (const std::string& town : g.enabled_towns()) {
    add("town", town);
    gv::QuestManager& quests = g.get_town(town)->quest_manager();
    for (const std::string& quest : quests.active_quests()) add("quest", quest);
    for (const auto& entry : quests.holder_sub_quests())
      for (gv::QuestManager::SubQuest* sub : entry.second) add("step", entry.first + "/" + (sub ? sub->name() : "-"));
  }
  for (const std::string& farm : g.enabled_farms()) add("farm", farm);
  add("helper", g.get_helper() ? "yes" : "no");
  for (const auto& farm : g.farms()) {
    add("farm record", farm.first);
    for (const std::string& field : farm_fields(*farm.second)) add(farm.first, field);
  }
  return fields;
}

// A game saved, read back and saved again gives the same bytes, and the game read back holds
// what the live game holds, field by field: its pests and their schedule, storages,
// power-ups, marks, orders, items with a prototype for every name held, and quest progress.
TEST_F(OneStore, ASavedGameReadBackIsTheSameGame) {
  game->set_difficulty(0);  // as the difficulty choice does; a load adds its mark
  game->set_location("location_1");
  game->enter_farm();
  gv::Farm& f = *game->get_current_farm();
  for (const std::string& kind : f.bug_arriver().bug_kinds()) gv::Bug(&f).reinit_and_load(kind);
  for (int day = 0; day < 3; ++day) {
    game->next_day();
    auto screen = std::make_unique<gv::GameScreen>(session.get());
    system().push_screen(screen.get());
    // Two days end at once; the third runs until pests have come.
    if (day < 2) f.end_day_now();
    for (int i = 0; i < 3000 && !f.is_day_over() && f.bugs().size() < 2; ++i) frame();
    for (int i = 0; i < 3; ++i) frame();
    system().pop_all_screens();
    frame();
    screen.reset();
    game->enter_farm();
  }
  // A strawberry on the second farm has grown its product: the cricket of that farm is on
  // its way for it.
  game->enable_farm("location_2");
  gv::Farm& other_farm = *game->get_farm("location_2");
  auto strawberry = std::dynamic_pointer_cast<gv::Vegetation>(program.create_item(*game, "strawberry"));
  ASSERT_NE(strawberry, nullptr);
  ASSERT_TRUE(other_farm.add_vegetation(strawberry));
  strawberry->grow_product();
  ASSERT_EQ(other_farm.bug_arriver().pending_thieves().size(), 1u);
  gv::GameRoot& live = static_cast<gv::GameRoot&>(*game);
  const std::string first = gv::object_file_bytes([&](zorel::io::OStream& out) { gv::GameRoot::save(out, live); });
  gv::GameRoot loaded;
  ASSERT_EQ(gv::read_object_bytes(first, [&](zorel::io::IStream& in) { gv::GameRoot::load(in, loaded); }),
            gv::ReadOutcome::read);
  const std::string second = gv::object_file_bytes([&](zorel::io::OStream& out) { gv::GameRoot::save(out, loaded); });
  EXPECT_EQ(second.size(), first.size());
  EXPECT_TRUE(second == first);
  ASSERT_FALSE(f.bug_arriver().group_queue().empty());
  ASSERT_EQ(loaded.get_farm("location_2")->bug_arriver().pending_thieves().size(), 1u);
  EXPECT_EQ(game_fields(loaded), game_fields(live));
  // Every name held has a prototype in the game read back.
  for (gv::InventoryManager* inventory : {&live.get_inventory(), &f.inventory()}) {
    for (const char* kind : {"product", "vegetation", "water", "weapon", "quest_item"}) {
      gv::InventoryGroup* group = inventory->find_group(kind);
      if (group == nullptr) continue;
      for (const auto& entry : group->items()) EXPECT_TRUE(program.has_item(loaded, entry.first)) << entry.first;
    }
  }
}

}  // namespace
