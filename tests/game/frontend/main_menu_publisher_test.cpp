// The main menu's publisher controls: none for any publisher but the two that have them (the
// name compared exactly); the forum button and the picture button behind every other control
// for one, opening the addresses their layout nodes give; for the other the publisher's text,
// and a picture button that goes again when it lacks any of its pictures. The "website.url"
// shortcut opens only the address on its "URL=" line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/lumora/screens/BasicScreen.h"
#include "engine/widget/Widget.h"
#include "game/frontend/MainMenuPublisher.h"
#include "tests/game/frontend/FrontEndKit.h"

namespace gv = zorel::green_vale;

namespace {

const std::string kMenu = "root/main_menu";

struct Publisher : fronttest::FrontEnd {
  std::unique_ptr<zorel::lumora::BasicScreen> menu;
  std::vector<std::string> opened;

  void SetUp() override {
    FrontEnd::SetUp();
    menu = std::make_unique<zorel::lumora::BasicScreen>(&system(), kMenu);
    set("root/button_styles/menu", "normal_font", "fonts/ten");
  }
  void TearDown() override {
    menu.reset();
    resources->DeleteResources("");  // the pictures are images of the application: they go first
    FrontEnd::TearDown();
  }
  std::unique_ptr<gv::MainMenuPublisherControls> make(const std::string& publisher) {
    return std::make_unique<gv::MainMenuPublisherControls>(menu->control(), kMenu, publisher,
                                                           [this](const std::string& url) { opened.push_back(url); });
  }
};

// Runs a test body in a fresh working folder, and goes back afterwards.
struct InFolder {
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::path here =
      std::filesystem::temp_directory_path() / ("gv-publisher-" + std::to_string(::getpid()));
  InFolder() {
    std::filesystem::create_directories(here);
    std::filesystem::current_path(here);
  }
  ~InFolder() {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(here);
  }
};

}  // namespace

TEST_F(Publisher, OnlyTheTwoPublishersNamedExactlyGetControls) {
  for (const char* name : {"greenvale", "", "TulipWorks", "tulipworks2", "Fernportal"}) {
    auto controls = make(name);
    EXPECT_EQ(controls->forum_button(), nullptr) << name;
    EXPECT_EQ(controls->tulip_button(), nullptr) << name;
    EXPECT_EQ(controls->publisher_button(), nullptr) << name;
    EXPECT_EQ(controls->publisher_text(), nullptr) << name;
  }
}

TEST_F(Publisher, TheForumAndThePictureButtonOpenTheirAddresses) {
  set(kMenu + "/game_forum", "url", "https://forum.example.org/green-vale");
  set(kMenu + "/tulip_button", "url", "https://tulips.example.org/");
  for (const char* state : {"normal", "active", "downed", "disabled"})
    resources->add_image(kMenu + "/tulip_button/" + state, 40, 20);
  set(kMenu + "/tulip_button", "dimensions", "40; 20");
  auto controls = make("tulipworks");
  ASSERT_NE(controls->forum_button(), nullptr);
  ASSERT_NE(controls->tulip_button(), nullptr);
  EXPECT_EQ(controls->publisher_button(), nullptr);
  // The picture button lies behind the forum button, made before it.
  ASSERT_FALSE(menu->control()->widget()->widgets.empty());
  EXPECT_EQ(menu->control()->widget()->widgets.front(), controls->tulip_button()->widget());

  click(*controls->forum_button());
  controls->tulip_button()->on_mouse_down(5, 5);
  controls->tulip_button()->on_mouse_up(5, 5);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://forum.example.org/green-vale", "https://tulips.example.org/"}));
}

TEST_F(Publisher, APictureButtonLackingAnyPictureGoesAndTheTextStays) {
  set(kMenu + "/publisher_button", "normal_image_path", "data/publisher/button");
  auto controls = make("fernportal");
  EXPECT_EQ(controls->publisher_button(), nullptr);
  ASSERT_NE(controls->publisher_text(), nullptr);
  EXPECT_EQ(controls->forum_button(), nullptr);
  EXPECT_EQ(controls->tulip_button(), nullptr);
}

TEST_F(Publisher, TheWebsiteShortcutOpensOnlyItsAddress) {
  auto controls = make("fernportal");
  InFolder folder;
  controls->open_website_file();  // no file: nothing
  EXPECT_TRUE(opened.empty());
  std::ofstream("website.url") << "[InternetShortcut]\r\nURL=https://www.example.org/vale\r\nIconIndex=0\r\n";
  controls->open_website_file();
  EXPECT_EQ(opened, std::vector<std::string>{"https://www.example.org/vale"});
}

TEST(ShortcutUrl, TheAddressIsTheUrlLine) {
  struct Case {
    const char* text;
    const char* url;
  } cases[] = {
      {"[InternetShortcut]\r\nURL=https://a.example/\r\n", "https://a.example/"},
      {"[InternetShortcut]\nURL=http://b.example/x\n", "http://b.example/x"},
      {"URL=https://first.example/\nURL=https://second.example/\n", "https://first.example/"},
      {"[InternetShortcut]\r\nIconFile=x\r\n", ""},
      {"url=https://lower.example/\n", ""},  // the key is written in capitals
      {" URL=https://indented.example/\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(gv::shortcut_url(c.text), c.url) << c.text;
}
