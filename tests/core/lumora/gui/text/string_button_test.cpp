#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/Input.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/properties/ValueText.h"
#include "edit_kit.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "text_test_kit.h"

namespace lumora = zorel::lumora;
using lumora::StringButton;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

namespace {

const char* const kButton = "root/menu/play";
const char* const kStyle = "styles/green";

uint32_t pixel(Nimb::Image* image, int x, int y) {
  auto* m = dynamic_cast<Nimb::MemoryImage*>(image);
  return m->GetBits()[y * m->GetWidth() + x];
}
uint32_t argb(int r, int g, int b) { return 0xFF000000u | (r << 16) | (g << 8) | b; }
// Opaque and each channel within one step of the colour (blits round).
bool near(uint32_t p, int r, int g, int b) {
  auto ch = [p](int shift) { return static_cast<int>((p >> shift) & 0xFF); };
  return ch(24) == 255 && std::abs(ch(16) - r) <= 1 && std::abs(ch(8) - g) <= 1 && std::abs(ch(0) - b) <= 1;
}

// A style with a 10-pixel font and three colours; the label "Play" is 40 x 12.
struct ButtonWorld : texttest::World {
  Nimb::Font* font;
  lumora::Control root;
  std::vector<std::string> sounds;

  ButtonWorld()
      : World("<menu><play button_style=\"styles/green\"/></menu>",
              "<menu><play label=\"Play\"/></menu><words start=\"Start\"/>") {
    font = resources.add_font("fonts/label");
    set(kStyle, "normal_font", "fonts/label");
    set(kStyle, "normal_color", "10; 0; 0");
    set(kStyle, "active_color", "0; 20; 0");
    set(kStyle, "disabled_color", "0; 0; 30");
    root.set_dimensions(Dimensions2I(200, 200));
  }
  std::unique_ptr<StringButton> make() {
    auto b = std::make_unique<StringButton>(&root, kButton, kStyle);
    b->set_sound_player([this](const std::string& s) { sounds.push_back(s); });
    return b;
  }
  int draws() const { return static_cast<int>(static_cast<texttest::TenFont*>(font)->drawn.size()); }
};

// The button drawn alone on a clear 60 x 30 canvas.
std::unique_ptr<Nimb::MemoryImage> drawn(StringButton& b) {
  auto canvas = std::make_unique<Nimb::MemoryImage>();
  canvas->Create(60, 30);
  Nimb::Graphics g(canvas.get());
  b.on_draw(&g);
  return canvas;
}

}  // namespace

TEST(StringButton, RendersFourLooksAndTakesTheLabelsSize) {
  ButtonWorld w;
  auto b = w.make();
  EXPECT_EQ(b->label_text(), L"Play");
  EXPECT_EQ(b->dimensions(), Dimensions2I(40, 12));  // "left": sized to the text
  // and writes that size to its holder (the property window's text form)
  EXPECT_EQ(w.get(kButton, "dimensions"), zorel::properties::to_text(Dimensions2I(40, 12)));
  EXPECT_EQ(pixel(b->look(0), 0, 0), argb(10, 0, 0));
  EXPECT_EQ(pixel(b->look(1), 39, 11), argb(0, 20, 0));
  EXPECT_EQ(pixel(b->look(3), 20, 6), argb(0, 0, 30));
  // Selected: the active look at 95 percent about the centre, so the corners are clear.
  EXPECT_EQ(pixel(b->look(2), 0, 0) >> 24, 0u);
  const uint32_t middle = pixel(b->look(2), 20, 6);
  EXPECT_GT(middle >> 24, 240u);  // filtered, nearly the active colour
  EXPECT_GT((middle >> 8) & 0xFF, 15u);
  EXPECT_EQ(middle & 0xFF0000u, 0u);
  EXPECT_EQ(b->current_image(), b->look(0));
}

// With a wrap width, a label wider than it takes as many lines as it needs, each within it
// (ten pixels a letter, 12 a line); one that fits keeps its one line.
TEST(StringButton, ALabelSizedButtonWrapsAtItsWrapWidth) {
  ButtonWorld w;
  auto b = w.make();
  b->disable_holder_resize();
  b->set_wrap_width(90);
  b->set_text(L"Play Play");  // exactly 90
  EXPECT_EQ(b->dimensions(), Dimensions2I(90, 12));
  b->set_wrap_width(89);  // one short
  b->update_layout();
  EXPECT_EQ(b->dimensions(), Dimensions2I(40, 24));
  b->set_text(L"Play Play Play");  // no two words fit one line
  EXPECT_EQ(b->dimensions(), Dimensions2I(40, 36));
}

TEST(StringButton, StateChangesPickTheLooks) {
  ButtonWorld w;
  auto b = w.make();
  lumora::Input input;
  enum Kind { kMove, kPress, kRelease };
  struct Step {
    Kind kind;
    int x;
    int look;
  } steps[] = {
      {kMove, 5, 1},     // hovered: active
      {kPress, 5, 2},    // pressed: the shrunk active look
      {kRelease, 5, 1},  // released over it: active again
      {kPress, 5, 2},    {kMove, 80, 0},  // dragged out: normal
      {kRelease, 80, 0},                   // released outside: normal
  };
  for (const Step& s : steps) {
    input.set_cursor_position(Point2I(s.x, 5));
    if (s.kind == kMove) {
      lumora::PositionEvent e(input, Point2I(0, 0));
      b->process_event(e);
    } else if (s.kind == kPress) {
      lumora::SelectPressEvent e(input);
      b->process_event(e);
    } else {
      lumora::SelectReleaseEvent e(input);
      b->process_event(e);
    }
    EXPECT_EQ(b->current_image(), b->look(s.look)) << s.kind << " at " << s.x;
  }
  ASSERT_FALSE(w.sounds.empty());
  EXPECT_EQ(w.get(kStyle, "sound_path"), "data/sounds/buttons/simple_button_%state%");
  EXPECT_EQ(b->sound(), "data/sounds/buttons/simple_button_%state%");
}

TEST(StringButton, ADisabledButtonDrawsItsDisabledLookEvenWhilePressed) {
  ButtonWorld w;
  auto b = w.make();
  b->on_select();
  b->set_enabled(false);
  EXPECT_TRUE(near(pixel(drawn(*b).get(), 5, 5), 0, 0, 30));
}

TEST(StringButton, RendersOnlyAfterAChange) {
  ButtonWorld w;
  auto b = w.make();
  const int after_build = w.draws();
  drawn(*b);
  b->on_activate();
  b->on_deactivate();
  drawn(*b);
  EXPECT_EQ(w.draws(), after_build);  // no layout, no text drawing
  w.set(kStyle, "active_color", "0; 99; 0");
  EXPECT_FALSE(b->is_rendered());
  EXPECT_EQ(w.draws(), after_build);  // lazily, at the next draw
  drawn(*b);
  EXPECT_EQ(w.draws(), after_build + 3);  // the three drawn looks once
  EXPECT_EQ(pixel(b->look(1), 0, 0), argb(0, 99, 0));
}

TEST(StringButton, LabelIsDrawnAtTheBackOffset) {
  ButtonWorld w;
  w.set(kButton, "back_offset", "5; 3");
  auto b = w.make();
  auto canvas = drawn(*b);
  EXPECT_TRUE(near(pixel(canvas.get(), 5, 3), 10, 0, 0));
  EXPECT_EQ(pixel(canvas.get(), 4, 3) >> 24, 0u);
  EXPECT_TRUE(near(pixel(canvas.get(), 44, 14), 10, 0, 0));
  EXPECT_EQ(pixel(canvas.get(), 45, 15) >> 24, 0u);
}

TEST(StringButton, WithoutANormalFontNothingIsDrawnButItStillClicks) {
  ButtonWorld w;
  w.set(kStyle, "normal_font", "");
  w.base.host.existing.insert("art/back.png");
  w.set(kButton, "back_image", "art/back.png");
  auto b = w.make();
  EXPECT_EQ(b->look(0), nullptr);
  auto canvas = drawn(*b);
  EXPECT_EQ(pixel(canvas.get(), 1, 1) >> 24, 0u);  // not even the back image
  b->set_position(Point2I(0, 0));
  EXPECT_EQ(b->dimensions(), Dimensions2I(50, 50));  // nothing rendered: the stored size
  EXPECT_TRUE(b->contains_point(Point2I(3, 3)));
  EXPECT_TRUE(b->contains_point(Point2I(49, 49)));
  EXPECT_FALSE(b->contains_point(Point2I(50, 3)));
}

TEST(StringButton, CentredButtonsKeepTheirStoredSize) {
  ButtonWorld w;
  w.set(kButton, "align", "center");
  w.set(kButton, "dimensions", "120; 40");
  auto b = w.make();
  EXPECT_EQ(w.get(kButton, "auto_resize_by_content"), "false");
  EXPECT_EQ(b->dimensions(), Dimensions2I(120, 40));
  EXPECT_EQ(b->look(0)->GetWidth(), 120);
  // The label is centred in its line.
  EXPECT_EQ(pixel(b->look(0), 40, 0), argb(10, 0, 0));
  EXPECT_EQ(pixel(b->look(0), 39, 0) >> 24, 0u);
}

TEST(StringButton, ALeftButtonIsAtLeastAsLargeAsItsBackImage) {
  ButtonWorld w;
  w.base.host.existing.insert("art/back.png");
  w.set(kButton, "back_image", "art/back.png");
  auto b = w.make();
  // The skin's image cache loads the picture through the application: 64 x 32.
  EXPECT_EQ(b->dimensions(), Dimensions2I(64, 32));
}

// The back image (64 x 32 from the application) is opaque in its 15 left columns; the button
// is 100 x 40, wider and higher than it.
TEST(StringButton, TheMaskIsReadWithTheImagesOwnWidth) {
  ButtonWorld w;
  w.base.host.existing.insert("art/back.png");
  std::shared_ptr<Nimb::MemoryImage> back = w.skin().shared_image("art/back.png");
  ASSERT_TRUE(back);
  ASSERT_EQ(back->GetWidth(), 64);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) back->GetBits()[y * 64 + x] = x < 15 ? 0xFF000000u : 0u;
  w.set(kButton, "use_by_mask", "true");
  w.set(kButton, "back_image", "art/back.png");
  auto b = w.make();
  b->disable_auto_resize();
  b->set_dimensions(Dimensions2I(100, 40));
  b->set_position(Point2I(0, 0));
  drawn(*b);
  struct Case {
    int x, y;
    bool hit;
  } cases[] = {
      {0, 0, true},   {14, 31, true},   // opaque, up to the last row
      {15, 0, false},                   // the first clear column
      {30, 1, false},                   // 100-pixel rows would land on column 2 of row 2
      {63, 31, false}, {64, 0, false},  // the image's last column and one past it
      {5, 32, false}, {5, 39, false},   // one past the image's last row, inside the button
      {100, 5, false},                  // one past the button
  };
  for (const Case& c : cases) EXPECT_EQ(b->contains_point(Point2I(c.x, c.y)), c.hit) << c.x << "," << c.y;
  w.set(kButton, "use_by_mask", "false");
  EXPECT_TRUE(b->contains_point(Point2I(30, 1)));
  EXPECT_TRUE(b->contains_point(Point2I(99, 39)));
}

TEST(StringButton, ATextPathGivesTheLabelAndTheSkinTheStyle) {
  ButtonWorld w;
  StringButton b(&w.root, kButton, std::wstring(L"root/words/@start"));
  EXPECT_EQ(b.label_text(), L"Start");
  EXPECT_EQ(b.text_path(), "root/words/@start");
  EXPECT_EQ(w.get(kButton, "button_style"), kStyle);
  EXPECT_EQ(b.dimensions(), Dimensions2I(50, 12));
}

TEST(StringButton, TheLabelIsEditedInPlaceAndTheCaretIsKept) {
  ButtonWorld w;
  texttest::FakeEditor editor;
  texttest::allow_text_editing(true);
  {
    StringButton b(&w.root, kButton, std::wstring(L"root/words/@start"));
    ASSERT_NE(b.edit_listener(), nullptr);
    EXPECT_EQ(editor.listeners.count(&b), 1u);
    auto& l = *b.edit_listener();
    l.on_select(nullptr);
    EXPECT_EQ(b.label_text(), L"Start_");
    texttest::type(l, L"!");
    texttest::press(l, 0x25);
    EXPECT_EQ(w.skin().text("root/words/@start"), L"Start_!");
    l.on_deselect(nullptr);
    EXPECT_EQ(w.skin().text("root/words/@start"), L"Start!");
    EXPECT_EQ(b.caret_position(), 5);  // the next edit starts here
    l.on_deselect(nullptr);              // a second let-go takes no letter
    EXPECT_EQ(w.skin().text("root/words/@start"), L"Start!");
    l.on_select(nullptr);
    EXPECT_EQ(w.skin().text("root/words/@start"), L"Start_!");
    EXPECT_EQ(b.label_text(), L"Start_!");
  }
  // Destroyed while picked: the caret character is gone from the text.
  EXPECT_EQ(w.skin().text("root/words/@start"), L"Start!");
  EXPECT_TRUE(editor.listeners.empty());
  texttest::allow_text_editing(false);
}
