#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../gui/text/text_test_kit.h"
#include "core/LockStep.h"
#include "core/Stopwatch.h"
#include "core/lumora/app/App.h"
#include "core/lumora/app/PathManager.h"
#include "core/lumora/config/Config.h"
#include "core/lumora/gui/StringPushButton.h"
#include "core/lumora/gui/widgets/EditBox.h"
#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/LumoraVisualHoldersManager.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/properties/PropertyValueSelecters.h"
#include "core/lumora/screens/BasicScreen.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/support/CoreTestEnv.h"
#include "engine/app/app_fixture.h"
#include "engine/base/Random15.h"
#include "platform/MessagePump.h"
#include "platform/RegistryStore.h"
#include "platform/WinMessages.h"
#include "platform/Window.h"
#include "tests/core/lumora/app/LumoraTestApp.h"

namespace app_test {

namespace fs = std::filesystem;
using namespace zorel::lumora;

namespace {

class RecordingScreens : public ScreenSystem {
 public:
  RecordingScreens() : ScreenSystem(nullptr) {}
  void on_message(uint32_t message, uint32_t, int32_t) override { log.push_back("msg " + std::to_string(message)); }
  void on_frame() override { log.push_back("frame"); }
  std::vector<std::string> log;
};

// The name of this test's configuration files, one per test (the tests may run at the same
// time); the application's file lies beside the test program and is removed afterwards.
std::string config_name() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string("lumora_app_test_") + test->test_suite_name() + "_" + test->name();
  for (char& c : name)
    if (c == '/') c = '_';
  return name;
}

fs::path app_config_file() {
  return fs::read_symlink("/proc/self/exe").parent_path() / "config" / (config_name() + ".cfg.xml");
}

class TestApp : public lumoratest::TestAppBase {
 public:
  explicit TestApp(const std::string& store_path)
      : TestAppBase(store_path, "Tests\\Lumora", "LumoraAppTest", config_name()) {
    set_update_clock([this] { return update_ms; });
  }
  bool is_ready() override {
    ++ready_asks;
    return ready;
  }
  ScreenSystem* get_screen_system() override { return &screens; }
  bool can_close() override { return closable; }

  // Pumps the window's messages as the main loop does, the engine's dispatch of its queued
  // input after each (as an update would), without running the steps.
  void pump() {
    platform::MessageRecord msg;
    while (platform::PeekMessage(msg)) {
      platform::DispatchMessage(msg);
      ProcessDeferredMessages(false);
    }
  }
  void post(uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0) {
    platform::PostMessage(mHWnd, message, wparam, lparam);
  }

  RecordingScreens screens;
  int64_t update_ms = 0;
  int ready_asks = 0;
  bool ready = false;
  bool closable = true;
};

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_paths();
    set_path_postfix("Zorel57/Lumora Test");
  }
  void TearDown() override {
    app.reset();
    std::error_code ec;
    fs::remove(app_config_file(), ec);
    fs::remove(app_config_file().parent_path(), ec);  // only when nothing else is there
    reset_paths();
  }
  TestApp& start(const std::string& app_config = std::string()) {
    if (!app_config.empty()) {
      fs::create_directories(app_config_file().parent_path());
      coretest::write_file(app_config_file().string(), app_config);
    }
    app = std::make_unique<TestApp>(env.root.path + "/registry");
    app->SetCommandLine("greenvale");
    app->Init();
    return *app;
  }

  gvtest::TestEnvironment env;
  std::unique_ptr<TestApp> app;
};

TEST_F(AppTest, ConfigurationFilesLandInTheProductFolder) {
  TestApp& a = start();
  const std::string user_file = product_path() + "config/" + config_name() + "_user.cfg.xml";
  EXPECT_EQ(a.user_config_path(), user_file);
  EXPECT_TRUE(fs::exists(user_file));
  // Nothing in the shared application-data root.
  EXPECT_FALSE(fs::exists(user_path() + "config"));
  // The application file got its missing keys with their defaults.
  EXPECT_TRUE(fs::exists(app_config_file()));
  EXPECT_NE(coretest::read_file(app_config_file()).find("dt_fixed=\"true\""), std::string::npos);
  EXPECT_EQ(a.update_step_ms(), 32);
  EXPECT_EQ(a.screen_system(), &a.screens);
  EXPECT_NE(property_manager(common_property_manager_id), nullptr);
  EXPECT_NE(property_manager(lang_property_manager_id), nullptr);
  // The user file is written again when the application ends.
  fs::remove(user_file);
  app.reset();
  EXPECT_TRUE(fs::exists(user_file));
  EXPECT_EQ(property_managers(), nullptr);
}

TEST_F(AppTest, AnApplicationThatNeverStartedLeavesTheUserFileAlone) {
  const std::string user_file = product_path() + "config/" + config_name() + "_user.cfg.xml";
  fs::create_directories(product_path() + "config");
  coretest::write_file(user_file, "<root><options music_volume=\"7\"/></root>");
  { TestApp never_started(env.root.path + "/registry"); }
  EXPECT_EQ(coretest::read_file(user_file), "<root><options music_volume=\"7\"/></root>");
}

TEST_F(AppTest, StepLengthComesFromTheConfiguration) {
  TestApp& a = start("<root><app dt=\"0.0334\" dt_fixed=\"false\"/></root>");
  EXPECT_EQ(a.update_step_ms(), 33);
  a.update_ms = 20;
  a.tick();
  EXPECT_TRUE(a.screens.log.empty());
  a.update_ms = 45;
  a.tick();  // one variable step of all the time gathered
  EXPECT_EQ(a.screens.log, (std::vector<std::string>{"frame"}));
  EXPECT_EQ(a.update_step_ms(), 45);
  EXPECT_FLOAT_EQ(a.frame_time_s(), 0.045f);
}

TEST_F(AppTest, ReadyIsAskedOncePerTickAfterTheSteps) {
  TestApp& a = start();
  a.update_ms = 90;
  a.tick();
  EXPECT_EQ(a.screens.log, (std::vector<std::string>{"frame", "frame"}));
  EXPECT_EQ(a.ready_asks, 1);
  EXPECT_FALSE(a.mShutdown);
  a.ready = true;
  a.update_ms = 100;
  a.tick();
  EXPECT_EQ(a.ready_asks, 2);
  EXPECT_TRUE(a.mShutdown);
}

TEST_F(AppTest, InputWaitsForTheNextStepAndHoverIsHandledAtOnce) {
  TestApp& a = start();
  a.post(platform::WM_LBUTTONDOWN, 1, platform::MakeLParam(10, 20));
  a.post(platform::WM_MOUSEHOVER, 0, platform::MakeLParam(10, 20));
  a.post(platform::WM_LBUTTONUP, 0, platform::MakeLParam(10, 20));
  a.pump();
  EXPECT_EQ(a.screens.log, (std::vector<std::string>{"msg 673"}));
  a.update_ms = 32;
  a.tick();
  EXPECT_EQ(a.screens.log, (std::vector<std::string>{"msg 673", "msg 513", "msg 514", "frame"}));
}

TEST_F(AppTest, CloseIsRefusedWhileTheApplicationSaysSo) {
  TestApp& a = start();
  a.closable = false;
  EXPECT_EQ(App::window_proc(a.mHWnd, platform::WM_CLOSE, 0, 0), 0);
  a.ProcessDeferredMessages(false);
  EXPECT_FALSE(a.mShutdown);
  // A close with a non-zero wparam always reaches the engine.
  App::window_proc(a.mHWnd, platform::WM_CLOSE, 1, 0);
  a.ProcessDeferredMessages(false);
  EXPECT_TRUE(a.mShutdown);
}

TEST_F(AppTest, SecondMakeWindowDoesNotChainTwice) {
  TestApp& a = start();
  a.MakeWindow();
  a.post(platform::WM_KEYDOWN, 'A', 0);
  a.pump();
  a.update_ms = 32;
  a.tick();
  EXPECT_EQ(a.screens.log, (std::vector<std::string>{"msg 256", "frame"}));
}

// F9 with no property window library: nothing is shown, so nothing is ever hidden and no
// file is saved by the key (the managers save their files when the application ends).
class PropertyWindowKey : public AppTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PropertyWindowKey, WithoutTheWindowTheKeySavesNothing) {
  const bool developer = GetParam();
  TestApp& a = start(std::string("<root><app use_visual_property_holders=\"") + (developer ? "true" : "false") +
                     "\"/></root>");
  LumoraPropertyManager* rules = property_manager(common_property_manager_id);
  ASSERT_NE(rules, nullptr);
  rules->create_properties("root/farm");
  rules->set_modified();
  const std::string saved = env.root.path + "/xml/properties.xml";
  fs::create_directories(env.root.path + "/xml");
  a.post(platform::WM_KEYDOWN, 0x78, 0);  // shows the (absent) property window
  a.pump();
  EXPECT_FALSE(fs::exists(saved));
  a.post(platform::WM_KEYDOWN, 0x78, 0);  // the window never showed: shown again, not hidden
  a.pump();
  EXPECT_FALSE(fs::exists(saved));
  EXPECT_TRUE(rules->is_modified());
  rules->set_read_only();  // nothing more is written when the application ends
}

INSTANTIATE_TEST_SUITE_P(Developer, PropertyWindowKey, ::testing::Bool());

}  // namespace

namespace {
void press_ctrl_h(TestApp& a) {
  a.post(platform::WM_KEYDOWN, platform::VK_CONTROL, 0);
  a.post(platform::WM_KEYDOWN, 'H', 0);
  a.pump();
}
}  // namespace

// Ctrl+H switches the visual holder editor of a developer's configuration; while it is on the
// screens receive no input.
TEST_F(AppTest, CtrlHSwitchesTheHolderEditor) {
  TestApp& a = start("<root><app use_visual_property_holders=\"true\"/></root>");
  ASSERT_NE(visual_holders_manager(), nullptr);
  press_ctrl_h(a);
  EXPECT_TRUE(is_visual_editing_active());
  a.update_ms = 32;
  a.tick();  // the Ctrl press, queued before the editor came on, reaches the screens
  a.screens.log.clear();
  a.post(platform::WM_KEYDOWN, 'A', 0);
  a.pump();
  a.update_ms = 64;
  a.tick();
  EXPECT_EQ(a.screens.log, (std::vector<std::string>{"frame"}));
  a.post(platform::WM_KEYDOWN, 'H', 0);
  a.pump();
  EXPECT_FALSE(is_visual_editing_active());
}

TEST_F(AppTest, WithoutTheDeveloperSettingNoEditorIsPublished) {
  TestApp& a = start("<root><app use_visual_property_holders=\"false\"/></root>");
  EXPECT_EQ(visual_holders_manager(), nullptr);
  press_ctrl_h(a);
  EXPECT_FALSE(is_visual_editing_active());
}

namespace {

// The developer's property window restores the window to the place remembered under
// "CommonParam\AppPos" (the window's library is absent, so the key only shows it again).
TEST_F(AppTest, TheWindowReturnsToThePositionKeptUnderAppPos) {
  TestApp& a = start("<root><app use_visual_property_holders=\"true\" save_window_pos=\"true\"/></root>");
  a.MakeWindow();
  const std::string common = std::string(Nimb::kHKeyCurrentUser) + "\\Software\\Zorel57\\CommonParam";
  a.store.SetValue(common, "", platform::REG_SZ, "7; 9");  // the parent key's value is not it
  a.store.SetValue(common + "\\AppPos", "", platform::REG_SZ, "120; 45");
  int left = 0, top = 0, right = 0, bottom = 0;
  platform::GetFrameSizes(a.mHWnd, left, top, right, bottom);
  a.post(platform::WM_KEYDOWN, 0x78, 0);
  a.pump();
  int x = 0, y = 0;
  ASSERT_TRUE(platform::GetWindowPosition(a.mHWnd, x, y));
  EXPECT_EQ(x - left, 120);
  EXPECT_EQ(y - top, 45);
}

TEST_F(AppTest, TheSelecterRegistryEndsWithTheApplication) {
  start();
  create_property_value_selecters();
  ASSERT_NE(property_value_selecters(), nullptr);
  app.reset();
  EXPECT_EQ(property_value_selecters(), nullptr);
}

}  // namespace

// ---- One road for input: recorded and replayed input reaches the maker's controls ----

namespace {

// An application with the maker's screen system on the engine's widgets, stepping its screens
// every 32 ms of an update clock that follows the engine's updates (10 ms each), and a script
// run after each update.
class RoadApp : public lumoratest::TestAppBase {
 public:
  explicit RoadApp(const std::string& store_path)
      : TestAppBase(store_path, "Tests\\Lumora", "LumoraAppTest", config_name()) {
    set_update_clock([this] { return static_cast<int64_t>(updates) * 10; });
  }
  bool is_ready() override { return false; }  // the window's close ends it
  ScreenSystem* get_screen_system() override {
    if (!screens) screens = std::make_unique<ScreenSystem>(mWidgetManager);
    return screens.get();
  }
  void UpdateFrames() override {
    App::UpdateFrames();
    ++updates;
    if (script) script(updates);
  }
  // As the window sends it: through the maker's procedure in front of the engine's.
  void send(uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0) {
    App::window_proc(mHWnd, message, wparam, lparam);
  }

  std::unique_ptr<ScreenSystem> screens;
  std::function<void(int)> script;
  int updates = 0;
};

// A screen with a skinned button and a skinned edit box (fonts from the test's resources).
struct RoadScreen {
  skintest::FakeHost host;
  texttest::Resources resources{&host};
  coretest::TempFolder folder;
  std::unique_ptr<BasicScreen> screen;
  std::unique_ptr<StringPushButton> button;
  std::unique_ptr<EditBox> box;
  int clicks = 0;

  explicit RoadScreen(RoadApp& app) {
    resources.add_font("root/road/button/font");
    resources.add_font("root/road/name/font");
    LumoraPropertyManager* layout = property_manager(lang_property_manager_id);
    for (const char* record : {"root/road", "root/road/button"}) layout->create_properties(record);
    layout->find_properties("root/road")->add_property(std::make_shared<zorel::properties::Property>("dimensions", "800; 600"));
    auto button_record = layout->find_properties("root/road/button");
    button_record->add_property(std::make_shared<zorel::properties::Property>("position", "100; 100"));
    button_record->add_property(std::make_shared<zorel::properties::Property>("dimensions", "200; 40"));
    reset_skin_setup();
    set_resource_manifest(folder / "none.xml");
    set_skin_file(write("skin.xml", "<root><road><name position=\"100; 300\" dimensions=\"200; 30\"/></road></root>"));
    set_text_file(write("en.xml", "<root><road><button>Go</button></road></root>"));
    set_screen_dimensions(800, 600);
    create_skin(&resources);
    screen = std::make_unique<BasicScreen>(app.screens.get(), "root/road");
    button = std::make_unique<StringPushButton>(screen->control(), "root/road/button");
    button->set_on_click([this] { ++clicks; });
    box = std::make_unique<EditBox>(app.mWidgetManager, "root/road/name");
    app.screens->push_screen(screen.get());
  }
  ~RoadScreen() {
    box.reset();
    button.reset();
    screen.reset();
    release_skin();
    reset_skin_setup();
  }
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = folder / name;
    coretest::write_file(path, bytes);
    return path;
  }
};

// A scripted run sets the lock-step before its application starts: the random numbers start
// from its seed, not the time of day, and the stopwatches count the updates however long the
// machine takes over them. The flag is the run's: the application leaves it as it goes.
TEST_F(AppTest, ARunInLockStepDrawsFromItsSeedAndTimesByTheUpdates) {
  zorel::set_lock_step(true, 1234);
  TestApp& a = start();
  // 1234 * 214013 + 2531011 = 266623053 (0x0FE4584D, below 2^32): (0x0FE4584D >> 16) & 0x7FFF =
  // 0x0FE4 = 4068; the next seed's value is 213.
  EXPECT_EQ(Nimb::Rand15(), 4068);
  EXPECT_EQ(Nimb::Rand15(), 213);
  zorel::Stopwatch watch;
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(watch.elapsed_ms(), 0);  // no update ran
  a.mUpdateCount += 7;
  EXPECT_EQ(watch.elapsed_ms(), 7 * a.mFrameTime);
  app.reset();
  EXPECT_TRUE(zorel::lock_step());
  zorel::set_lock_step(false);
  // Back on the wall clock: a stopwatch counts real time again.
  zorel::Stopwatch wall;
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_GE(wall.elapsed_ms(), 25);
}

// A scripted run in lock-step repeats itself update for update whatever the pace of the
// engine's loading thread: its loop starts once the thread has ended, so the thread's pace
// decides neither the update at which its end is taken nor how often the loop waits for it.
// Only a wait moves the run's clock here, so the waits and their lengths are the run.
TEST_F(AppTest, ALockStepRunWaitsAlikeHoweverLongItsLoadingThreadTakes) {
  struct Loader : RoadApp {
    using RoadApp::RoadApp;
    int loading_ms = 0;
    int loaded_at = -1;  // the first update that found the loading handed over
    void LoadingThreadProc() override { std::this_thread::sleep_for(std::chrono::milliseconds(loading_ms)); }
    void UpdateFrames() override {
      if (loaded_at < 0 && mLoaded) loaded_at = updates + 1;
      RoadApp::UpdateFrames();
    }
  };
  struct Run {
    std::vector<uint32_t> waits;
    int loaded_at;
    int updates;
  };
  auto run = [&](int loading_ms) {
    zorel::set_lock_step(true, 1);
    Loader a(env.root.path + "/registry" + std::to_string(loading_ms));
    a.loading_ms = loading_ms;
    a.SetCommandLine("greenvale");
    a.Init();
    a.mAllowSleep = true;  // as a scripted player has it: the loop waits rather than spins
    a.script = [&a](int update) {
      if (update == 40) a.send(platform::WM_CLOSE);
    };
    a.Start();
    zorel::set_lock_step(false);
    return Run{a.clock.sleeps, a.loaded_at, a.updates};
  };
  const Run quick = run(0);
  const Run slow = run(120);
  EXPECT_EQ(quick.loaded_at, 1);
  EXPECT_EQ(slow.loaded_at, 1);
  EXPECT_EQ(slow.updates, quick.updates);
  EXPECT_EQ(slow.waits, quick.waits);
  EXPECT_FALSE(quick.waits.empty());
}

TEST_F(AppTest, ARecordedClickAndTypingReplayToTheSameClicksAndText) {
  const std::string file = env.root.path + "/road.dmo";
  struct Outcome {
    int clicks;
    std::wstring text;
  };
  auto run = [&](bool recording) {
    RoadApp a(env.root.path + (recording ? "/registry" : "/played/registry"));
    a.SetCommandLine(std::string("greenvale ") + (recording ? "-record" : "-play") + " -demofile=" + file);
    a.Init();
    RoadScreen road(a);
    a.clock.stepPerRead = 1;
    a.script = [&a, &road, recording](int update) {
      if (update == 5) road.box->set_focus();
      if (!recording) return;
      // The button is as large as its label ("Go": 20 x 12 pixels) from (100, 100).
      switch (update) {
        case 10: a.send(platform::WM_MOUSEMOVE, 0, platform::MakeLParam(105, 104)); break;
        case 11: a.send(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, platform::MakeLParam(105, 104)); break;
        case 12: a.send(platform::WM_LBUTTONUP, 0, platform::MakeLParam(105, 104)); break;
        case 20: a.send(platform::WM_MOUSEMOVE, 0, platform::MakeLParam(600, 500)); break;
        case 21: a.send(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, platform::MakeLParam(600, 500)); break;
        case 22: a.send(platform::WM_LBUTTONUP, 0, platform::MakeLParam(600, 500)); break;
        case 30: a.send(platform::WM_CHAR, 'h'); break;
        case 31: a.send(platform::WM_CHAR, 'e'); break;
        case 32: a.send(platform::WM_CHAR, 'y'); break;
        case 50: a.send(platform::WM_CLOSE); break;
        default: break;
      }
    };
    a.Start();
    Outcome outcome{road.clicks, road.box->text()};
    a.script = nullptr;
    return outcome;
  };
  const Outcome recorded = run(true);
  EXPECT_EQ(recorded.clicks, 1);  // the press outside the button is no click
  EXPECT_EQ(recorded.text, L"hey");
  const Outcome played = run(false);
  EXPECT_EQ(played.clicks, 1);
  EXPECT_EQ(played.text, L"hey");
}

// Keys held when the window loses the focus are let go: the screens hear of it.
TEST_F(AppTest, LosingTheFocusReachesTheScreens) {
  TestApp& a = start();
  a.MakeWindow();
  a.post(platform::WM_ACTIVATEAPP, 0, 0);
  a.pump();
  a.update_ms = 32;
  a.tick();
  EXPECT_EQ(a.screens.log, (std::vector<std::string>{"msg 28", "frame"}));
}

}  // namespace

// The options screen's OK writes the user's file at once: a crash afterwards loses nothing.
// Before the configuration is loaded the store holds nothing of the player's: not written.
TEST_F(AppTest, TheUserFileIsWrittenWhenAskedOnlyOnceItWasLoaded) {
  const std::string user_file = product_path() + "config/" + config_name() + "_user.cfg.xml";
  fs::create_directories(product_path() + "config");
  coretest::write_file(user_file, "<root><options music_volume=\"7\"/></root>");
  {
    TestApp never_started(env.root.path + "/registry");
    EXPECT_FALSE(never_started.save_user_configuration());
    EXPECT_EQ(coretest::read_file(user_file), "<root><options music_volume=\"7\"/></root>");
  }
  TestApp& a = start();
  Config::user().set("options/@music_volume", 12);
  ASSERT_TRUE(a.save_user_configuration());
  Config reread;
  ASSERT_TRUE(reread.load(user_file));
  EXPECT_EQ(reread.get("options/@music_volume", 0), 12);
}

}  // namespace app_test
