// What the widgets draw: the calls that reach the destination image after the drawing
// context has translated and clipped them, worked out by hand from the widgets' looks.
#include <algorithm>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/widget/ButtonListener.h"
#include "engine/widget/ButtonWidget.h"
#include "engine/widget/Dialog.h"
#include "engine/widget/EditListener.h"
#include "engine/widget/EditWidget.h"
#include "engine/widget/FlashWidget.h"
#include "engine/widget/ListWidget.h"
#include "engine/widget/ScrollbarWidget.h"
#include "engine/widget/ScrollbuttonWidget.h"
#include "engine/widget/Slider.h"
#include "engine/widget/SliderListener.h"
#include "engine/widget/WidgetManager.h"
#include "widget_test_util.h"

namespace widget_draw_test {

using namespace Nimb;
using widget_test::ManagerFixture;
using Log = std::vector<std::string>;

namespace {

// Joins the colour as red, green, blue, alpha. The expected strings below spell colours in this
// same order, so a change here has to be matched in all of them.
std::string Rgba(const Color& c) {
  std::ostringstream s;
  s << c.red << "," << c.green << "," << c.blue << "," << c.alpha;
  return s.str();
}

std::string R(const Rect& r) {
  std::ostringstream s;
  s << r.x << "," << r.y << "," << r.width << "," << r.height;
  return s.str();
}

// A screen image that writes down the fills, outlines and blits it is asked for.
class RecordingImage : public MemoryImage {
public:
  // Borrowed, not owned: the log must outlive the image. DrawFixture points this and the font's
  // textLog at one Log, so fills, blits and text keep their order relative to one another.
  Log* log;
  // Labels for source images, keyed by address. An image that was never registered here is logged
  // as "?".
  std::map<const Image*, std::string> names;

  explicit RecordingImage(Log* theLog) : log(theLog) { Create(800, 600); }

  // This override and the two below write an entry and do not call the base class, so these calls
  // leave the screen's own pixels untouched. The tests compare requests, not pixels.
  void FillRect(const Rect& rect, const Color& color, int) override {
    // A fill with no area, such as one clipped away entirely, leaves no entry. Outlines and blits
    // are logged whatever their size.
    if (rect.width > 0 && rect.height > 0) log->push_back("Fill(" + R(rect) + "|" + Rgba(color) + ")");
  }
  void DrawRect(const Rect& rect, const Color& color, int) override {
    log->push_back("Rect(" + R(rect) + "|" + Rgba(color) + ")");
  }
  void Blt(Image* src, int x, int y, const Rect& srcRect, const Color& color, int) override {
    // The count check comes first because operator[] on a missing key would add an empty name to
    // the map.
    std::string name = names.count(src) ? names[src] : "?";
    log->push_back("Blt(" + name + "," + std::to_string(x) + "," + std::to_string(y) + "|" + R(srcRect) +
                   "|" + Rgba(color) + ")");
  }
};

struct DrawFixture : ManagerFixture {
  // Declared before the screen and the font so that it is destroyed after them; both hold a
  // pointer to it.
  Log draws;
  RecordingImage screen{&draws};
  widget_test::FixedFont font;

  DrawFixture() { font.textLog = &draws; }

  // Starts from an empty log and returns a copy, so a test may call it again after changing a
  // widget and see just the new pass. DrawWidgetsTo does not depend on dirty marks, so nothing has
  // to be marked first.
  Log DrawAll() {
    draws.clear();
    Graphics g(&screen);
    manager.DrawWidgetsTo(&g);
    return draws;
  }
};

const std::string kBlack = "0,0,0,255";
const std::string kWhite = "255,255,255,255";
const std::string kGrey = "132,132,132,255";
const std::string kFace = "212,212,212,255";

// The button and its listener are members, not owned by the manager. The destructor body runs
// before the members and the manager in the base go away, so the button leaves the tree while both
// sides still exist.
struct ButtonLook : DrawFixture {
  ButtonListener listener;
  ButtonWidget button{1, &listener};
  ButtonLook() {
    button.Resize(10, 20, 80, 20);
    button.label = L"OK";
    button.SetFont(&font);
    manager.AddWidget(&button);
  }
  ~ButtonLook() { manager.RemoveWidget(&button); }
};

}  // namespace

TEST(WidgetDrawTest, ButtonColourLooks) {
  // Raised look of the 80 by 20 button at (10,20): face, white top and left, black bottom and
  // right, then a grey line just inside the dark edges. The far edges lie at 10 + 80 - 1 = 89 and
  // 20 + 20 - 1 = 39. The label is 20 wide at 10 a character, so it starts at 10 + (80 - 20) / 2 =
  // 40.
  const Log idle = {"Fill(10,20,80,20|" + kFace + ")",  "Fill(10,20,79,1|" + kWhite + ")",
                    "Fill(10,20,1,19|" + kWhite + ")",  "Fill(10,39,80,1|" + kBlack + ")",
                    "Fill(89,20,1,20|" + kBlack + ")",  "Fill(11,38,78,1|" + kGrey + ")",
                    "Fill(88,21,1,18|" + kGrey + ")",   "Text(40,34,OK," + kBlack + ")"};
  // Sunken look: the black and white edges change places, the grey line moves inside the top and
  // left, and the label shifts one pixel right and down, here in the highlight colour.
  const Log pressed = {"Fill(10,20,80,20|" + kFace + ")", "Fill(10,20,79,1|" + kBlack + ")",
                       "Fill(10,20,1,19|" + kBlack + ")", "Fill(10,39,80,1|" + kWhite + ")",
                       "Fill(89,20,1,20|" + kWhite + ")", "Fill(11,21,77,1|" + kGrey + ")",
                       "Fill(11,21,1,17|" + kGrey + ")",  "Text(41,35,OK,200,0,0,255)"};
  // Same fills as the pressed look, but with neither isDown nor isOver set the label keeps its
  // normal colour, so the last entry is replaced.
  Log invertedIdle(pressed.begin(), pressed.end() - 1);
  invertedIdle.push_back("Text(41,35,OK," + kBlack + ")");
  struct Case {
    const char* what;
    bool down, over, inverted, frameNoDraw, btnNoDraw;
    Log expected;
  };
  // The pressed look needs isDown and isOver together; a button held with the mouse dragged off it
  // looks idle. The last case shows btnNoDraw suppressing the label too, while frameNoDraw leaves
  // it.
  const Case cases[] = {
      {"idle", false, false, false, false, false, idle},
      {"pressed under the mouse", true, true, false, false, false, pressed},
      {"pressed but off the button", true, false, false, false, false, idle},
      {"inverted idle shows the pressed look", false, false, true, false, false, invertedIdle},
      {"no frame: only the label", false, false, false, true, false, {"Text(40,34,OK," + kBlack + ")"}},
      {"no draw: nothing", true, true, false, false, true, {}},
  };
  for (const Case& c : cases) {
    ButtonLook f;
    // A colour no other part of the button uses, so the log shows whether the label took the
    // highlight colour.
    f.button.SetColor(ButtonWidget::COLOR_LABEL_HILITE, Color(200, 0, 0));
    // The states are set directly instead of through mouse input, so that a case tests the drawing
    // alone.
    f.button.isDown = c.down;
    f.button.isOver = c.over;
    f.button.inverted = c.inverted;
    f.button.frameNoDraw = c.frameNoDraw;
    f.button.btnNoDraw = c.btnNoDraw;
    EXPECT_EQ(f.DrawAll(), c.expected) << c.what;
  }
}

TEST(WidgetDrawTest, ButtonLooksCutFromOneImage) {
  struct Case {
    const char* what;
    bool down, over;
    double overAlpha;
    Log expected;
  };
  const std::string at = "Blt(sheet,0,0|";
  // The third number of a blit is where the look is cut from the 60-pixel sheet: 0 normal, 20
  // hover, 40 pressed. In the fading case isOver is false, yet the hover look is laid over the
  // normal one with alpha 0.5 * 255 = 127.5, cut to 127.
  const Case cases[] = {
      {"normal", false, false, 0, {at + "0,0,20,20|" + kWhite + ")"}},
      {"hovered", false, true, 0, {at + "20,0,20,20|" + kWhite + ")"}},
      {"pressed", true, true, 0, {at + "40,0,20,20|" + kWhite + ")"}},
      {"half faded: the normal look, then the hover look at half strength", false, false, 0.5,
       {at + "0,0,20,20|" + kWhite + ")", at + "20,0,20,20|255,255,255,127)"}},
  };
  for (const Case& c : cases) {
    // Declared first so that the manager outlives the button. The button is a local, hence its
    // explicit removal at the end of the loop body.
    DrawFixture f;
    ButtonListener listener;
    ButtonWidget button(1, &listener);
    MemoryImage sheet;
    sheet.Create(60, 20);
    f.screen.names[&sheet] = "sheet";
    button.buttonImage = &sheet;
    button.normalRect = Rect(0, 0, 20, 20);
    button.overRect = Rect(20, 0, 20, 20);
    button.downRect = Rect(40, 0, 20, 20);
    button.Resize(0, 0, 20, 20);
    f.manager.AddWidget(&button);
    button.isDown = c.down;
    button.isOver = c.over;
    button.overAlpha = c.overAlpha;
    EXPECT_EQ(f.DrawAll(), c.expected) << c.what;
    f.manager.RemoveWidget(&button);
  }
}

TEST(WidgetDrawTest, ScrollButtonArrows) {
  struct Case {
    const char* what;
    int id, type;
    bool horizontal, disabled;
    Log arrow;
  };
  // With (7, 6, 1) the rows run from Fill(7,6,1,1) to Fill(4,9,7,1): the tip is on top, an up
  // arrow. With (7, 9, -1) the tip is at y 9 and the rows widen upwards, a down arrow.
  auto rows = [](int x0, int y0, int dy, const std::string& c) {  // rows (x0 - i, y0 + dy i, 2i + 1, 1)
    Log out;
    for (int i = 0; i < 4; ++i)
      out.push_back("Fill(" + std::to_string(x0 - i) + "," + std::to_string(y0 + dy * i) + "," +
                    std::to_string(2 * i + 1) + ",1|" + c + ")");
    return out;
  };
  // With (9, -1, 7) the columns run from Fill(9,7,1,1) to Fill(6,4,1,7), so the tip points right.
  // With (6, 1, 7) the tip is at x 6 and points left.
  auto columns = [](int x0, int dx, int y0, const std::string& c) {  // columns (x0 + dx i, y0 - i, 1, 2i + 1)
    Log out;
    for (int i = 0; i < 4; ++i)
      out.push_back("Fill(" + std::to_string(x0 + dx * i) + "," + std::to_string(y0 - i) + ",1," +
                    std::to_string(2 * i + 1) + "|" + c + ")");
    return out;
  };
  // With type 0 the id decides: 0 is up, or left on a horizontal bar, and 1 is down. The other
  // types used here fix the direction themselves, which is why id 1 can point up, left or right.
  const Case cases[] = {
      {"id 1 type 1: up", 1, 1, false, false, rows(7, 6, 1, kBlack)},
      {"id 0: up", 0, 0, false, false, rows(7, 6, 1, kBlack)},
      {"id 1: down", 1, 0, false, false, rows(7, 9, -1, kBlack)},
      {"id 1 type 4 on a vertical bar: right", 1, 4, false, false, columns(9, -1, 7, kBlack)},
      {"horizontal id 0: left", 0, 0, true, false, columns(6, 1, 7, kBlack)},
      {"id 1 type 3: left", 1, 3, false, false, columns(6, 1, 7, kBlack)},
      {"disabled: grey", 1, 0, false, true, rows(7, 9, -1, kGrey)},
  };
  for (const Case& c : cases) {
    DrawFixture f;
    ButtonListener listener;
    ScrollbuttonWidget button(c.id, &listener, c.type);
    button.horizontal = c.horizontal;
    button.disabled = c.disabled;
    button.Resize(0, 0, 16, 16);
    f.manager.AddWidget(&button);
    Log got = f.DrawAll();
    ASSERT_GE(got.size(), 4u);
    // The arrow is the last thing drawn, so its four strips are the tail of the log; the button
    // face before them is not compared. The size check above keeps end() - 4 inside the log.
    EXPECT_EQ(Log(got.end() - 4, got.end()), c.arrow) << c.what;
    f.manager.RemoveWidget(&button);
  }
}

TEST(WidgetDrawTest, EditFieldTextCursorAndSelection) {
  struct Case {
    const char* what;
    bool focused, showing, selectAll;
    Log expected;
  };
  const std::string back = "Fill(100,100,200,20|" + kWhite + ")";
  // One less than the field's 200 by 20, because the outline's far sides lie at 100 + 199 = 299
  // and 100 + 19 = 119, the field's last column and row.
  const std::string outline = "Rect(100,100,199,19|" + kBlack + ")";
  // Left open on purpose: the cases append the colour and the closing bracket. The text starts 4
  // pixels inside the field.
  const std::string text = "Text(104,113,ab,";
  // The text is logged twice, in black and then again after the cursor or selection bar, in white
  // if the field has the focus. The cursor stands behind two characters of 10, at 104 + 20 = 124.
  // The selection bar starts at 104 and is 20 wide with the cursor showing, 22 with it hidden.
  const Case cases[] = {
      {"focused, cursor shown: a 2-pixel bar", true, true, false,
       {back, text + kBlack + ")", "Fill(124,103,2,14|" + kBlack + ")", text + kWhite + ")", outline}},
      {"focused, cursor in its hidden phase", true, false, false,
       {back, text + kBlack + ")", text + kWhite + ")", outline}},
      {"not focused: no cursor", false, true, false,
       {back, text + kBlack + ")", text + kBlack + ")", outline}},
      {"a selection", true, true, true,
       {back, text + kBlack + ")", "Fill(104,103,20,14|" + kBlack + ")", text + kWhite + ")", outline}},
      {"a selection while the cursor is hidden", true, false, true,
       {back, text + kBlack + ")", "Fill(104,103,22,14|" + kBlack + ")", text + kWhite + ")", outline}},
  };
  for (const Case& c : cases) {
    DrawFixture f;
    EditListener listener;
    EditWidget edit(1, &listener);
    edit.SetFont(&f.font);
    edit.Resize(100, 100, 200, 20);
    f.manager.AddWidget(&edit);
    edit.SetText(L"ab");
    // The selection cases rely on the selection that SetText leaves behind; -1 means nothing is
    // selected.
    if (!c.selectAll) edit.hilitePos = -1;
    // The field has to be in the tree by now, since the manager does not keep the focus on a
    // widget outside it.
    if (c.focused) f.manager.SetFocus(&edit);
    // Set after the focus, so that the blink phase is the one the case asks for whatever gaining
    // the focus does to it.
    edit.showingCursor = c.showing;
    EXPECT_EQ(f.DrawAll(), c.expected) << c.what;
    f.manager.RemoveWidget(&edit);
  }
}

TEST(WidgetDrawTest, SliderThumbAndTrack) {
  DrawFixture f;
  SliderListener listener;
  MemoryImage track;
  track.Create(30, 10);  // cells of 10
  MemoryImage thumb;
  thumb.Create(20, 10);
  f.screen.names[&track] = "track";
  f.screen.names[&thumb] = "thumb";
  Slider slider(&track, &thumb, 1, &listener);
  slider.Resize(0, 0, 100, 10);
  slider.SetValue(0.5);
  f.manager.AddWidget(&slider);
  Log expected = {"Blt(track,0,0|0,0,10,10|" + kWhite + ")"};
  // 89 / 10 gives 8 whole cells at x 10 to 80. They end at 90, exactly where the right end cell
  // begins.
  for (int i = 0; i < 8; ++i)  // (100 - 10 - 1) / 10 middle cells from x 10
    expected.push_back("Blt(track," + std::to_string(10 + 10 * i) + ",0|10,0,10,10|" + kWhite + ")");
  expected.push_back("Blt(track,90,0|20,0,10,10|" + kWhite + ")");
  // The thumb can travel 100 - 20 = 80 pixels, and half of that puts it at x 40. It comes last so
  // that it lies over the track.
  expected.push_back("Blt(thumb,40,0|0,0,20,10|" + kWhite + ")");
  EXPECT_EQ(f.DrawAll(), expected);
  f.manager.RemoveWidget(&slider);
}

TEST(WidgetDrawTest, ScrollBarTrackAndThumb) {
  DrawFixture f;
  ScrollListener listener;
  ScrollbarWidget bar(0, &listener);
  // The track fills run to the ends of the bar: 0 to 16 before the thumb and 33 to 200 after it.
  // The thumb starts at y 16, since the value is still at its lowest.
  bar.ResizeScrollbar(0, 0, 16, 200);
  bar.SetMaxValue(100);
  bar.SetPageSize(10);
  bar.updateMode = 2;  // paging forward: the track after the thumb is dark
  f.manager.AddWidget(&bar);
  Log got = f.DrawAll();
  ASSERT_GE(got.size(), 8u);
  EXPECT_EQ(Log(got.begin(), got.begin() + 8),
            (Log{"Fill(0,0,16,16|232,232,232,255)", "Fill(0,16,16,17|" + kFace + ")",
                 "Fill(1,17,14,1|" + kWhite + ")", "Fill(1,17,1,15|" + kWhite + ")",
                 "Fill(0,32,16,1|" + kBlack + ")", "Fill(15,16,1,17|" + kBlack + ")",
                 "Fill(1,31,14,1|" + kGrey + ")", "Fill(14,17,1,15|" + kGrey + ")"}));
  EXPECT_EQ(got[8], "Fill(0,33,16,167|48,48,48,255)");
  f.manager.RemoveWidget(&bar);
}

TEST(WidgetDrawTest, DialogBuiltInFrameAndHeader) {
  DrawFixture f;
  // With both leading pointers null the dialog draws its own frame and shadow out of fills.
  // BUTTONS_NONE keeps button drawing out of the log.
  Dialog dialog(nullptr, nullptr, 1, false, L"Hi", L"", L"", Dialog::BUTTONS_NONE);
  dialog.SetHeaderFont(&f.font);
  dialog.SetLinesFont(&f.font);
  dialog.Resize(0, 0, 300, 200);
  f.manager.AddWidget(&dialog);
  Log got = f.DrawAll();
  ASSERT_GE(got.size(), 5u);
  // The half-transparent shadow is two strips that meet without overlapping: the right one ends at
  // 24 + 164 = 188, where the bottom one begins. An overlap would show as a darker corner. The
  // header is 20 wide and starts at (300 - 20) / 2 = 140.
  EXPECT_EQ(Log(got.begin(), got.begin() + 5),
            (Log{"Rect(12,12,275,175|" + kWhite + ")", "Fill(13,13,274,174|80,80,80,255)",
                 "Fill(288,24,12,164|0,0,0,128)", "Fill(24,188,276,12|0,0,0,128)",
                 "Text(140,33,Hi," + kWhite + ")"}));
  f.manager.RemoveWidget(&dialog);
}

TEST(WidgetDrawTest, DialogTextPlacement) {
  DrawFixture f;
  Dialog dialog(nullptr, nullptr, 1, false, L"Hi", L"Body", L"F", Dialog::BUTTONS_NONE);
  dialog.SetHeaderFont(&f.font);
  dialog.SetLinesFont(&f.font);
  dialog.Resize(0, 0, 300, 200);
  f.manager.AddWidget(&dialog);
  // Keeps just the text entries, in drawing order. The lines are centred at x 150, so widths of
  // 20, 40 and 10 start at 140, 130 and 145.
  Log texts;
  for (const std::string& e : f.DrawAll())
    if (e.rfind("Text", 0) == 0) texts.push_back(e);
  // Header at 24 + 10 - 1; body one line below 47 + 9; footer after the body's 13 + 8 + 16.
  EXPECT_EQ(texts, (Log{"Text(140,33,Hi," + kWhite + ")", "Text(130,56,Body,255,255,0,255)",
                        "Text(145,84,F," + kWhite + ")"}));
  f.manager.RemoveWidget(&dialog);
}

TEST(WidgetDrawTest, ListLinesSelectionAndHover) {
  DrawFixture f;
  ListWidget list(1, &f.font, nullptr);
  // Fixes the line step at 20, so the rows are at 4 + 20 * i and the text baselines at 17, 37 and
  // 57.
  list.itemHeight = 20;
  list.Resize(0, 0, 100, 108);
  for (const wchar_t* line : {L"a", L"b", L"c"}) list.AddLine(line, false);
  list.selectIdx = 1;
  // The hovered line changes its text colour alone, while the selected one also gets a bar across
  // the full width, at 4 + 20 = 24.
  list.hiliteIdx = 2;
  f.manager.AddWidget(&list);
  EXPECT_EQ(f.DrawAll(), (Log{"Fill(0,0,100,108|" + kWhite + ")", "Text(4,17,a," + kBlack + ")",
                              "Fill(0,24,100,20|0,0,128,255)", "Text(4,37,b," + kWhite + ")",
                              "Text(4,57,c,0,192,0,255)", "Rect(0,0,99,107|" + kWhite + ")"}));
  // Centring a 10-pixel letter in 100 pixels gives x 45. With -1 in both indexes no line is
  // singled out, and the outline entry disappears.
  list.justify = ListWidget::JUSTIFY_CENTER;
  list.drawOutline = false;
  list.selectIdx = -1;
  list.hiliteIdx = -1;
  EXPECT_EQ(f.DrawAll(), (Log{"Fill(0,0,100,108|" + kWhite + ")", "Text(45,17,a," + kBlack + ")",
                              "Text(45,37,b," + kBlack + ")", "Text(45,57,c," + kBlack + ")"}));
  f.manager.RemoveWidget(&list);
}

TEST(WidgetDrawTest, TheMovieHostShowsItsBackgroundAndItsChildren) {
  DrawFixture f;
  FlashWidget flash(0, nullptr);
  flash.backgroundColor = Color(10, 20, 30, 255);
  flash.Resize(0, 0, 40, 30);
  f.manager.AddWidget(&flash);
  f.Make("Child", 5, 5, 10, 10, &flash);
  // Registered after Resize and AddWidget, because the lookup goes by address and an image
  // replaced later would be logged as "?".
  f.screen.names[flash.offscreenImage.get()] = "picture";
  f.log.clear();
  // The screen sees a single blit of the finished picture. The child shows up in f.log, the
  // widgets' call log, not in f.draws.
  EXPECT_EQ(f.DrawAll(), (Log{"Blt(picture,0,0|0,0,40,30|" + kWhite + ")"}));
  EXPECT_EQ(f.log, (Log{"Child.Draw"}));
  // The child covers 5 to 14 in both directions, so (20,15) shows the plain background.
  EXPECT_EQ(flash.offscreenImage->get_pixel(20, 15), Color(10, 20, 30, 255));
  flash.RemoveAllWidgets();
  f.manager.RemoveWidget(&flash);
}

TEST(WidgetDrawTest, DrawScreenPlacesWidgetsThroughTheScreenArea) {
  DrawFixture f;
  f.manager.image = &f.screen;
  // The screen area begins at (80,60) in widget coordinates, so a button at (100,100) lands on the
  // image at (20,40).
  f.manager.Resize(Rect(80, 60, 640, 480), Rect(0, 0, 640, 480));
  ButtonListener listener;
  ButtonWidget button(1, &listener);
  button.Resize(100, 100, 10, 10);
  f.manager.AddWidget(&button);
  // DrawScreen is called directly here, so the log has to be emptied by hand.
  f.draws.clear();
  EXPECT_TRUE(f.manager.DrawScreen());
  ASSERT_FALSE(f.draws.empty());
  EXPECT_EQ(f.draws[0], "Fill(20,40,10,10|" + kFace + ")");
  f.manager.RemoveWidget(&button);
  // The screen is destroyed before the manager, so the borrowed pointer is taken back first.
  f.manager.image = nullptr;
}

TEST(WidgetDrawTest, NumbersFromADigitStrip) {
  DrawFixture f;
  MemoryImage strip;
  strip.Create(100, 10);
  f.screen.names[&strip] = "strip";
  Widget w;
  Graphics g(&f.screen);
  // The 100-pixel strip holds ten digits of 10, so 3, 0 and 5 are cut at x 30, 0 and 50. The step
  // is the digit width plus the gap, 10 + 2 = 12, which gives 50, 62 and 74.
  w.WriteNumberFromStrip(&g, 305, 50, 5, &strip, 2);
  EXPECT_EQ(f.draws, (Log{"Blt(strip,50,5|30,0,10,10|" + kWhite + ")", "Blt(strip,62,5|0,0,10,10|" + kWhite + ")",
                          "Blt(strip,74,5|50,0,10,10|" + kWhite + ")"}));
}

}  // namespace widget_draw_test
