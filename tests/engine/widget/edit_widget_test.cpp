// The edit widget: keys, selection, clipboard, undo steps, scrolling, mouse and blink.
#include <cwchar>
#include <functional>

#include <gtest/gtest.h>

#include "engine/widget/EditListener.h"
#include "engine/widget/EditWidget.h"
#include "engine/widget/WidgetManager.h"
#include "platform/Window.h"
#include "widget_test_util.h"

using namespace Nimb;
using widget_test::ClearDirty;
using widget_test::ManagerFixture;
using Log = std::vector<std::string>;

namespace {

// With no predicate set, each question is answered yes, so a test that only cares about editing
// need not configure anything. EditWidgetText and AllowKey write to the log; AllowChar and
// AllowText do not, so a refused character or text shows up only in the widget's string.
class TestEditListener : public EditListener {
public:
  Log log;
  std::function<bool(wchar_t)> allowChar;
  std::function<bool(const std::wstring&)> allowText;
  std::function<bool(int)> allowKey;

  void EditWidgetText(int id, const std::wstring& text) override {
    // Each wide character is cut down to one char, which keeps the log readable for ASCII text
    // such as "xyz" but would garble Cyrillic.
    log.push_back("Text(" + std::to_string(id) + "," + std::string(text.begin(), text.end()) + ")");
  }
  bool AllowKey(int id, int key) override {
    (void)id;
    // The key is logged before the predicate is asked, so a vetoed key leaves an entry too.
    log.push_back("AllowKey(" + std::to_string(key) + ")");
    return allowKey ? allowKey(key) : true;
  }
  bool AllowChar(int, wchar_t c) override { return allowChar ? allowChar(c) : true; }
  bool AllowText(int, const std::wstring& text) override { return allowText ? allowText(text) : true; }
};

// These are the Windows virtual-key codes, passed to KeyDown and KeyUp as plain ints. Letter keys
// have no entry because their code is the uppercase character itself.
enum : int { VK_BACK = 8, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_END = 35,
             VK_HOME = 36, VK_LEFT = 37, VK_RIGHT = 39, VK_DELETE = 46 };

// Puts one focused field with id 5 at (100, 100), so a mouse x of 155 in a test is local x 55. The
// default width of 200 is enough that short texts do not scroll; the scrolling tests pass their
// own width.
struct EditFixture : ManagerFixture {
  TestEditListener listener;
  widget_test::FixedFont font;
  // Declared after the listener and the font because it is given pointers to both: members are
  // destroyed in reverse order, so the widget goes first.
  EditWidget edit{5, &listener};

  explicit EditFixture(int fieldWidth = 200) {
    edit.SetFont(&font);
    edit.Resize(100, 100, fieldWidth, 20);
    manager.AddWidget(&edit);
    // The manager sends keys to the focused widget, so without this call the key helpers below
    // would not reach the field.
    manager.SetFocus(&edit);
  }
  // The widget is a member and dies before the base class that holds the manager, so it has to be
  // taken out here or the manager would be left with a dangling pointer.
  ~EditFixture() { manager.RemoveWidget(&edit); }

  // Sends character messages alone, without a key press, so typing through this helper does not go
  // through AllowKey.
  void Type(const std::wstring& text) {
    for (wchar_t c : text) manager.KeyChar(c);
  }
  void Key(int vk) {
    manager.KeyDown(vk);
    manager.KeyUp(vk);
  }
  // Shift goes down before the key and up after it, so the widget sees it held for the whole
  // press.
  void ShiftKey(int vk) {
    manager.KeyDown(VK_SHIFT);
    Key(vk);
    manager.KeyUp(VK_SHIFT);
  }
  void CtrlKey(int vk) {
    manager.KeyDown(VK_CONTROL);
    Key(vk);
    manager.KeyUp(VK_CONTROL);
  }
  // A control character as the shell sends it for Ctrl+letter (with Ctrl held).
  void Ctrl(wchar_t letter) {
    // The letter must be uppercase: 'Z' gives 90 - 65 + 1 = 26 and 'C' gives 3, the control codes
    // the shell would send. A lowercase 'z' would give 58, a plain colon.
    manager.KeyDown(VK_CONTROL);
    manager.KeyDown(letter);
    manager.KeyChar(static_cast<wchar_t>(letter - L'A' + 1));
    manager.KeyUp(letter);
    manager.KeyUp(VK_CONTROL);
  }
};

// The script runs on a fresh field, then the text and both ends of the selection are compared. The
// cursor is the moving end and hilite the end where the selection began; -1 means nothing is
// selected.
struct EditCase {
  const char* what;
  std::function<void(EditFixture&)> script;
  const wchar_t* text;
  int cursor;
  int hilite;
};

}  // namespace

TEST(EditWidgetTest, KeyScripts) {
  // A name that starts with "..." carries on from the row above, but its script repeats the
  // earlier steps, since no state passes from one row to the next.
  const EditCase cases[] = {
      {"typing", [](EditFixture& f) { f.Type(L"abc"); }, L"abc", 3, -1},
      {"undo takes back a whole run of typing",
       [](EditFixture& f) {
         f.Type(L"abc");
         f.Ctrl(L'Z');
       },
       L"", 0, -1},
      {"a second undo restores it",
       [](EditFixture& f) {
         f.Type(L"abc");
         f.Ctrl(L'Z');
         // Undo exchanges the current state with the saved one, so a second Ctrl+Z acts as a redo
         // and brings the cursor back to 3 as well.
         f.Ctrl(L'Z');
       },
       L"abc", 3, -1},
      {"a set text is selected and replaced by typing",
       [](EditFixture& f) {
         // SetText leaves the whole text selected with the cursor at the end (cursor 3, hilite 0),
         // which is why a single typed character replaces all of it.
         f.edit.SetText(L"abc");
         f.Type(L"x");
       },
       L"x", 1, -1},
      {"moving before typing starts a new undo step",
       [](EditFixture& f) {
         f.Type(L"ab");
         // The step left is what splits the undo history: "x" is typed at 1, not at 2 where the
         // first run ended, so it is saved as its own step.
         f.Key(VK_LEFT);
         f.Type(L"x");
       },
       L"axb", 2, -1},
      {"...which undo takes back alone",
       [](EditFixture& f) {
         f.Type(L"ab");
         f.Key(VK_LEFT);
         f.Type(L"x");
         f.Ctrl(L'Z');
       },
       L"ab", 1, -1},
      {"shift+right selects, typing replaces the selection",
       [](EditFixture& f) {
         f.edit.SetText(L"hello");
         f.Key(VK_HOME);
         f.Key(VK_RIGHT);
         f.ShiftKey(VK_RIGHT);
         f.ShiftKey(VK_RIGHT);
       },
       L"hello", 3, 1},
      {"...giving halo",
       [](EditFixture& f) {
         f.edit.SetText(L"hello");
         // SetText selected everything, so Home is needed to drop that selection. Right then moves
         // to 1, and two shifted steps select "el" from 1 to 3; typing "a" gives "h" + "a" + "lo".
         f.Key(VK_HOME);
         f.Key(VK_RIGHT);
         f.ShiftKey(VK_RIGHT);
         f.ShiftKey(VK_RIGHT);
         f.Type(L"a");
       },
       L"halo", 2, -1},
      {"left without shift collapses a selection to its start",
       [](EditFixture& f) {
         f.edit.SetText(L"hello");
         f.Key(VK_LEFT);
       },
       L"hello", 0, -1},
      {"right without shift collapses a selection to its end",
       [](EditFixture& f) {
         f.edit.SetText(L"hello");
         f.Key(VK_HOME);
         f.ShiftKey(VK_RIGHT);
         f.Key(VK_RIGHT);
       },
       L"hello", 1, -1},
      {"backspace and delete",
       [](EditFixture& f) {
         f.Type(L"abcd");
         f.Key(VK_LEFT);
         f.Key(VK_LEFT);
         // The cursor stands at 2 in "abcd". Backspace takes "b" and moves it to 1, then Delete
         // takes "c" and leaves it there, giving "ad".
         f.Key(VK_BACK);
         f.Key(VK_DELETE);
       },
       L"ad", 1, -1},
      {"backspace at the start and delete at the end change nothing",
       [](EditFixture& f) {
         f.Type(L"ab");
         f.Key(VK_DELETE);
         f.Key(VK_HOME);
         f.Key(VK_BACK);
       },
       L"ab", 0, -1},
      {"backspace removes a selection",
       [](EditFixture& f) {
         f.edit.SetText(L"hello");
         f.Key(VK_BACK);
       },
       L"", 0, -1},
      {"a run of backspaces is one undo step with the typing before it",
       [](EditFixture& f) {
         f.Type(L"abc");
         f.Key(VK_BACK);
         f.Key(VK_BACK);
         // One undo goes right back to the empty field and does not stop at "abc", because the
         // backspaces began where the typing left the cursor.
         f.Ctrl(L'Z');
       },
       L"", 0, -1},
      {"home and end",
       [](EditFixture& f) {
         f.Type(L"abc");
         f.Key(VK_HOME);
         f.Type(L"x");
         f.Key(VK_END);
         f.Type(L"y");
       },
       L"xabcy", 5, -1},
      {"shift+end selects to the end",
       [](EditFixture& f) {
         f.Type(L"abc");
         f.Key(VK_HOME);
         f.ShiftKey(VK_END);
       },
       L"abc", 3, 0},
      {"a character the font draws with width 0 is not inserted and keeps the selection",
       [](EditFixture& f) {
         f.edit.SetText(L"abc");
         // The character has to be rejected before the selection is removed; otherwise an
         // undrawable character would wipe the selected text and put nothing in its place.
         f.Type(std::wstring(1, wchar_t(1)));
       },
       L"abc", 3, 0},
      {"the backspace character is ignored",
       [](EditFixture& f) {
         f.Type(L"ab");
         // Deleting is the job of the VK_BACK key press. A real press also delivers character 8,
         // so acting on both would remove two characters.
         f.Type(std::wstring(1, wchar_t(8)));
       },
       L"ab", 2, -1},
      {"ctrl+left moves over the spaces, then to the start of the word",
       [](EditFixture& f) {
         f.Type(L"foo  bar");
         // The text is 8 long, so the cursor goes from 8 to 5, the start of "bar". A second press
         // passes the two spaces and the whole of "foo" to reach 0.
         f.CtrlKey(VK_LEFT);
       },
       L"foo  bar", 5, -1},
      {"...and again to the start",
       [](EditFixture& f) {
         f.Type(L"foo  bar");
         f.CtrlKey(VK_LEFT);
         f.CtrlKey(VK_LEFT);
       },
       L"foo  bar", 0, -1},
      {"ctrl+right goes to the start of the next word",
       [](EditFixture& f) {
         f.Type(L"foo  bar");
         f.Key(VK_HOME);
         f.CtrlKey(VK_RIGHT);
       },
       L"foo  bar", 5, -1},
      {"max chars refuses more typing",
       [](EditFixture& f) {
         f.edit.maxChars = 3;
         f.Type(L"abcdef");
       },
       L"abc", 3, -1},
      {"max pixels drops what does not fit",
       [](EditFixture& f) {
         // At 10 pixels a character "abcd" takes 40 and fits, while "abcde" would take 50. The
         // remaining letters are refused one at a time as they arrive.
         f.edit.maxPixels = 45;
         f.Type(L"abcdef");
       },
       L"abcd", 4, -1},
      {"backspace at the end deletes the last character",
       [](EditFixture& f) {
         f.Type(L"abcd");
         f.Key(VK_BACK);
       },
       L"abc", 3, -1},
      {"...and one character before it deletes the one before the cursor",
       [](EditFixture& f) {
         f.Type(L"abcd");
         f.Key(VK_LEFT);
         // The cursor is at 3 of 4, so "c" goes and "d" stays. This row and its neighbours pin the
         // positions next to the end of the text, where an index that is off by one would show.
         f.Key(VK_BACK);
       },
       L"abd", 2, -1},
      {"delete one character before the end deletes the last",
       [](EditFixture& f) {
         f.Type(L"abcd");
         f.Key(VK_LEFT);
         f.Key(VK_DELETE);
       },
       L"abc", 3, -1},
  };
  for (const EditCase& c : cases) {
    // A new field for every row keeps the undo history, limits and selection of one script out of
    // the next.
    EditFixture f;
    c.script(f);
    EXPECT_EQ(f.edit.string, c.text) << c.what;
    EXPECT_EQ(f.edit.cursorPos, c.cursor) << c.what;
    EXPECT_EQ(f.edit.hilitePos, c.hilite) << c.what;
  }
}

TEST(EditWidgetTest, AWidthLimitKeepsATextExactlyAsWideAsIt) {
  // Characters are 10 pixels wide: "abcd" is 40. A width-check font's own limit of 0 or less
  // takes max pixels instead.
  constexpr int kNoCheckFont = -100;
  // A limit of -100 marks a row that adds no width-check font. Zero could not serve as the marker
  // because it is itself one of the limits under test.
  struct Case {
    int maxPixels;
    int checkFontLimit;
    const wchar_t* text;
  } cases[] = {
      {40, kNoCheckFont, L"abcd"}, {39, kNoCheckFont, L"abc"}, {41, kNoCheckFont, L"abcd"},
      {-1, 40, L"abcd"},           {-1, 39, L"abc"},           {-1, 41, L"abcd"},
      {40, 0, L"abcd"},            {39, 0, L"abc"},            {-1, 0, L"abcdef"},
  };
  for (const Case& c : cases) {
    EditFixture f;
    f.edit.maxPixels = c.maxPixels;
    // In the row {39, 0} the font's limit of 0 falls back to max pixels 39, so the 40 pixels of
    // "abcd" are too wide and "abc" remains. In {-1, 0} neither value limits anything and all six
    // characters stay.
    if (c.checkFontLimit != kNoCheckFont) f.edit.AddWidthCheckFont(&f.font, c.checkFontLimit);
    f.Type(L"abcdef");
    EXPECT_EQ(f.edit.string, c.text) << c.maxPixels << " " << c.checkFontLimit;
    EXPECT_EQ(f.edit.cursorPos, static_cast<int>(std::wcslen(c.text))) << c.maxPixels << " " << c.checkFontLimit;
  }
}

TEST(EditWidgetTest, ClipboardScripts) {
  // The clipboard strings are narrow while the field's text is wide, so each copy or paste also
  // goes through a conversion. The clipboard is checked after every script, including those that
  // must leave it untouched.
  struct Case {
    const char* what;
    std::string clipboardBefore;
    std::function<void(EditFixture&)> script;
    const wchar_t* text;
    int cursor;
    std::string clipboardAfter;
  };
  const Case cases[] = {
      {"copy keeps the text and the selection", "",
       [](EditFixture& f) {
         f.edit.SetText(L"hello");
         f.Key(VK_HOME);
         f.ShiftKey(VK_RIGHT);
         f.ShiftKey(VK_RIGHT);
         f.Ctrl(L'C');
       },
       L"hello", 2, "he"},
      {"a password field copies password characters", "",
       [](EditFixture& f) {
         // The copied text is one password character for each selected character, so "abc" reaches
         // the clipboard as "***" while the field keeps the real text.
         f.edit.passwordChar = L'*';
         f.edit.SetText(L"abc");
         f.Ctrl(L'C');
       },
       L"abc", 3, "***"},
      {"cut removes the selection", "",
       [](EditFixture& f) {
         f.edit.SetText(L"hello");
         f.Key(VK_HOME);
         f.ShiftKey(VK_RIGHT);
         f.ShiftKey(VK_RIGHT);
         f.Ctrl(L'X');
       },
       L"llo", 0, "he"},
      {"undo brings the cut text back", "",
       [](EditFixture& f) {
         f.edit.SetText(L"hello");
         f.Key(VK_HOME);
         f.ShiftKey(VK_RIGHT);
         f.ShiftKey(VK_RIGHT);
         f.Ctrl(L'X');
         // Undo restores the cursor to 2, where it stood before the cut, but does not bring the
         // selection back into the clipboard's place: the clipboard still holds "he".
         f.Ctrl(L'Z');
       },
       L"hello", 2, "he"},
      {"copy without a selection leaves the clipboard alone", "old",
       [](EditFixture& f) {
         f.Type(L"abc");
         f.Ctrl(L'C');
       },
       L"abc", 3, "old"},
      {"paste inserts at the cursor", "XY",
       [](EditFixture& f) {
         f.Type(L"ab");
         // With the cursor between "a" and "b", the two pasted characters land at 1 and 2 and the
         // cursor ends behind them at 3.
         f.Key(VK_LEFT);
         f.Ctrl(L'V');
       },
       L"aXYb", 3, "XY"},
      {"paste replaces the selection", "XY",
       [](EditFixture& f) {
         f.edit.SetText(L"hello");
         f.Ctrl(L'V');
       },
       L"XY", 2, "XY"},
      {"only the first line of a two-line clipboard is pasted", "first\r\nsecond",
       [](EditFixture& f) { f.Ctrl(L'V'); }, L"first", 5, "first\r\nsecond"},
      {"characters the font cannot draw are dropped from a paste", "a\tb",
       [](EditFixture& f) { f.Ctrl(L'V'); }, L"ab", 2, "a\tb"},
      {"with max chars 5 a paste of 10 keeps the first 5", "0123456789",
       [](EditFixture& f) {
         f.edit.maxChars = 5;
         f.Ctrl(L'V');
       },
       L"01234", 5, "0123456789"},
      {"an empty clipboard pastes nothing", "",
       [](EditFixture& f) {
         f.Type(L"ab");
         f.Ctrl(L'V');
       },
       L"ab", 2, ""},
      {"Cyrillic travels through the clipboard in the narrow code page", "",
       [](EditFixture& f) {
         f.edit.SetText(L"\x0416\x0430");
         // The two letters U+0416 and U+0430 become the single bytes C6 and E0, as in
         // Windows-1251. Cutting empties the field, so the two pastes that follow must rebuild the
         // letters from those bytes alone.
         f.Ctrl(L'X');
         f.Ctrl(L'V');
         f.Ctrl(L'V');
       },
       L"\x0416\x0430\x0416\x0430", 4, "\xC6\xE0"},
  };
  for (const Case& c : cases) {
    EditFixture f;
    // The clipboard is the desktop's: video runs (on a driver that needs no display).
    ASSERT_TRUE(platform::InitVideo());
    // Set for every row, even to an empty string, because the clipboard outlives the fixture and
    // would otherwise still hold what the previous script copied.
    widget_test::SetClipboardText(f.app, c.clipboardBefore);
    c.script(f);
    EXPECT_EQ(f.edit.string, c.text) << c.what;
    EXPECT_EQ(f.edit.cursorPos, c.cursor) << c.what;
    EXPECT_EQ(widget_test::ClipboardText(f.app), c.clipboardAfter) << c.what;
  }
}

TEST(EditWidgetTest, TheListenerVetoesKeysCharactersAndTexts) {
  EditFixture f;
  // Lets everything through except the digits, so "a1b" loses its middle character and the typing
  // goes on after it.
  f.listener.allowChar = [](wchar_t c) { return c < L'0' || c > L'9'; };
  f.listener.allowText = [](const std::wstring& t) { return t.size() <= 3; };
  f.Type(L"a1b");
  EXPECT_EQ(f.edit.string, L"ab");
  f.edit.SetText(L"xy");
  // Drops the selection that SetText made; without it "z" would replace "xy" instead of following
  // it.
  f.Key(VK_END);
  f.Type(L"zw");  // "xyzw" is refused: the whole edit is undone, cursor included
  EXPECT_EQ(f.edit.string, L"xyz");
  EXPECT_EQ(f.edit.cursorPos, 3);

  f.listener.allowKey = [](int key) { return key != VK_LEFT; };
  f.Key(VK_LEFT);
  EXPECT_EQ(f.edit.cursorPos, 3);

  f.Key(VK_RETURN);
  // Only the last entry is compared, because the AllowKey entries for the keys pressed before,
  // Return included, are in the same log.
  EXPECT_EQ(f.listener.log.back(), "Text(5,xyz)");
}

TEST(EditWidgetTest, LetterKeysAreLeftToTheCharacterMessages) {
  EditFixture f;
  f.manager.KeyDown('A');
  f.manager.KeyDown('Y');
  f.manager.KeyDown('Z');
  f.manager.KeyDown(VK_HOME);
  EXPECT_EQ(f.listener.log, (Log{"AllowKey(90)", "AllowKey(36)"}));
}

TEST(EditWidgetTest, DoubleClickSelectsAWordIncludingUnderscores) {
  EditFixture f;
  f.edit.SetText(L"foo bar_baz");
  // Local x 55 falls on index 5. The word around it runs from 4 to 11 because the underscore at
  // index 7 counts as part of it; if it did not, the selection would stop at 7.
  f.manager.MouseMove(155, 105);  // over 'a' of the second word
  f.manager.MouseDown(155, 105, 1);
  f.manager.MouseUp(155, 105, 1);
  f.manager.MouseDown(155, 105, 2);
  f.manager.MouseUp(155, 105, 2);
  EXPECT_EQ(f.edit.hilitePos, 4);
  EXPECT_EQ(f.edit.cursorPos, 11);
}

TEST(EditWidgetTest, DoubleClickInAFieldInsideAPanelSelectsTheWordUnderTheMouse) {
  ManagerFixture f;
  auto* panel = f.Make("Panel", 100, 100, 300, 100);
  TestEditListener listener;
  widget_test::FixedFont font;
  EditWidget edit(1, &listener);
  edit.SetFont(&font);
  edit.Resize(10, 10, 200, 20);
  panel->AddWidget(&edit);
  edit.SetText(L"foo bar_baz");
  // The panel is at 100 and the field at 10 inside it, so the mouse is at local x 165 - 110 = 55,
  // index 5 again. Leaving out the panel's offset would give 155, beyond the end of the text.
  f.manager.MouseMove(165, 115);
  f.manager.MouseDown(165, 115, 2);
  f.manager.MouseUp(165, 115, 2);
  EXPECT_EQ(edit.hilitePos, 4);
  EXPECT_EQ(edit.cursorPos, 11);
  // The field is a local object, so it must leave the panel before it goes out of scope.
  panel->RemoveWidget(&edit);
}

TEST(EditWidgetTest, DraggingSelects) {
  EditFixture f;
  f.edit.SetText(L"abcdef");
  f.manager.MouseMove(115, 105);
  // The press drops the selection made by SetText and puts the cursor at 1. That position becomes
  // the fixed end only once the mouse moves away from it.
  f.manager.MouseDown(115, 105, 1);  // index 1
  EXPECT_EQ(f.edit.cursorPos, 1);
  EXPECT_EQ(f.edit.hilitePos, -1);
  f.manager.MouseMove(145, 105);  // index 4
  f.manager.MouseUp(145, 105, 1);
  EXPECT_EQ(f.edit.hilitePos, 1);
  EXPECT_EQ(f.edit.cursorPos, 4);
  EXPECT_EQ(widget_test::CurrentCursor(f.app), 3);  // the text beam while over the field
  f.manager.MouseMove(500, 500);
  EXPECT_EQ(widget_test::CurrentCursor(f.app), 0);
}

TEST(EditWidgetTest, GetCharAtRoundsAtTheMiddleOfACharacterPlusFive) {
  EditFixture f;
  f.edit.SetText(L"abcdef");
  // With 10-pixel characters the middle plus five is the full width, so the index changes at whole
  // multiples of 10: 9 still answers 0 and 10 answers 1. Any x from 60 on answers 6, the end of
  // the text.
  const std::pair<int, int> cases[] = {{0, 0}, {9, 0}, {10, 1}, {19, 1}, {20, 2}, {59, 5}, {60, 6},
                                       {500, 6}};
  for (auto [x, index] : cases) EXPECT_EQ(f.edit.GetCharAt(x, 0), index) << x;
  f.edit.leftPos = 2;  // a point left of the first visible character's middle answers 0
  EXPECT_EQ(f.edit.GetCharAt(0, 0), 0);
  EXPECT_EQ(f.edit.GetCharAt(10, 0), 3);
}

TEST(EditWidgetTest, TheFieldScrollsToKeepTheCursorVisible) {
  EditFixture f(100);  // the cursor is out of view at 92 pixels past the first shown character
  f.Type(L"aaaaaaaaa");
  EXPECT_EQ(f.edit.leftPos, 0);
  // Nine characters take 90 pixels, below the limit of 92; the tenth makes 100. Hiding one
  // character brings the distance back to 90, so a single step is enough.
  f.Type(L"a");
  EXPECT_EQ(f.edit.leftPos, 1);
  f.Key(VK_HOME);
  EXPECT_EQ(f.edit.leftPos, 0);
  f.Key(VK_END);
  EXPECT_EQ(f.edit.leftPos, 9);  // a big jump of ten, held to the last character
}

TEST(EditWidgetTest, ACharacterWiderThanTheFieldDoesNotHangTheScrolling) {
  // The limit is 9 - 8 = 1 pixel, so a 10-pixel character cannot be brought into view by
  // scrolling. The search must end at the last character, here index 0, rather than go on until
  // the cursor fits.
  EditFixture f(9);
  f.Type(L"W");
  EXPECT_EQ(f.edit.string, L"W");
  EXPECT_EQ(f.edit.leftPos, 0);
}

TEST(EditWidgetTest, TheCursorBlinksOnlyWhileFocused) {
  EditFixture f;
  EXPECT_TRUE(f.edit.showingCursor);
  // The cursor stays on for 40 updates and changes on the 41st. The dirty flags are cleared just
  // before that one, so the flag checked afterwards comes from the blink itself.
  for (int i = 0; i < 40; ++i) f.manager.UpdateFrame();
  EXPECT_TRUE(f.edit.showingCursor);
  ClearDirty(f.manager);
  f.manager.UpdateFrame();
  EXPECT_FALSE(f.edit.showingCursor);
  EXPECT_TRUE(f.edit.dirty);
  for (int i = 0; i < 41; ++i) f.manager.UpdateFrame();
  EXPECT_TRUE(f.edit.showingCursor);

  f.manager.SetFocus(nullptr);
  EXPECT_FALSE(f.edit.showingCursor);
  // A hundred updates cover more than two phases of 41, so a blink that kept running without focus
  // would have turned the cursor on in between.
  for (int i = 0; i < 100; ++i) f.manager.UpdateFrame();
  EXPECT_FALSE(f.edit.showingCursor);

  // Moving the cursor shows it at once and restarts the phase.
  f.manager.SetFocus(&f.edit);
  for (int i = 0; i < 41; ++i) f.manager.UpdateFrame();
  EXPECT_FALSE(f.edit.showingCursor);
  f.Type(L"a");
  EXPECT_TRUE(f.edit.showingCursor);
  EXPECT_EQ(f.edit.blinkAcc, 0);
}

TEST(EditWidgetTest, ATranslucentBackgroundRedrawsWhatLiesBehind) {
  EditFixture f;
  auto* back = f.Make("Back", 0, 0, 800, 600);
  // The widget is made after the field and would otherwise lie on top of it; only something
  // underneath can show through the background.
  f.manager.BringToBack(back);
  ClearDirty(f.manager);
  f.Type(L"a");
  EXPECT_TRUE(f.edit.dirty);
  EXPECT_FALSE(back->dirty);
  f.edit.SetColor(EditWidget::COLOR_BKG, Color(255, 255, 255, 128));
  // Cleared again after the colour change, so that the flag on the widget behind can only come
  // from the typing.
  ClearDirty(f.manager);
  f.Type(L"b");
  EXPECT_TRUE(back->dirty);
}

// The block runs from U+0410 to U+044F, and both ends are tested. U+0451 is a Cyrillic letter too
// but lies outside that range, so it breaks a word just as a hyphen does.
TEST(EditWidgetTest, WordCharactersIncludeTheCyrillicBlock) {
  EditWidget edit(0, nullptr);
  EXPECT_TRUE(edit.IsPartOfWord(L'_'));
  EXPECT_TRUE(edit.IsPartOfWord(L'7'));
  EXPECT_TRUE(edit.IsPartOfWord(0x0410));
  EXPECT_TRUE(edit.IsPartOfWord(0x044F));
  EXPECT_FALSE(edit.IsPartOfWord(0x0451));
  EXPECT_FALSE(edit.IsPartOfWord(L'-'));
  EXPECT_TRUE(edit.WantsFocus());
}

TEST(EditWidgetTest, UndoTakesBackAWholeRunOfDeletes) {
  // The first Delete after typing starts a new step (the cursor is not where the typing left
  // off); each following Delete at the same place continues it.
  EditFixture f;
  f.Type(L"abcdef");
  f.Key(VK_HOME);
  f.Key(VK_RIGHT);
  f.Key(VK_RIGHT);
  // Delete leaves the cursor at 2 while "c", "d" and "e" move up to it in turn. That fixed
  // position is what ties the three presses into one step.
  for (int i = 0; i < 3; ++i) f.Key(VK_DELETE);
  EXPECT_EQ(f.edit.string, L"abf");
  f.Ctrl(L'Z');
  EXPECT_EQ(f.edit.string, L"abcdef");
  EXPECT_EQ(f.edit.cursorPos, 2);
  EXPECT_EQ(f.edit.hilitePos, -1);
  f.Ctrl(L'Z');
  EXPECT_EQ(f.edit.string, L"abf");
  EXPECT_EQ(f.edit.cursorPos, 2);

  // At the very start of the text the run is one step as well.
  EditFixture g;
  g.Type(L"abcde");
  g.Key(VK_HOME);
  g.Key(VK_DELETE);
  g.Key(VK_DELETE);
  EXPECT_EQ(g.edit.string, L"cde");
  g.Ctrl(L'Z');
  EXPECT_EQ(g.edit.string, L"abcde");
  EXPECT_EQ(g.edit.cursorPos, 0);
}

TEST(EditWidgetTest, ShiftRightThenShiftLeftLeavesNoSelection) {
  EditFixture f;
  f.edit.SetText(L"hello");
  f.Key(VK_HOME);
  f.Key(VK_RIGHT);
  f.ShiftKey(VK_RIGHT);
  EXPECT_EQ(f.edit.cursorPos, 2);
  EXPECT_EQ(f.edit.hilitePos, 1);
  f.ShiftKey(VK_LEFT);  // back where the selection began: nothing is selected
  EXPECT_EQ(f.edit.cursorPos, 1);
  EXPECT_EQ(f.edit.hilitePos, -1);
  f.ShiftKey(VK_LEFT);  // a new selection starts from there
  EXPECT_EQ(f.edit.cursorPos, 0);
  EXPECT_EQ(f.edit.hilitePos, 1);
  // Two steps right and one back still select one character.
  f.ShiftKey(VK_RIGHT);
  // From cursor 0 with the fixed end at 1, the first step right reaches that end and clears the
  // selection. The second starts a new one at 1, and the step left returns to 1 and clears it
  // again.
  f.ShiftKey(VK_RIGHT);
  f.ShiftKey(VK_LEFT);
  EXPECT_EQ(f.edit.cursorPos, 1);
  EXPECT_EQ(f.edit.hilitePos, -1);
}

TEST(EditWidgetTest, DoubleClickRightOfTheTextKeepsTheCursorInsideIt) {
  // "foo bar" in a field at x = 100: local x 69 answers index 6 (the last character, r), 70
  // answers 7 (the end), as does anything further right.
  struct Case {
    int x;
    int cursor;
    int hilite;
  } cases[] = {{169, 7, 4}, {170, 7, -1}, {290, 7, -1}};
  for (const Case& c : cases) {
    EditFixture f;
    f.edit.SetText(L"foo bar");
    f.manager.MouseMove(c.x, 105);
    f.manager.MouseDown(c.x, 105, 1);
    f.manager.MouseUp(c.x, 105, 1);
    f.manager.MouseDown(c.x, 105, 2);
    // Checked while the button is still down, so a position past the end that the release later
    // corrected would not go unnoticed.
    EXPECT_LE(f.edit.cursorPos, 7) << c.x;
    f.manager.MouseUp(c.x, 105, 2);
    EXPECT_EQ(f.edit.cursorPos, c.cursor) << c.x;
    EXPECT_EQ(f.edit.hilitePos, c.hilite) << c.x;
    // With "bar" selected the "!" replaces it and gives "foo !"; with nothing selected it is added
    // at index 7. A cursor beyond the text would fail here.
    f.Type(L"!");  // typing there stays inside the text
    EXPECT_EQ(f.edit.string, c.hilite == -1 ? L"foo bar!" : L"foo !") << c.x;
  }
}

TEST(EditWidgetTest, TheScrollMarginToThePixel) {
  // The cursor is out of view once the text before it, from the first shown character, is at
  // least the field's width less 8 pixels wide. With 10-pixel characters, 9 characters (90
  // pixels) are exactly at the limit of a 98-pixel field and one pixel short of it in a 99-pixel one.
  struct Case {
    // In each row the limit is fieldWidth - 8, and leftPos is the smallest number of hidden
    // characters that brings the rest below it. For {1, 20, 13}, hiding two leaves 11, under 12.
    // For {10, 9, 3} the limit is 1, so scrolling runs on to the last character, index 2.
    int charWidth;
    int fieldWidth;
    int typed;
    int leftPos;
  } cases[] = {
      {10, 98, 9, 1}, {10, 99, 9, 0}, {10, 99, 10, 1}, {10, 97, 8, 0},
      // One-pixel characters tell every pixel of the margin apart: 20 - 8 = 12.
      {1, 20, 11, 0}, {1, 20, 12, 1}, {1, 20, 13, 2},
      // A field narrower than 9 pixels never scrolls; at 9 it does.
      {10, 8, 3, 0}, {10, 9, 3, 2},
  };
  for (const Case& c : cases) {
    EditFixture f(c.fieldWidth);
    widget_test::FixedFont font(c.charWidth);
    // Replaces the fixture's font before anything is typed, so that every scroll decision is made
    // with the row's character width.
    f.edit.SetFont(&font);
    f.Type(std::wstring(static_cast<size_t>(c.typed), L'a'));
    EXPECT_EQ(f.edit.leftPos, c.leftPos) << c.charWidth << " px, field " << c.fieldWidth << ", " << c.typed;
  }
}
