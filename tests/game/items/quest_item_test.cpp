// Quest items: their answers, their reach, their saved form, and where their picture is
// looked for: never outside the quest items' folder, whatever name a save holds.
#include <gtest/gtest.h>

#include <string>

#include "core/lumora/skins/SkinSetup.h"
#include "core/lumora/skins/SkinTestKit.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/items/QuestItem.h"
#include "tests/core/support/StreamBytes.h"
#include "tests/game/items/ItemDataKit.h"

using namespace zorel::green_vale;
using streamtest::Bytes;
using zorel::math::Point2I;

namespace {

// A main skin without images of its own: every picture comes from a file through the host,
// which records the paths asked for.
struct QuestItems : ::testing::Test {
  skintest::SkinWorld world;
  Nimb::MemoryImage screen;
  QuestItems() {
    zorel::lumora::set_resource_manifest(world.folder / "none.xml");
    zorel::lumora::set_skin_file(world.write("skin.xml", "<root/>"));
    zorel::lumora::set_text_file(world.write("en.xml", "<root/>"));
    zorel::lumora::create_skin(&world.resources);
    screen.Create(64, 64);
  }
  // The item read from a saved record with that name, then drawn.
  QuestItem drawn_from_save(const std::string& name) {
    itemstest::Reader reader(Bytes().header().word(0).word(0).byte(0).str(name).word(30).word(31).data);
    QuestItem item;
    item.read(reader.in);
    EXPECT_TRUE(reader.in.good());
    Nimb::Graphics g(&screen);
    item.draw(&g);
    return item;
  }
  bool asked_for(const std::string& part) const {
    for (const std::string& path : world.host.asked)
      if (path.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(QuestItems, APlainNameFallsBackToItsFileAndDrawsCentred) {
  world.host.existing.insert("data/quest_items/old_key");
  QuestItem item = drawn_from_save("old_key");
  EXPECT_STREQ(item.name(), "old_key");
  EXPECT_EQ(item.position(), Point2I(30, 31));
  EXPECT_EQ(item.drop_data(), Point2I(30, 31));
  EXPECT_TRUE(asked_for("data/quest_items/old_key"));
}

TEST_F(QuestItems, ANameFromASaveNeverReachesAPathOutsideTheFolder) {
  for (const char* name : {"../../etc/passwd", "..", "/etc/passwd", "..\\..\\boot.ini", "sub/../../x", "c:secret"}) {
    SCOPED_TRACE(name);
    world.host.asked.clear();
    QuestItem item = drawn_from_save(name);
    EXPECT_STREQ(item.name(), name);  // the name itself is kept for the quests
    EXPECT_FALSE(asked_for("quest_items/")) << world.host.asked.size();
  }
}

TEST(QuestItemNames, OnlyOnePlainFileNameIsAcceptedForAPicture) {
  struct Case {
    const char* name;
    bool plain;
  } cases[] = {{"old_key", true},  {"wine_cork.png", true}, {"..x", true}, {"", false},     {".", false},
               {"..", false},      {"a/b", false},          {"a\\b", false}, {"/abs", false}, {"c:x", false}};
  for (const Case& c : cases) EXPECT_EQ(is_plain_file_name(c.name), c.plain) << c.name;
}

TEST(QuestItemAnswers, AreThoseOfAnItemThatIsNeverSold) {
  QuestItem item;
  item.set_name("shell");
  item.set_position(Point2I(5, 6));
  EXPECT_STREQ(item.kind(), "quest_item");
  EXPECT_EQ(item.buy_price(), 0);
  EXPECT_EQ(item.sell_price(), 0);
  EXPECT_EQ(item.create_icon(), nullptr);
  EXPECT_FALSE(item.in_farm_inventory());
  EXPECT_EQ(item.pick_radius(), 20);
  auto copy = std::static_pointer_cast<QuestItem>(item.clone());
  EXPECT_STREQ(copy->name(), "shell");
  EXPECT_EQ(copy->position(), Point2I(0, 0));
}

}  // namespace
