// The text tooltip: where its text comes from, wrapping at a third of the application's width,
// size around the text with padding and margins, clicks; the frame image from the skin; and a
// hovered control showing its framed tooltip where the screen system places it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/animation/Animation.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/Input.h"
#include "core/lumora/gui/StaticText.h"
#include "core/lumora/gui/TextTooltip.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinTestKit.h"
#include "gui_test_util.h"
#include "text_test_font.h"

namespace {

using namespace zorel::lumora;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

const char* const tip_path = "root/tip";

// A language skin with a text at the tooltip's path and one at another path.
struct TextWorld : skintest::SkinWorld {
  TextWorld() {
    set_text_file(write("xml/en/en.xml",
                        "<root><tip><text>Plant seeds here</text></tip><hint>Water daily</hint></root>"));
    create_skin(&resources);
  }
};

// Fits a text in the fixed 10-pixel font (the tooltip's own font is the system one).
void use_fixed_font(TextTooltip& tip, gui_test::FixedFont& font) {
  tip.text_control()->set_font(&font);
  tip.set_text(tip.text());
}

TEST(TextTooltip, TextComesFromTheSkinAGivenPathOrStandsAsGiven) {
  TextWorld world;
  struct Case {
    std::wstring given, shown;
  };
  const Case cases[] = {
      {L"", L"Plant seeds here"},     // empty: the text at the path + "/text"
      {L"root/hint", L"Water daily"},  // a language text path
      {L"root/none", L"root/none"},    // a path without a text is shown as it stands
      {L"Just words", L"Just words"},
  };
  for (const Case& k : cases) {
    TextTooltip tip(tip_path, k.given);
    EXPECT_EQ(tip.text(), k.shown);
  }
}

TEST(TextTooltip, WrapsAtAThirdOfTheApplicationsWidth) {
  gui_test::QuietApp app;  // 800 wide: 266
  proptest::GameManagers managers;
  gui_test::FixedFont font;
  // Words of four letters, ten pixels each: five words and their spaces take 240 pixels, six
  // take 290, beyond 266.
  std::wstring words;
  for (int i = 0; i < 12; ++i) words += i ? L" abcd" : L"abcd";
  struct Case {
    int max_width, lines, width;
  };
  const Case cases[] = {{0, 3, 240}, {290, 2, 290}, {289, 3, 240}, {40, 12, 40}};
  for (const Case& k : cases) {
    TextTooltip tip(tip_path, words);
    tip.set_max_width(k.max_width);
    use_fixed_font(tip, font);
    EXPECT_EQ(tip.text_control()->text_spot()->line_count(), k.lines) << k.max_width;
    EXPECT_EQ(tip.text_control()->dimensions().width(), k.width) << k.max_width;
  }
  // Exactly a third: 26 letters (260) stay on one line, 27 (270) do not fit the line.
  TextTooltip tip(tip_path, std::wstring(13, L'a') + L" " + std::wstring(12, L'b'));
  use_fixed_font(tip, font);
  EXPECT_EQ(tip.text_control()->text_spot()->line_count(), 1);
  tip.set_text(std::wstring(13, L'a') + L" " + std::wstring(13, L'b'));
  EXPECT_EQ(tip.text_control()->text_spot()->line_count(), 2);
}

TEST(TextTooltip, SizeIsTheTextWithPaddingAndMarginsAndADrawKeepsIt) {
  gui_test::QuietApp app;
  proptest::GameManagers managers;
  gui_test::FixedFont font;
  for (const char* side : {"left", "top", "right", "bottom"})
    LumoraPropertyHolder(std::string(tip_path) + "/border", Control::common_manager_id).get_float(side, 6.0f);
  TextTooltip tip(tip_path, L"abcd");
  use_fixed_font(tip, font);
  tip.set_margins(1, 2, 3, 4);
  // Text 40 x 12 (one line); padding 6 each side from the border.
  EXPECT_EQ(tip.text_control()->position(), Point2I(7, 8));
  EXPECT_EQ(tip.dimensions(), Dimensions2I(40 + 6 + 1 + 6 + 3, 12 + 6 + 2 + 6 + 4));
  // A frame brought up to date for a draw lays out again: margins stay.
  auto frame = std::make_shared<Nimb::MemoryImage>();
  frame->Create(24, 24);
  tip.set_image(frame);
  ASSERT_NE(tip.prepared_pieces(), nullptr);
  EXPECT_EQ(tip.text_control()->position(), Point2I(7, 8));
  EXPECT_EQ(tip.dimensions(), Dimensions2I(56, 30));
}

TEST(TextTooltip, AClickRunsTheHandlerOnlyInsideAndWhenNobodyTookIt) {
  gui_test::QuietApp app;
  proptest::GameManagers managers;
  TextTooltip tip(tip_path, L"abcd");
  tip.set_position(Point2I(100, 100));
  tip.set_dimensions(Dimensions2I(50, 20));
  Input input;
  input.set_cursor_position(Point2I(110, 110));
  SelectPressEvent press(input);
  SelectReleaseEvent release(input);
  EXPECT_TRUE(tip.accept_event(press));
  EXPECT_FALSE(tip.accept_event(release));
  EXPECT_FALSE(tip.process_event(press));  // no handler: accepted, not processed
  int clicks = 0;
  tip.set_on_click([&] { ++clicks; });
  EXPECT_TRUE(tip.process_event(press));
  EXPECT_EQ(clicks, 1);
  input.set_cursor_position(Point2I(150, 110));  // one past the right edge
  EXPECT_FALSE(tip.process_event(press));
  input.set_cursor_position(Point2I(149, 119));  // the last pixel inside
  EXPECT_TRUE(tip.process_event(press));
  Control other;
  press.set_acceptor(&other);
  EXPECT_FALSE(tip.process_event(press));
  EXPECT_FALSE(tip.process_event(release));
  EXPECT_EQ(clicks, 2);
}

// Serves one shared image, the frame, for its path.
class FrameHost : public skintest::FakeHost {
 public:
  Nimb::MemoryImage image;
  Nimb::SharedImage shared;
  FrameHost() {
    image.Create(24, 24);
    shared.mImage = &image;
  }
  Nimb::SharedImageRef GetSharedImage(const std::string& path, const std::string&, bool* isNew) override {
    if (isNew) *isNew = false;
    return path == "data/tip.png" ? Nimb::SharedImageRef(&shared) : Nimb::SharedImageRef();
  }
};

TEST(TextTooltip, TheFrameIsTheCommonSkinsImageOfThePath) {
  gui_test::QuietApp app;
  proptest::GameManagers managers;
  FrameHost host;
  coretest::TempFolder folder;
  reset_skin_setup();
  Nimb::ResourceManager resources(&host);
  const std::string manifest = folder / "resource.xml";
  coretest::write_file(manifest, "<ResourceManifest><Resources id=\"Common\">"
                                 "<Image id=\"root/tip\" path=\"data/tip.png\"/></Resources></ResourceManifest>");
  ASSERT_TRUE(resources.ParseResourcesFile(manifest));
  ASSERT_TRUE(resources.LoadResources("Common"));
  create_common_skin(&resources);
  std::shared_ptr<Tooltip> framed = make_text_tooltip(tip_path, L"abcd");
  ASSERT_NE(framed->prepared_pieces(), nullptr);
  EXPECT_EQ(framed->prepared_pieces()->objects().size(), 9u);
  EXPECT_EQ(framed->prepared_pieces()->objects()[0]->material().map1().image().get(), &host.image);
  // The frame holds the manager's image while the tooltip lives.
  EXPECT_EQ(host.shared.mRefCount, 2);
  std::shared_ptr<Tooltip> plain = make_text_tooltip("root/other", L"abcd");
  EXPECT_EQ(plain->prepared_pieces(), nullptr);
  framed.reset();
  EXPECT_EQ(host.shared.mRefCount, 1);
  release_common_skin();
  reset_skin_setup();
}

TEST(TextTooltip, AHoveredControlShowsItsFramedTooltipAboveTheCursor) {
  gui_test::QuietApp app;
  proptest::GameManagers managers;
  Nimb::WidgetManager manager{&app};
  manager.Resize(Nimb::Rect(0, 0, 800, 600), Nimb::Rect(0, 0, 800, 600));
  ScreenSystem system{&manager};
  gui_test::Trace trace;
  gui_test::RecordingControl c("c", &trace);
  gui_test::place(c, 0, 0, 800, 600);
  auto tip = std::make_shared<TextTooltip>(tip_path, L"abcd");
  auto frame = std::make_shared<Nimb::MemoryImage>();
  frame->Create(24, 24);
  tip->set_image(frame);
  c.set_tooltip(tip);
  manager.AddWidget(c.widget());
  const Dimensions2I d = tip->dimensions();
  system.process_message(platform::WM_MOUSEHOVER, 0, gui_test::at(400, 300));
  EXPECT_EQ(system.shown_tooltip(), tip);
  EXPECT_EQ(manager.popupCommandWidget, tip->widget());
  EXPECT_EQ(tip->position(), Point2I(400 - d.width() / 2, 300 - (d.height() - 2)));
  system.process_message(platform::WM_MOUSEHOVER, 0, gui_test::at(5, 5));  // clamped at the corner
  system.process_message(platform::WM_MOUSEMOVE, 0, gui_test::at(799, 599));
  system.process_message(platform::WM_MOUSEHOVER, 0, gui_test::at(5, 5));
  EXPECT_EQ(tip->position(), Point2I(0, 0));
  while (!manager.widgets.empty()) manager.RemoveWidget(manager.widgets.front());
  manager.RemovePopupCommandWidget();
}

}  // namespace
