// The trophy room: each medal's picture, hover picture and tooltip by its kind and level, its
// place from its own node, the new medals' particles (only with 3-D acceleration) deleted in
// the 157th update of 0.032 s, the new flag cleared in any case, the hover limited to the
// picture's opaque pixels, the background, and the three ways out, each one pop.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/lumora/gui/TextTooltip.h"
#include "core/lumora/screens/BasicScreen.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/swrender/DDInterface.h"
#include "game/frontend/TrophyRoomScreen.h"
#include "tests/game/frontend/FrontEndKit.h"

namespace gv = zorel::green_vale;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

namespace {

constexpr uint32_t kOpaque = 0xFFC08020;

// A 72 x 72 medal picture whose top-left 10 x 10 corner is transparent.
std::unique_ptr<Nimb::MemoryImage> medal_picture() {
  auto image = hudtest::solid(72, 72, kOpaque);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) hudtest::set_pixel(*image, x, y, 0x00000000);
  return image;
}

struct TrophyRoom : fronttest::FrontEnd {
  gv::MedalList medals;

  void SetUp() override {
    FrontEnd::SetUp();
    gv::add_missing_medals(medals);
    for (const char* key : {"bug_kill_0", "bug_kill_2", "game_win_0", "trade_medal_0"}) {
      pictures->add(std::string("data/trophy_room/sized/") + key, medal_picture());
      pictures->add(std::string("data/trophy_room/sized/") + key + "_overed", hudtest::solid(72, 72, 0xFFFFFFFF));
    }
    resources->add_font("root/tooltip/font");
    // The room's background gives the screen its size, as in the game.
    pictures->add("data/trophy_room/background", hudtest::solid(800, 600, 0xFF336622));
    set("root/trophy_room_screen", "background", "data/trophy_room/background");
    zorel::lumora::skin()->set_text("root/medals/@bug_kill_0", L"Pest Patrol: defeat 50 pests.");
    zorel::lumora::skin()->set_text("root/medals/@bug_kill_2", L"Silver Patrol: 150 more. Next: 300 more.");
    // The celebration's particles: a picture and the game's sparkles record in the common skin.
    const std::string folder = base.folder.path.string() + "/";
    zorel::lumora::set_data_folder(folder);
    std::ifstream sparkles(std::string(GV_SOURCE_DIR) + "/data/particles/sparkles.psi", std::ios::binary);
    base.write("fx/sparkles.psi", std::string(std::istreambuf_iterator<char>(sparkles), {}));
    base.host.existing = {folder + "fx/sparkle.png"};
    zorel::lumora::set_common_skin_file(base.write(
        "common.xml", "<root><particles><trophy-room path=\"fx/sparkle.png\" psi=\"fx/sparkles.psi\"/>"
                      "</particles></root>"));
    zorel::lumora::create_common_skin(&base.resources);
  }
  void TearDown() override {
    pop_all();
    screen.reset();
    floor.reset();
    zorel::lumora::release_common_skin();
    FrontEnd::TearDown();
  }
  // The display as running with or without Direct3D.
  void set_3d(bool on) {
    if (app->mDDInterface == nullptr) app->mDDInterface = new Nimb::DDInterface(app.get());
    app->mDDInterface->mIs3D = on;
  }
  void push_floor() {
    if (floor) return;
    floor = std::make_unique<zorel::lumora::BasicScreen>(&system(), "");
    system().push_screen(floor.get());
    settle();
  }
  std::shared_ptr<gv::Medal> medal(const std::string& name) { return gv::find_medal(medals, name); }
  gv::TrophyRoomScreen& open() {
    screen = std::make_unique<gv::TrophyRoomScreen>(session.get(), medals);
    // A screen below, so that a second pop would show.
    push_floor();
    system().push_modal_screen(screen.get());
    settle();
    return *screen;
  }
  const gv::TrophyRoomScreen::MedalData& shown(const std::string& name) {
    for (const auto& data : screen->medals())
      if (data->medal->get_name() == name) return *data;
    throw std::runtime_error("no such medal: " + name);
  }
  std::unique_ptr<gv::TrophyRoomScreen> screen;
  std::unique_ptr<zorel::lumora::BasicScreen> floor;
};

std::wstring tooltip_text(const gv::TrophyRoomScreen::MedalData& data) {
  auto* tip = dynamic_cast<zorel::lumora::TextTooltip*>(data.image->tooltip().get());
  return tip ? tip->text() : L"(no text tooltip)";
}

}  // namespace

TEST_F(TrophyRoom, WithNoMedalEarnedEveryKindShowsItsFirstLevel) {
  open();
  ASSERT_EQ(screen->medals().size(), medals.size());
  for (size_t i = 0; i < medals.size(); ++i) EXPECT_EQ(screen->medals()[i]->medal, medals[i]);
  const auto& bugs = shown("bug_kill");
  ASSERT_NE(bugs.image->image(), nullptr);
  EXPECT_EQ(bugs.image->image_size(), Dimensions2I(72, 72));
  EXPECT_EQ(tooltip_text(bugs), L"Pest Patrol: defeat 50 pests.");
  ASSERT_NE(bugs.image->hover_spot().image(), nullptr);
  // A missing text shows its path.
  EXPECT_EQ(tooltip_text(shown("game_win")), L"root/medals/@game_win_0");
  // A kind without a picture has none, and keeps its own size.
  EXPECT_EQ(shown("gather_product").image->image(), nullptr);
  EXPECT_EQ(gv::TrophyRoomScreen::medal_key(*medal("dragon_medal")), "dragon_medal_0");
}

TEST_F(TrophyRoom, ANewMedalIsCelebratedWithThreeDOnceAndForFiveSeconds) {
  set_3d(true);
  set("root/trophy_room_screen/medals/bug_kill", "position", "100; 200");
  auto bugs_medal = medal("bug_kill");
  bugs_medal->increase_level();
  bugs_medal->increase_level();
  ASSERT_TRUE(bugs_medal->is_new());
  // Built and not yet pushed: every update below is one the test counts.
  screen = std::make_unique<gv::TrophyRoomScreen>(session.get(), medals);
  const auto& bugs = shown("bug_kill");
  EXPECT_EQ(tooltip_text(bugs), L"Silver Patrol: 150 more. Next: 300 more.");
  EXPECT_FALSE(bugs_medal->is_new());
  // The control covers the screen.
  ASSERT_EQ(bugs.particles.parent(), screen->control());
  auto& manager = const_cast<zorel::lumora::StaticParticles&>(bugs.particles).manager();
  ASSERT_EQ(manager.system_count(), 1);
  EXPECT_EQ(bugs.particles.dimensions(), Dimensions2I(800, 600));
  // An old medal's particles stay out of the tree.
  EXPECT_EQ(shown("trade_medal").particles.parent(), nullptr);
  // Five seconds of the application's update steps (the game's 0.032 s: 156 steps leave
  // 0.008 s and the 157th ends them); the test's application steps by its first 10 ms.
  const int64_t step_ms = app->update_step_ms();
  ASSERT_GT(step_ms, 0);
  const int steps = static_cast<int>((5000 + step_ms - 1) / step_ms);
  for (int i = 0; i < steps - 1; ++i) screen->on_calculate();
  EXPECT_GT(screen->particles_timer(), 0.0f);
  EXPECT_EQ(manager.system_count(), 1);
  screen->on_calculate();
  screen->on_calculate();  // float steps may leave a crumb for one more
  EXPECT_EQ(screen->particles_timer(), 0.0f);
  EXPECT_EQ(manager.system_count(), 0);
  // Ended once: the timer stays at 0.
  screen->on_calculate();
  EXPECT_EQ(screen->particles_timer(), 0.0f);
  // Looked at once: the next opening has nothing to celebrate.
  open();
  EXPECT_EQ(shown("bug_kill").particles.parent(), nullptr);
}

TEST_F(TrophyRoom, WithoutThreeDNewMedalsLoseTheirFlagWithoutParticles) {
  set_3d(false);
  auto bugs_medal = medal("bug_kill");
  bugs_medal->increase_level();
  bugs_medal->increase_level();
  open();
  EXPECT_FALSE(bugs_medal->is_new());
  const auto& bugs = shown("bug_kill");
  EXPECT_EQ(bugs.particles.parent(), nullptr);
  EXPECT_EQ(const_cast<zorel::lumora::StaticParticles&>(bugs.particles).manager().system_count(), 0);
}

TEST_F(TrophyRoom, EachMedalStandsAtItsNodeWhoseSizeFollowsThePicture) {
  set("root/trophy_room_screen/medals/trade_medal", "position", "340; 150");
  set("root/trophy_room_screen/medals/trade_medal", "dimensions", "10; 10");
  open();
  const auto& trade = shown("trade_medal");
  EXPECT_EQ(trade.image->position(), Point2I(340, 150));
  EXPECT_EQ(trade.image->dimensions(), Dimensions2I(72, 72));
  EXPECT_EQ(trade.holder->get_dimensions(), Dimensions2I(72, 72));
}

TEST_F(TrophyRoom, TheHoverPictureShowsOnlyOverOpaquePixels) {
  set("root/trophy_room_screen/medals/bug_kill", "position", "100; 200");
  open();
  gv::MedalStaticImage& image = *shown("bug_kill").image;
  image.on_mouse_move(9, 9);  // the transparent corner
  EXPECT_FALSE(image.is_hovered());
  image.on_mouse_move(10, 10);
  EXPECT_TRUE(image.is_hovered());
  image.on_mouse_leave();
  EXPECT_FALSE(image.is_hovered());
}

TEST_F(TrophyRoom, TheBackgroundSizesTheScreen) {
  pictures->add("data/trophy_room/small_background", hudtest::solid(640, 480, kOpaque));
  set("root/trophy_room_screen", "background", "data/trophy_room/small_background");
  open();
  ASSERT_NE(screen->background_image(), nullptr);
  EXPECT_EQ(screen->control_rect(), Point2I(640, 480));
}

TEST_F(TrophyRoom, AnEmptyBackgroundLeavesNone) {
  set("root/trophy_room_screen", "background", "");
  open();
  EXPECT_EQ(screen->background_image(), nullptr);
  EXPECT_EQ(screen->back_button().label_text(), L"Back");
}

struct Way {
  const char* name;
  void (*leave)(gv::TrophyRoomScreen&);
};

class TrophyRoomLeaving : public TrophyRoom, public ::testing::WithParamInterface<Way> {};

TEST_P(TrophyRoomLeaving, PopsTheScreenOnce) {
  open();
  const size_t below = stack().size() - 1;
  GetParam().leave(*screen);
  settle();
  EXPECT_EQ(stack().size(), below);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TrophyRoomLeaving,
    ::testing::Values(Way{"back", [](gv::TrophyRoomScreen& s) { fronttest::FrontEnd::click(s.back_button()); }},
                      Way{"escape", [](gv::TrophyRoomScreen& s) { s.on_escape(); }},
                      Way{"enter", [](gv::TrophyRoomScreen& s) { s.on_accept(); }}),
    [](const ::testing::TestParamInfo<Way>& info) { return std::string(info.param.name); });
