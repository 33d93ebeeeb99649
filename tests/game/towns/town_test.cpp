// Towns and their traders: traders read from the location's file, their records, and a
// town's record with its traders, quests and quest manager.
#include "tests/game/quests/QuestTestKit.h"

#include <filesystem>

#include "core/lumora/quests/Quest.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "game/app/DataPaths.h"
#include "game/towns/Town.h"
#include "game/towns/Trader.h"

using namespace zorel::green_vale;
using questtest::GameKit;

namespace {

// The path is relative to the current folder, which must be the one the trader loader reads from.
// The body goes inside the farm root element.
void write_location(const std::string& location, const std::string& farm_body) {
  coretest::write_file("xml/locations/" + location + ".xml",
                       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<farm>" + farm_body + "</farm>\n");
}

// The lists vary on purpose: separators with and without a space, names out of order, a repeated
// hammer, and a tool element with no sell attribute.
const char* const shop =
    "<traders smith=\"weapon; tool\" grocer=\"product\"/>"
    "<old_shop><weapon buy=\"b; a\" sell=\"a\"/><tool buy=\"hammer;hammer\"/>"
    "<product buy=\"daisy\" sell=\"daisy\"/></old_shop>";

using Pairs = std::set<Trader::ItemPair>;

// The smith deals in weapon and tool, so the product lists are left out. The two hammers become
// one pair because the lists are sets, giving three pairs to buy; tool has no sell list, so only
// weapon "a" can be sold.
TEST(Trader, ReadsTheListsOfItsKinds) {
  write_location("location_8", shop);
  Trader trader;
  load_trader_kinds(trader, "location_8", "smith");
  EXPECT_EQ(trader.name(), "smith");
  EXPECT_EQ(trader.kinds(), (std::set<std::string>{"tool", "weapon"}));
  EXPECT_EQ(trader.buy_list(), (Pairs{{"tool", "hammer"}, {"weapon", "a"}, {"weapon", "b"}}));
  EXPECT_EQ(trader.sell_list(), (Pairs{{"weapon", "a"}}));
}

// The traders element has no baker attribute, and the name stays empty too: a trader takes its
// name only when its attribute is found.
TEST(Trader, WithoutItsAttributeStaysEmpty) {
  write_location("location_8", shop);
  Trader trader;
  load_trader_kinds(trader, "location_8", "baker");
  EXPECT_TRUE(trader.name().empty());
  EXPECT_TRUE(trader.kinds().empty() && trader.buy_list().empty() && trader.sell_list().empty());
  const std::string bytes = questtest::bytes_of([&](zorel::io::OStream& out) { trader.write(out); });
  // Five four-byte words make the 20 bytes: the version, the name's length and three set counts,
  // each of them zero.
  EXPECT_EQ(bytes, std::string(20, '\0'));  // version, empty name, three empty sets
}

TEST(Trader, ALocationWithoutOldShopKeepsTheLists) {
  write_location("location_8", shop);
  Trader trader;
  load_trader_kinds(trader, "location_8", "grocer");
  write_location("location_7", "<traders grocer=\"product\"/>");
  // The load is made on a trader that is already filled, so the checks can tell lists left alone
  // from lists cleared. The name stays as well: "other" does not replace "grocer".
  trader.load("other", "location_7");
  EXPECT_EQ(trader.name(), "grocer");
  EXPECT_EQ(trader.buy_list(), (Pairs{{"product", "daisy"}}));
}

// A full record must leave the stream good, which also means that reading does not run past its
// last byte.
TEST(Trader, RecordRoundTripsAndEveryCutFails) {
  write_location("location_8", shop);
  Trader trader;
  load_trader_kinds(trader, "location_8", "smith");
  const std::string bytes = questtest::bytes_of([&](zorel::io::OStream& out) { trader.write(out); });
  {
    std::stringbuf buffer(bytes);
    zorel::io::IStream in(&buffer);
    Trader loaded;
    loaded.read(in);
    EXPECT_TRUE(in.good());
    EXPECT_EQ(loaded.name(), trader.name());
    EXPECT_EQ(loaded.kinds(), trader.kinds());
    EXPECT_EQ(loaded.buy_list(), trader.buy_list());
    EXPECT_EQ(loaded.sell_list(), trader.sell_list());
  }
  // Tries each shorter length, from no bytes to one short of the whole. A cut must show in the
  // stream's state, whichever field it falls in; a fresh trader and stream keep one cut from
  // affecting the next.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    std::stringbuf buffer(bytes.substr(0, cut));
    zorel::io::IStream in(&buffer);
    Trader loaded;
    loaded.read(in);
    EXPECT_FALSE(in.good()) << "cut at " << cut;
  }
}

TEST(Town, RecordCarriesTradersQuestsAndManager) {
  GameKit kit;
  // Written before the town is asked for, since a town takes its quests from this file when it is
  // built.
  questtest::write_quest_file("location_8", "<q_a header=\"A\" enabled_sub_quests=\"s\"><sub_quests>"
                                            "<s holder=\"anna\"><dialog><phrase talker=\"anna\" text=\"hi\"/>"
                                            "</dialog></s></sub_quests></q_a>");
  write_location("location_8", shop);
  SimpleTown& town = kit.town("location_8");
  town.quest_manager().update_quests();
  // Asking for the smith puts him in the town's trader map, so at("smith") below can find him in
  // both towns. A second request must return the same object, not a new one.
  town.get_trader("smith");
  EXPECT_EQ(&town.get_trader("smith"), &town.get_trader("smith"));
  const std::string bytes = questtest::bytes_of([&](zorel::io::OStream& out) { write_town(out, town); });
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(0, 8), std::string(8, '\0'));  // the two version words

  std::stringbuf buffer(bytes);
  zorel::io::IStream in(&buffer);
  std::string name;
  std::shared_ptr<SimpleTown> loaded = read_town(in, *kit.game, name);
  ASSERT_TRUE(in.good());
  EXPECT_EQ(name, "location_8");
  EXPECT_EQ(loaded->traders().at("smith").buy_list(), town.traders().at("smith").buy_list());
  EXPECT_TRUE(loaded->quests().find_quest("q_a")->is_active());
  EXPECT_TRUE(loaded->quests().find_quest("q_a")->find_sub_quest("s")->is_enabled());
  EXPECT_EQ(loaded->quest_manager().active_holders(), std::set<std::string>{"anna"});
  // Saving the loaded town again must give the same bytes, which covers parts of the record that
  // the checks above do not name.
  EXPECT_EQ(questtest::bytes_of([&](zorel::io::OStream& out) { write_town(out, *loaded); }), bytes);
}

// No trader is requested before the save, so the trader map is still empty and has to come back
// empty.
TEST(Town, ANeverAskedTraderMapSavesEmptyAndTheMenuRequestClears) {
  GameKit kit;
  SimpleTown town(kit.game.get(), "location_6");  // no quest file: a town without quests
  EXPECT_TRUE(town.quests().quests().empty());
  EXPECT_FALSE(town.game_menu_requested());
  town.request_game_menu();
  EXPECT_TRUE(town.game_menu_requested());
  town.clear_game_menu_request();
  EXPECT_FALSE(town.game_menu_requested());
  const std::string bytes = questtest::bytes_of([&](zorel::io::OStream& out) { town.save(out); });
  std::stringbuf buffer(bytes);
  zorel::io::IStream in(&buffer);
  // Built without a location, so the name checked after the load can only have come from the
  // record.
  SimpleTown loaded(kit.game.get());
  EXPECT_TRUE(loaded.location_name().empty());
  loaded.load(in);
  EXPECT_TRUE(in.good());
  EXPECT_TRUE(loaded.traders().empty());
  EXPECT_EQ(loaded.location_name(), "location_6");
}

// The journal belongs to the game, not the town. The first step shows that an unfinished quest
// keeps its entry; only after the status becomes 1 does the same call remove it.
TEST(Town, StepPrunesAFinishedQuestOfItsJournal) {
  GameKit kit;
  questtest::write_quest_file("location_8", "<q_a header=\"A\"/>");
  SimpleTown& town = kit.town("location_8");
  kit.game->get_quest_info().add_quest("location_8/q_a", "", "", "q_a", "location_8", "");
  town.step(0.032f);
  EXPECT_EQ(kit.game->get_quest_info().entries().size(), 1u);
  town.quests().find_quest("q_a")->set_status(1);
  town.step(0.032f);
  EXPECT_TRUE(kit.game->get_quest_info().entries().empty());
}

}  // namespace

// A town's quest texts come from the language document "xml/<language>/<language>.xml": read
// from the file where no skin holds it, and taken from the program's skin, which holds it
// read already, where one does (a text the skin changed shows it is the skin's).
TEST(Town, QuestTextsComeFromTheLanguageDocumentTheSkinHolds) {
  GameKit kit;
  coretest::write_file("xml/language_id.xml", "<language lang=\"en\"/>");
  // Comes after the language file is written, so that the paths used from here on are those of
  // "en".
  reset_data_paths();
  std::filesystem::create_directories("xml/en");
  coretest::write_file("xml/en/en.xml",
                       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root><quests><location_8><quests><q_a header=\"From the file\"/></quests></location_8>"
                       "</quests></root>");
  questtest::write_quest_file("location_8", "<q_a header=\"A\"/>");
  // Builds a new town on each call, because the texts are taken when a town is built. The lambda
  // returns the header by value, as the town is gone once it ends.
  auto header = [&kit] { return SimpleTown(kit.game.get(), "location_8").quests().find_quest("q_a")->header(); };
  // The quest file says "A", so this also shows that the language document's header takes the
  // place of the quest's own.
  EXPECT_EQ(header(), L"From the file");

  zorel::lumora::reset_skin_setup();
  zorel::lumora::set_text_file("xml/en/en.xml");
  // The text file has to be set before the skin is created, for the skin to hold that document.
  zorel::lumora::create_skin(nullptr);
  ASSERT_NE(zorel::lumora::skin(), nullptr);
  zorel::lumora::skin()->set_text("root/quests/location_8/quests/q_a/@header", L"Held by the skin");
  EXPECT_EQ(header(), L"Held by the skin");

  // A skin of another document leaves the towns to the file.
  zorel::lumora::set_text_file("xml/en/other.xml");
  // The skin is present again but under another document's name, so having a skin is not enough:
  // its document must be the language's own.
  zorel::lumora::create_skin(nullptr);
  EXPECT_EQ(header(), L"From the file");
  // The skin, its setup and the data paths are shared by the whole program, so they are put back
  // for the tests that run later.
  zorel::lumora::release_skin();
  zorel::lumora::reset_skin_setup();
  reset_data_paths();
}
