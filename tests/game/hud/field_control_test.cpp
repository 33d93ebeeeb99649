// The field of "location_1": what it gathers to draw and in which order, the cursor mode it
// keeps, clicks another control took, the weather overlay and the debug keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/lumora/config/Config.h"
#include "core/lumora/config/ConfigKeys.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/Input.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/farm/Obstacle.h"
#include "game/farm/ProductStorage.h"
#include "game/farm/WaterStorage.h"
#include "game/hud/FieldControl.h"
#include "game/hud/HintLayer.h"
#include "game/hud/WellControl.h"
#include "game/items/DroppedItem.h"
#include "tests/engine/gfx/RecordingImage.h"
#include "tests/game/hud/FarmHudKit.h"

namespace {

namespace gv = zorel::green_vale;
using zorel::math::Point2I;

void set_cheats(bool on) {
  zorel::lumora::Config::app().set("debug/@cheats_enabled", on);
  zorel::lumora::config_keys::cheats_enabled.sync();
}

struct Field : ::testing::Test {
  hudfarm::FarmDay day;
  zorel::lumora::Input input;
  ~Field() override { set_cheats(false); }
  std::unique_ptr<gv::FieldControl> field() { return std::make_unique<gv::FieldControl>(&day.root, day.farm.get()); }
  void press_key(gv::FieldControl& f, int key) {
    zorel::lumora::KeyPressEvent e(input, key, false);
    f.process_event(e);
  }
  int index_of(const std::vector<gv::VisualObject*>& objects, gv::VisualObject* o) {
    auto it = std::find(objects.begin(), objects.end(), o);
    return it == objects.end() ? -1 : static_cast<int>(it - objects.begin());
  }
};

}  // namespace

TEST_F(Field, CoversTheScreenWithItsLocationPicture) {
  auto f = field();
  EXPECT_EQ(f->position(), Point2I(0, 0));
  EXPECT_EQ(f->dimensions(), zorel::math::Dimensions2I(800, 600));
  EXPECT_NE(f->background(), nullptr);
  EXPECT_EQ(f->weather_overlay(), nullptr);  // weather 0 has none
}

// The collection order: the well first, the obstacles, each bed followed by its plant, ...,
// and last the storages, the power-ups and the marks.
TEST_F(Field, GathersObjectsInFieldOrder) {
  day.farm->install_well("pail_wood", 3, 20, 4, 30);
  auto plant = day.plant("romashka", 1);
  auto f = field();
  const std::vector<gv::VisualObject*> objects = f->collect_objects();
  ASSERT_GE(objects.size(), 10u);
  ASSERT_NE(f->well_control(), nullptr);
  EXPECT_EQ(objects.front(), f->well_control());
  const auto& bed = *std::next(day.farm->installed_ridges().begin());
  const int bed_at = index_of(objects, bed->obstacle().get());
  ASSERT_GE(bed_at, 0);
  EXPECT_EQ(index_of(objects, plant.get()), bed_at + 1);
  const size_t n = objects.size();
  EXPECT_EQ(objects[n - 8], &day.farm->water_storage());
  EXPECT_EQ(objects[n - 7], &day.farm->product_storage());
  EXPECT_EQ(objects[n - 1], &day.farm->marks_obstacle());
}

// A prize is either sorted with the field or drawn above it, never both.
TEST_F(Field, PrizeLayerFollowsItsOnTopFlag) {
  auto prize = std::make_shared<gv::DroppedItem>();
  day.farm->dropped_items()[7] = prize;
  auto f = field();
  auto objects = f->collect_objects();
  EXPECT_EQ(std::count(objects.begin(), objects.end(), prize.get()), 1);
  prize->set_on_top(true);
  objects = f->collect_objects();
  EXPECT_EQ(std::count(objects.begin(), objects.end(), prize.get()), 0);
}

TEST_F(Field, CursorModeOverEmptyGroundIsNormal) {
  auto f = field();
  EXPECT_EQ(f->cursor_mode(), 0);
  input.set_cursor_position(Point2I(20, 590));
  zorel::lumora::PositionEvent move(input, Point2I(1, 0));
  f->process_event(move);
  EXPECT_EQ(f->cursor_mode(), 1);
}

// An event that another control took is left alone.
TEST_F(Field, TakenEventsAreIgnored) {
  auto f = field();
  input.set_cursor_position(Point2I(20, 590));
  zorel::lumora::PositionEvent move(input, Point2I(1, 0));
  move.set_acceptor(&day.root);
  EXPECT_FALSE(static_cast<bool>(f->process_event(move)));
  EXPECT_EQ(f->cursor_mode(), 0);
}

// T climbs the tree marks one a press from none up to the sixth; without cheats no key acts.
TEST_F(Field, DebugKeysNeedCheats) {
  auto f = field();
  press_key(*f, 84);
  press_key(*f, 79);
  EXPECT_FALSE(day.game->has_mark("treemark_1"));
  EXPECT_FALSE(f->shows_obstacles());
  set_cheats(true);
  for (int press = 1; press <= 7; ++press) {
    press_key(*f, 84);
    for (int mark = 1; mark <= 6; ++mark)
      EXPECT_EQ(day.game->has_mark("treemark_" + std::to_string(mark)), mark <= press) << press << " " << mark;
  }
  press_key(*f, 79);
  press_key(*f, 87);
  press_key(*f, 66);
  EXPECT_TRUE(f->shows_obstacles());
  EXPECT_TRUE(f->shows_way_map());
  EXPECT_TRUE(f->shows_paths());
  press_key(*f, 70);
  EXPECT_TRUE(day.farm->is_day_over());
}

// The field joins the game's events while it lives and leaves them when it goes.
TEST_F(Field, HintLayerListensWhileTheFieldLives) {
  auto f = field();
  const Point2I at(400, 300);
  day.game->get_event_listeners().fire_well_used(2, &at);
  EXPECT_EQ(f->hint_layer().impl().texts().size(), 1u);
  f.reset();
  day.game->get_event_listeners().fire_well_used(2, &at);  // nobody left to crash into
}

// Days pass through the game: a day's end draws the next day's weather, none before the
// fifth day, and a field built then lays that weather's own picture over the farm (sun for 1,
// rain for 2, nothing for 0).
TEST_F(Field, EachDaysFieldShowsItsWeathersPicture) {
  const char* const pictures[] = {nullptr, "location_1_sun", "location_1_rain"};
  std::set<int> seen;
  for (int n = 1; n <= 60 && seen.size() < 3; ++n) {
    SCOPED_TRACE("day " + std::to_string(n));
    day.game->next_day();
    ASSERT_EQ(day.game->get_day(), n);
    day.farm->end_day();
    const int weather = day.farm->weather();
    ASSERT_TRUE(weather >= 0 && weather <= 2) << weather;
    if (n < 5) {
      EXPECT_EQ(weather, 0);
    }
    seen.insert(weather);
    auto f = field();
    if (!pictures[weather]) {
      EXPECT_EQ(f->weather_overlay(), nullptr);
      continue;
    }
    ASSERT_NE(f->weather_overlay(), nullptr);
    const std::string& path = f->weather_overlay()->mFilePath;
    EXPECT_NE(path.find(pictures[weather]), std::string::npos) << path;
    EXPECT_EQ(f->weather_overlay()->GetWidth(), 800);
  }
  EXPECT_EQ(seen.size(), 3u);
}

// The weather's picture of the field covers it whole: while none of its pixels lets anything
// through, the background under it is not drawn (it could not be seen); with a pixel that lets
// the background through, drawn tinted, or without a weather picture, the background is drawn
// first, under it.
TEST_F(Field, AnOpaqueWeatherPictureSparesTheBackgroundUnderIt) {
  for (int n = 1; n <= 60 && day.farm->weather() == 0; ++n) {
    day.game->next_day();
    day.farm->end_day();
  }
  ASSERT_NE(day.farm->weather(), 0);
  auto f = field();
  auto* overlay = dynamic_cast<Nimb::MemoryImage*>(f->weather_overlay());
  ASSERT_NE(overlay, nullptr);
  ASSERT_NE(f->background(), nullptr);
  auto drawn = [&](bool tinted) {
    gfxtest::RecordingImage screen(800, 600);
    Nimb::Graphics g(&screen);
    if (tinted) {
      g.SetColorizeImages(true);
      g.SetColor(Nimb::Color(255, 255, 255, 128));
    }
    f->draw_to(&g, 0, 0);
    return screen.sources;
  };
  auto count = [](const std::vector<Nimb::Image*>& sources, Nimb::Image* image) {
    return std::count(sources.begin(), sources.end(), image);
  };
  std::vector<Nimb::Image*> sources = drawn(false);
  EXPECT_EQ(count(sources, f->background()), 0);
  EXPECT_EQ(count(sources, overlay), 1);
  sources = drawn(true);
  ASSERT_EQ(count(sources, f->background()), 1);
  EXPECT_LT(std::find(sources.begin(), sources.end(), f->background()),
            std::find(sources.begin(), sources.end(), overlay));
  for (uint32_t alpha : {0u, 254u}) {
    SCOPED_TRACE(alpha);
    uint32_t& pixel = overlay->GetBits()[size_t(599) * 800 + 799];
    const uint32_t kept = pixel;
    pixel = (pixel & 0xFFFFFF) | alpha << 24;
    overlay->BitsChanged();
    EXPECT_EQ(count(drawn(false), f->background()), 1);
    pixel = kept;
    overlay->BitsChanged();
  }
  EXPECT_EQ(count(drawn(false), f->background()), 0);

  for (int n = 0; n < 60 && day.farm->weather() != 0; ++n) {
    day.game->next_day();
    day.farm->end_day();
  }
  ASSERT_EQ(day.farm->weather(), 0);
  auto plain = field();
  ASSERT_EQ(plain->weather_overlay(), nullptr);
  gfxtest::RecordingImage screen(800, 600);
  Nimb::Graphics g(&screen);
  plain->draw_to(&g, 0, 0);
  EXPECT_EQ(count(screen.sources, plain->background()), 1);
}
