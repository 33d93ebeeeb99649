#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/lumora/gui/Control.h"
#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/gui/text/TextSpotProp.h"
#include "core/lumora/gui/PropertySpotHolder.h"
#include "core/lumora/properties/Property.h"
#include "core/lumora/properties/PropertyValueSelecters.h"
#include "core/lumora/properties/ValueConversion.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "edit_kit.h"
#include "text_test_kit.h"

namespace lumora = zorel::lumora;
using lumora::TextSpotProp;
using texttest::kCtrl;
using texttest::kShift;
using texttest::press;
using texttest::type;

namespace {

const char* const kPath = "root/dialog/hint";
const char* const kTextPath = "root/dialog/@hint";

// A text spot on the language manager with an editor and editing allowed.
struct EditWorld : texttest::World {
  texttest::FakeEditor editor;
  lumora::Control parent;
  std::unique_ptr<TextSpotProp> text;

  explicit EditWorld(const std::string& hint, bool allow = true)
      : World("", "<dialog hint=\"" + hint + "\"/>") {
    texttest::allow_text_editing(allow);
    text = std::make_unique<TextSpotProp>(&parent, kPath, kTextPath, lumora::lang_property_manager_id,
                                          lumora::lang_property_manager_id);
  }
  ~EditWorld() {
    text.reset();
    texttest::allow_text_editing(false);
  }
  lumora::LumoraVisualHoldersEventListener& listener() { return *text->edit_listener(); }
  std::wstring stored() { return skin().text(kTextPath); }
  // Sets a property as the property window would.
  void set(const std::string& name, const std::string& value) {
    zorel::properties::PropertyHolder* holder = text->property_holder();
    holder->properties()->find_own_property(name)->set_value(value);
  }
  void set_spot(const std::string& name, const std::string& value) {
    text->spot_holder()->properties()->find_own_property(name)->set_value(value);
  }
};

}  // namespace

// Font properties name the main skin's fonts while it exists, and nothing after it went.
TEST(TextSpotProp, FontPropertiesFindTheMainSkinsFonts) {
  texttest::World w;
  Nimb::Font* font = w.resources.add_font("fonts/small");
  Nimb::Font* found = nullptr;
  EXPECT_TRUE(zorel::properties::convert_text("fonts/small", found));
  EXPECT_EQ(found, font);
  EXPECT_TRUE(zorel::properties::convert_text("fonts/none", found));
  EXPECT_EQ(found, nullptr);
  lumora::release_skin();
  found = font;
  EXPECT_TRUE(zorel::properties::convert_text("fonts/small", found));
  EXPECT_EQ(found, nullptr);
}

TEST(TextSpotProp, LookFollowsItsProperties) {
  EditWorld w("Hello");
  Nimb::Font* font = w.resources.add_font("fonts/small");
  lumora::TextSpot* spot = w.text->spot();
  EXPECT_EQ(spot->text(), L"Hello");
  EXPECT_EQ(spot->font(), nullptr);
  w.set("font", "fonts/small");
  EXPECT_EQ(spot->font(), font);
  w.set("font", "fonts/none");  // no such font: kept
  EXPECT_EQ(spot->font(), font);
  w.set("color", "10; 20; 30");
  EXPECT_EQ(spot->color().green, 20);
  // Alignment words: known ones apply, others leave the last.
  struct Case {
    const char* property;
    const char* word;
    bool spot_holder;
  } cases[] = {{"align", "right", false}, {"align", "middle", false}, {"rect_alignment_hor", "center", true},
               {"rect_alignment_ver", "bottom", true}, {"rect_alignment_ver", "up", true}};
  for (const Case& c : cases) {
    if (c.spot_holder)
      w.set_spot(c.property, c.word);
    else
      w.set(c.property, c.word);
  }
  // Drawn in a 100 x 40 spot: the 50-pixel line at the right, the block at the bottom
  // (baseline 9 below the block's top, which is 40 - 12 down).
  w.set_spot("dimensions", "100; 40");
  EXPECT_EQ(spot->dimensions().width(), 100);
  Nimb::MemoryImage canvas;
  canvas.Create(100, 40);
  Nimb::Graphics g(&canvas);
  spot->draw(&g);
  auto& drawn = static_cast<texttest::TenFont*>(font)->drawn;
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].x, 50);
  EXPECT_EQ(drawn[0].y, 28 + 9);
  EXPECT_EQ(drawn[0].color.blue, 30);
}

TEST(TextSpotProp, AMissingTextIsCreatedEmptyAndAnEmptyPathShowsNothing) {
  texttest::World world;
  lumora::Control parent;
  TextSpotProp text(&parent, kPath, "root/dialog/@missing", lumora::lang_property_manager_id,
                    lumora::lang_property_manager_id);
  // Created in the language file; what an empty attribute reads as is the skin's answer.
  EXPECT_TRUE(world.skin().text_exist("root/dialog/@missing"));
  EXPECT_EQ(text.spot()->text(), world.skin().text("root/dialog/@missing"));
  TextSpotProp none(&parent, kPath, "", lumora::lang_property_manager_id, lumora::lang_property_manager_id);
  EXPECT_EQ(none.spot()->text(), L"");
}

TEST(TextSpotProp, ChoiceListsAreLeftForThePropertyWindow) {
  texttest::World world("", "<dialog hint=\"x\"/>");
  lumora::create_property_value_selecters();
  lumora::Control parent;
  TextSpotProp text(&parent, kPath, kTextPath, lumora::lang_property_manager_id, lumora::lang_property_manager_id);
  auto* ver = dynamic_cast<zorel::properties::StringListPropertyValueSelecter*>(
      lumora::property_value_selecters()->find(kPath, "rect_alignment_ver").get());
  ASSERT_NE(ver, nullptr);
  EXPECT_STREQ(ver->name(2), "bottom");
  EXPECT_NE(lumora::property_value_selecters()->find(kPath, "align"), nullptr);
  EXPECT_EQ(lumora::property_value_selecters()->find(kPath, "font"), nullptr);  // none set
  lumora::clear_property_value_selecters();
}

TEST(TextSpotProp, TheAppearEffectRevealsCharactersInSteps) {
  EditWorld w("Hello there");
  lumora::TextSpot* spot = w.text->spot();
  EXPECT_EQ(spot->visible_chars(), 11);  // time_appear 0: all of it
  w.set("chars_per_time", "2");
  w.set("time_appear", "0.1");
  EXPECT_EQ(spot->visible_chars(), 0);
  w.text->advance_appear(0.25f);
  EXPECT_EQ(spot->visible_chars(), 4);
  EXPECT_FALSE(w.text->is_appear_complete());
  for (int i = 0; i < 4; ++i) w.text->advance_appear(0.1f);
  EXPECT_TRUE(w.text->is_appear_complete());
  // A negative period is no effect (and no endless reveal loop).
  w.set("time_appear", "-0.5");
  w.text->advance_appear(1.0f);
  EXPECT_EQ(spot->visible_chars(), 11);
}

TEST(TextSpotProp, UndoRedoListsHandTextsAcross) {
  lumora::TextEditHistory h;
  EXPECT_FALSE(h.can_undo());
  EXPECT_FALSE(h.can_redo());
  h.record(L"a");
  h.record(L"ab");
  EXPECT_TRUE(h.can_redo());  // a record restarts the redo list with it
  EXPECT_EQ(h.undo(), L"ab");
  EXPECT_EQ(h.undo(), L"a");
  EXPECT_FALSE(h.can_undo());
  EXPECT_EQ(h.redo(), L"a");
  EXPECT_EQ(h.redo(), L"ab");
  EXPECT_EQ(h.redo(), L"ab");  // the recorded one
  EXPECT_FALSE(h.can_redo());
  EXPECT_EQ(h.redo(), L"");  // asked anyway: nothing
}

TEST(TextEditing, PickTypeAndLetGo) {
  EditWorld w("Hello");
  ASSERT_EQ(w.editor.listeners.size(), 1u);
  EXPECT_EQ(w.editor.listeners.begin()->first, w.text->spot_holder());
  auto& l = w.listener();
  type(l, L"x");  // not picked: nothing
  EXPECT_EQ(w.stored(), L"Hello");
  l.on_select(nullptr);
  EXPECT_EQ(w.stored(), L"Hello_");
  EXPECT_EQ(w.text->spot()->text(), L"Hello_");
  type(l, L".");
  EXPECT_EQ(w.stored(), L"Hello._");
  l.on_key_char(nullptr, 8);  // Backspace comes as a key, not as a character
  l.set_ctrl_down(true);
  l.on_key_char(nullptr, L'c');
  EXPECT_EQ(w.stored(), L"Hello._");
  l.on_deselect(nullptr);
  EXPECT_EQ(w.stored(), L"Hello.");
  EXPECT_EQ(w.text->caret_position(), -1);
  l.on_deselect(nullptr);  // a second let-go takes no letter
  EXPECT_EQ(w.stored(), L"Hello.");
  press(l, 0x24);  // keys without a caret do nothing
  EXPECT_EQ(w.stored(), L"Hello.");
}

TEST(TextEditing, CaretKeysTreatTheLineBreakEscapeAsOneCharacter) {
  EditWorld w("ab\\ncd");  // the escape: a backslash and "n"
  auto& l = w.listener();
  ASSERT_EQ(w.stored(), L"ab\\ncd");
  l.on_select(nullptr);
  struct Step {
    int key;
    const wchar_t* expected;
  } steps[] = {
      {0x25, L"ab\\nc_d"}, {0x25, L"ab\\n_cd"}, {0x25, L"ab_\\ncd"},  // Left jumps over the escape
      {0x27, L"ab\\n_cd"},                                             // Right jumps back over it
      {0x24, L"_ab\\ncd"}, {0x25, L"_ab\\ncd"},                        // Home; Left at 0 stays
      {0x23, L"ab\\ncd_"}, {0x27, L"ab\\ncd_"},                        // End; Right at the end stays
      {0x25, L"ab\\nc_d"}, {0x25, L"ab\\n_cd"},
      {8, L"ab_cd"},                                                   // Backspace takes both
      {0x25, L"a_bcd"},   {0x2E, L"a_cd"},                             // Delete one
  };
  for (const Step& s : steps) {
    press(l, s.key);
    EXPECT_EQ(w.stored(), s.expected) << "key " << s.key;
  }
  press(l, 0x23);
  type(l, L"\\n");
  press(l, 0x24);
  press(l, 0x27);
  press(l, 0x27);
  EXPECT_EQ(w.stored(), L"ac_d\\n");
  press(l, 0x27);
  press(l, 0x2E);  // the escape after the caret goes as one
  EXPECT_EQ(w.stored(), L"acd_");
}

TEST(TextEditing, EnterInsertsARealLineFeed) {
  EditWorld w("ab");
  auto& l = w.listener();
  l.on_select(nullptr);
  press(l, 0x25);
  press(l, 0x0D);
  type(l, L"\r");  // the character message that follows the key, as the window sends it
  EXPECT_EQ(w.stored(), L"a\n_b");
}

TEST(TextEditing, UndoRestoresTheTextBeforeAndRedoGivesItAgain) {
  EditWorld w("Hi");
  auto& l = w.listener();
  l.on_select(nullptr);
  type(l, L"!");
  EXPECT_EQ(w.stored(), L"Hi!_");
  press(l, 'Z', kCtrl);
  EXPECT_EQ(w.stored(), L"Hi_");
  EXPECT_EQ(w.text->caret_position(), 2);
  press(l, 'Z', kCtrl | kShift);
  EXPECT_EQ(w.stored(), L"Hi_");  // only texts from before each change are kept
  press(l, 'Z', kCtrl);           // nothing more to undo
  EXPECT_EQ(w.stored(), L"Hi_");
}

TEST(TextEditing, KeysWithShiftChangeNothing) {
  EditWorld w("abc");
  auto& l = w.listener();
  l.on_select(nullptr);
  for (int key : {8, 0x24, 0x23, 0x25, 0x27, 0x2E, 0x0D, static_cast<int>('Z')}) {
    press(l, key, kShift);
    press(l, key, kShift | kCtrl);
  }
  EXPECT_EQ(w.stored(), L"abc_");
}

TEST(TextEditing, PasteInsertsTheClipboardAtTheCaret) {
  EditWorld w("ab");
  auto& l = w.listener();
  std::wstring clipboard = L"XY";
  lumora::InPlaceTextEditor::set_clipboard_reader([&] { return clipboard; });
  press(l, 'V', kCtrl);  // not picked
  EXPECT_EQ(w.stored(), L"ab");
  l.on_select(nullptr);
  press(l, 0x25);
  press(l, 'V', kCtrl);
  EXPECT_EQ(w.stored(), L"aXY_b");
  press(l, 'V');  // without Ctrl it is no paste
  clipboard.clear();
  press(l, 'V', kCtrl);  // an empty clipboard changes nothing
  EXPECT_EQ(w.stored(), L"aXY_b");
  press(l, 'Z', kCtrl);
  EXPECT_EQ(w.stored(), L"ab_");
  lumora::InPlaceTextEditor::set_clipboard_reader(nullptr);
}

TEST(TextEditing, APathChangeTakesTheCaretOutOnlyWithEditingAllowed) {
  for (bool allowed : {true, false}) {
    EditWorld w("Hi");
    auto& l = w.listener();
    l.on_select(nullptr);
    texttest::allow_text_editing(allowed);
    w.text->set_text_path("root/dialog/@other");
    EXPECT_EQ(w.stored(), allowed ? L"Hi" : L"Hi_") << allowed;
    EXPECT_EQ(w.text->text_path(), "root/dialog/@other");
    w.text->set_caret_shown(false);
  }
}

TEST(TextEditing, DestroyingAPickedTextTakesTheCaretOut) {
  EditWorld w("Hi");
  w.listener().on_select(nullptr);
  EXPECT_EQ(w.stored(), L"Hi_");
  w.text.reset();
  EXPECT_EQ(w.stored(), L"Hi");
  EXPECT_TRUE(w.editor.listeners.empty());
}

TEST(TextEditing, NoListenerWithoutTheSwitch) {
  EditWorld w("Hi", false);
  EXPECT_EQ(w.text->edit_listener(), nullptr);
  EXPECT_TRUE(w.editor.listeners.empty());
}
