// The new-user dialog: which names it accepts, the 180-pixel limit of the name, Enter and
// Escape, and that a name never becomes a path: every profile lives in a numbered folder.
#include <gtest/gtest.h>

#include <string>

#include "core/TextConvert.h"
#include "core/lumora/gui/TextSpot.h"
#include "game/frontend/NewUserScreen.h"
#include "game/session/User.h"
#include "tests/game/frontend/FrontEndKit.h"

using zorel::green_vale::NewUserScreen;
namespace fs = std::filesystem;

namespace {

struct NewUser : fronttest::FrontEnd {
  std::unique_ptr<zorel::lumora::BasicScreen> below;
  std::unique_ptr<NewUserScreen> screen;
  void TearDown() override {
    pop_all();
    screen.reset();
    below.reset();
    FrontEnd::TearDown();
  }
  void open() {
    below = std::make_unique<zorel::lumora::BasicScreen>(&system(), "root/select_user");
    system().push_screen(below.get());
    screen = std::make_unique<NewUserScreen>(&system(), session.get(), false);
    system().push_modal_screen(screen.get());
    settle();
  }
  // Types the text key by key, as the player would.
  void type(const std::wstring& text) {
    for (wchar_t c : text) screen->edit_box().KeyChar(c);
  }
};

}  // namespace

TEST_F(NewUser, AcceptsANameWithContentThatNoProfileHasYet) {
  make_profiles({"Ann", " b"}, "");
  struct Case {
    std::string name;
    bool accepted;
  };
  const Case cases[] = {
      {"", false},     {" ", false},   {"   ", false}, {"Ann", false}, {" b", false},
      {"ann", true},   {"ANN", true},  {"Ann ", true}, {" Ann", true}, {"b", true},
      {"a", true},     {" a", true},   {"a ", true},   {"\t", true},   // any other character is content
      {".", true},     {"..", true},   {"a/b", true},  {"..\\x", true}, {"con", true},
      {"a:b*c?", true}, {"<x>|\"", true},
  };
  const std::set<std::string>& existing = session->get_user_list().get_users();
  for (const Case& c : cases)
    EXPECT_EQ(zorel::green_vale::is_acceptable_user_name(c.name, existing), c.accepted) << "[" << c.name << "]";
}

TEST_F(NewUser, OkFollowsTheTypedNameAndEnterIsIgnoredWhileItIsOff) {
  make_profiles({"Ann"}, "");
  open();
  EXPECT_EQ(screen->prompt().spot()->text(), L"Type your name");
  EXPECT_EQ(screen->ok_button().label_text(), L"OK");
  EXPECT_EQ(screen->cancel_button().label_text(), L"Cancel");
  EXPECT_FALSE(screen->ok_button().is_enabled());
  screen->on_accept();  // Enter with an empty name
  settle();
  EXPECT_EQ(session->get_user_list().get_users().size(), 1u);
  EXPECT_EQ(system().top_screen(), screen.get());
  type(L"Ann");
  settle();
  EXPECT_FALSE(screen->ok_button().is_enabled());  // taken
  type(L"a");
  settle();
  EXPECT_TRUE(screen->ok_button().is_enabled());
  screen->on_accept();
  settle();
  EXPECT_EQ(session->get_user()->get_name(), "Anna");
  EXPECT_EQ(system().top_screen(), below.get());
}

TEST_F(NewUser, EscapeAndCancelCloseWithoutAProfile) {
  for (int use_cancel = 0; use_cancel < 2; ++use_cancel) {
    open();
    type(L"Wren");
    settle();
    if (use_cancel)
      click(screen->cancel_button());
    else
      screen->on_escape();
    settle();
    EXPECT_EQ(system().top_screen(), below.get());
    EXPECT_FALSE(session->has_user());
    EXPECT_TRUE(session->get_user_list().get_users().empty());
    system().pop_screen();
    settle();
  }
}

// With the 10-pixel font of the test, 18 characters fill the 180 pixels exactly.
TEST_F(NewUser, TheNameIsCutAt180Pixels) {
  open();
  for (int length : {17, 18, 19, 25}) {
    screen->edit_box().set_text(L"");
    type(std::wstring(length, L'x'));
    EXPECT_EQ(static_cast<int>(screen->edit_box().text().size()), std::min(length, 18)) << length;
  }
}

// The name is stored as narrow text in the code page (windows-1251), where a letter it lacks
// would become "?": such a letter typed does not go in, the code page's own ones do, and the
// name made is the one shown.
TEST_F(NewUser, TheNameTakesOnlyLettersItsCodePageHolds) {
  open();
  struct Case {
    std::wstring typed, kept;
  };
  const Case cases[] = {
      {L"Zo\u00EB", L"Zo"},                                          // e with diaeresis: not held
      {L"\u00C5\u00D6sa", L"sa"},                                    // A ring, O diaeresis: not held
      {L"\u0416\u0435\u043D\u044F", L"\u0416\u0435\u043D\u044F"},  // Cyrillic: held
      {L"\u20AC5 Ann-Marie?", L"\u20AC5 Ann-Marie?"},                  // the euro sign is held
  };
  for (const Case& c : cases) {
    screen->edit_box().set_text(L"");
    type(c.typed);
    EXPECT_EQ(screen->edit_box().text(), c.kept) << zorel::narrow(c.kept);
  }
  screen->edit_box().set_text(L"");
  type(L"Zo\u00EB\u0416");
  settle();
  click(screen->ok_button());
  settle();
  ASSERT_TRUE(session->has_user());
  EXPECT_EQ(zorel::to_wstring(session->get_user()->get_name()), L"Zo\u0416");
}

// Names that a folder could not hold, or that would name another folder, are stored as they
// are in the profile list; the profile itself lives in a numbered folder inside the profiles
// folder, and nothing is made anywhere else.
TEST_F(NewUser, ANameIsNeverAPath) {
  const std::wstring names[] = {L".", L"..", L"../up", L"a/b", L"..\\x", L"con", L"a:b*c?"};
  const std::set<std::string> outside_before = names_in(profiles.parent_path());
  int made = 0;
  for (const std::wstring& name : names) {
    open();
    type(name);
    settle();
    ASSERT_TRUE(screen->ok_button().is_enabled()) << zorel::narrow(name);
    click(screen->ok_button());
    settle();
    ASSERT_TRUE(session->has_user());
    EXPECT_EQ(session->get_user()->get_name(), zorel::narrow(name));
    EXPECT_TRUE(zorel::green_vale::UserList::is_valid_folder(session->get_user()->get_folder()));
    ++made;
    session->set_user(nullptr);
    system().pop_screen();
    settle();
  }
  EXPECT_EQ(session->get_user_list().get_users().size(), static_cast<size_t>(made));
  for (const std::string& entry : names_in(profiles))
    EXPECT_TRUE(entry == "users.id" || entry == "last_logged_user.dat" ||
                zorel::green_vale::UserList::is_valid_folder(entry))
        << entry;
  EXPECT_EQ(names_in(profiles.parent_path()), outside_before);
}
