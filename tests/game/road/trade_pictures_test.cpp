// The trader's buy and sell screens drawn with the game's own skin, texts, fonts and the
// board the data pipeline makes, over the village, written as PNG pictures to look at
// (into GV_PICTURE_DIR, else a folder in the temporary directory).
#include "tests/game/road/TradeTestKit.h"

#include <cstdlib>
#include <filesystem>

#include "core/lumora/screens/ScreenCapture.h"
#include "core/lumora/skins/Skin.h"
#include "engine/res/ImageLib.h"
#include "engine/res/ResourceManager.h"
#include "game/road/BuyShopScreen.h"
#include "game/road/SellShopScreen.h"
#include "tests/game/support/DiskImageHost.h"

using namespace zorel::green_vale;
namespace fs = std::filesystem;

namespace {

// The pictures sit one level deeper, in data/data/game, so names such as
// "data/game/towns/trade_board" are relative to this folder.
const fs::path data_folder = fs::path(GV_SOURCE_DIR) / "data";

// The names here must match those of the offers registered in SetUp. The rake is only in a buy
// list and the p_ products only in a sell list, which is why their other price there is 0.
constexpr char market_location[] =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<farm>"
    "<traders market=\"vegetation; weapon; product\"/>"
    "<old_shop><vegetation buy=\"romashka; carrot; tulip\"/><weapon buy=\"garden_rake\"/>"
    "<product sell=\"p_romashka_1; p_carrot_1; p_tulip_1\"/></old_shop></farm>\n";

// Runs a trade world on small made-up prices but with the real skin. SetUp first builds the world
// and its goods, then moves the working directory to the game's data; TearDown moves it back.
struct TradePictures : tradetest::TradeWorld {
  Trader market;
  fs::path previous;
  std::unique_ptr<gametest::DiskImageHost> host;
  // Holds a plain pointer to host, so it is declared after host and released before it.
  std::unique_ptr<Nimb::ResourceManager> game_resources;
  std::unique_ptr<zorel::lumora::BasicScreen> screen;

  void SetUp() override {
    // Skips before anything is set up; previous then stays empty, which tells TearDown to do
    // nothing.
    if (!fs::exists(data_folder / "data" / "game" / "towns" / "trade_board.png"))
      GTEST_SKIP() << "the data pipeline has not made the pictures";
    TradeWorld::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so it has to be checked
    // here to stop this one too.
    if (HasFatalFailure()) return;
    coretest::write_file("xml/locations/location_1.xml", market_location);
    market = trader("market");
    struct Offer {
      const char* name;
      const char* kind;
      int buy, sell;
    } offers[] = {{"romashka", "vegetation", 15, 8},   {"carrot", "vegetation", 25, 12},
                  {"tulip", "vegetation", 35, 18},     {"garden_rake", "weapon", 120, 0},
                  {"p_romashka_1", "product", 0, 3},   {"p_carrot_1", "product", 0, 4},
                  {"p_tulip_1", "product", 0, 5}};
    for (const Offer& o : offers) {
      tradetest::Good good(o.name, o.kind, o.buy, o.sell);
      good.icon = true;
      if (std::string(o.kind) == "weapon") good.use = o.name;
      trade_services.creator.register_prototype(good);
    }
    // From here on the game's own data.
    previous = fs::current_path();
    // The old directory is already stored, so TearDown can restore it even if the load below
    // fails.
    fs::current_path(data_folder);
    ASSERT_TRUE(lang->load("xml/properties_en.xml"));
    zorel::lumora::set_resource_manifest("xml/resource.xml");
    zorel::lumora::set_skin_file("xml/en/skin_en.xml");
    zorel::lumora::set_skin_language("en");
    zorel::lumora::set_text_file("xml/en/en.xml");
    zorel::lumora::set_data_folder("");  // skin pictures are named from the data folder
    host = std::make_unique<gametest::DiskImageHost>();
    game_resources = std::make_unique<Nimb::ResourceManager>(host.get());
    zorel::lumora::create_skin_and_load(game_resources.get(), "Common");
    zorel::lumora::skin()->load_resources("Game");  // the field's pictures, as a game loads them
    zorel::lumora::skin()->load_resources("shop");
  }
  void TearDown() override {
    if (previous.empty()) return;
    // The system holds plain pointers to screens, so they are popped before the screen itself is
    // destroyed.
    system().pop_all_screens();
    settle();
    screen.reset();
    fs::current_path(previous);
    TradeWorld::TearDown();
    game_resources.reset();
    host.reset();
  }
  // The fixture owns one screen at a time: opening another destroys the one before, so pop that
  // one first and drop references to it.
  template <typename Screen>
  Screen& open() {
    auto made = std::make_unique<Screen>(session.get(), &market);
    Screen& s = *made;
    screen = std::move(made);
    system().push_modal_screen(screen.get());
    settle();
    screen->control()->set_visible(true);
    return s;
  }
  // The village darkened, the screen's face centred over it; the face is returned.
  std::unique_ptr<Nimb::MemoryImage> shoot(const std::string& name) {
    std::unique_ptr<Nimb::MemoryImage> face(zorel::lumora::create_screen_image(screen.get()));
    EXPECT_TRUE(face);
    if (!face) return nullptr;
    Nimb::MemoryImage picture;
    picture.Create(800, 600);
    Nimb::Graphics g(&picture);
    std::unique_ptr<Nimb::MemoryImage> village(gametest::DiskImageHost().GetImage("data/game/towns/location_1", true));
    if (village) g.DrawImage(village.get(), 0, 0);
    // Black at alpha 110 of 255 leaves about 57% of the village's brightness: a channel of 200
    // becomes about 114.
    g.SetColor(Nimb::Color(0, 0, 0, 110));
    g.FillRect(0, 0, 800, 600);
    // A 640 by 480 face lands at (80, 60).
    g.DrawImage(face.get(), (800 - face->GetWidth()) / 2, (600 - face->GetHeight()) / 2);
    const fs::path folder = std::getenv("GV_PICTURE_DIR") ? fs::path(std::getenv("GV_PICTURE_DIR"))
                                                          : fs::temp_directory_path() / "gv_trade_pictures";
    fs::create_directories(folder);
    Nimb::ImageLib::Image png(800, 600);
    // Forces the alpha byte to opaque and keeps the colour: 0x00123456 becomes 0xFF123456.
    for (int i = 0; i < 800 * 600; ++i) png.mBits[i] = picture.GetBits()[i] | 0xFF000000u;
    EXPECT_TRUE(Nimb::ImageLib::WritePNGImage((folder / (name + ".png")).string(), &png));
    return face;
  }
  // Loads the board through a host of its own, so the expected colour does not come from the
  // screen being tested.
  static uint32_t board_pixel(int x, int y) {
    std::unique_ptr<Nimb::MemoryImage> board(gametest::DiskImageHost().GetImage("data/game/towns/trade_board", true));
    return hudtest::pixel(*board, x, y);
  }
};

TEST_F(TradePictures, TheBuyAndSellBoards) {
  game->set_money(1250);
  BuyShopScreen& buy = open<BuyShopScreen>();
  // Three seeds and the rake; the products are not in the trader's buy lists.
  ASSERT_EQ(buy.shown_units().size(), 4u);
  auto face = shoot("trade_buy");
  ASSERT_TRUE(face);
  // The screen is its board: 640 by 480, the awning untouched at the top right.
  EXPECT_EQ(face->GetWidth(), 640);
  EXPECT_EQ(face->GetHeight(), 480);
  EXPECT_TRUE(hudtest::near(hudtest::pixel(*face, 600, 20), board_pixel(600, 20)));
  // The money in its strip, the rows below it on the parchment (which starts at 136).
  EXPECT_EQ(buy.money_text().text(), L"1,250");
  EXPECT_GE(buy.money_text().position().y(), 88);
  EXPECT_LE(buy.money_text().position().y() + buy.money_text().dimensions().height(), 128);
  EXPECT_GE(buy.shown_units().front()->position().y(), 128);
  int bottom = 0;
  // Each pass overwrites the value, so it ends as the lower edge of the last row, which must stay
  // 24 pixels clear of the 480 high board's bottom.
  for (const auto& unit : buy.shown_units()) bottom = unit->position().y() + unit->dimensions().height();
  EXPECT_LE(bottom, 456);

  // Must come before the next open, which destroys the buy screen; buy is not usable after that.
  system().pop_all_screens();
  settle();
  game->set_location("location_1");
  give("p_romashka_1", 5);
  give("p_carrot_1", 2);
  give("p_tulip_1", 1);
  SellShopScreen& sell = open<SellShopScreen>();
  ASSERT_EQ(sell.units().size(), 3u);
  shoot("trade_sell");
  // The amounts given are 5, 2 and 1, all different, so the count alone shows which good is in the
  // first row.
  EXPECT_EQ(sell.units().front()->count_text().text(), L"x2");  // carrots first, by name
}

}  // namespace
