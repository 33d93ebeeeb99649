#pragma once
// A test application over the engine's application base: a clock the test moves, a settings
// store and data folders inside a temporary folder, no message box that waits, SDL's dummy
// video driver, and a log of what reaches the widgets and of every update.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/AppClock.h"
#include "engine/app/NimbAppBase.h"
#include "engine/base/Random15.h"
#include "engine/res/ImageLib.h"
#include "engine/widget/Widget.h"
#include "engine/widget/WidgetManager.h"
#include "platform/MessageBox.h"
#include "platform/MessagePump.h"
#include "platform/RegistryStore.h"

namespace gvtest {

// Time moves only when the program sleeps, or by a step on every reading when asked to.
struct FakeClock : Nimb::AppClock {
  uint32_t now = 100000;
  uint32_t stepPerRead = 0;
  std::vector<uint32_t> sleeps;
  uint32_t TimeGetTime() override { return now += stepPerRead; }
  uint32_t GetTickCount() override { return now; }
  void Sleep(uint32_t ms) override {
    sleeps.push_back(ms);
    now += ms;
  }
};

struct TempFolder {
  std::string path;
  TempFolder() {
    char tmpl[] = "/tmp/gv_app_XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
};

// Every environment the application reads points into one temporary folder.
struct TestEnvironment {
  TempFolder root;
  std::string oldCwd;
  TestEnvironment() {
    setenv("HOME", root.path.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root.path + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root.path + "/data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", root.path.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::SetMessageBoxesInteractive(false);
    char buf[4096];
    if (getcwd(buf, sizeof(buf))) oldCwd = buf;
    if (chdir(root.path.c_str()) != 0) ADD_FAILURE() << "cannot enter " << root.path;
    platform::ResetMessageQueue();
  }
  ~TestEnvironment() {
    platform::ResetMessageQueue();
    platform::SetMessageBoxHandler(nullptr);
    if (!oldCwd.empty() && chdir(oldCwd.c_str()) != 0) ADD_FAILURE() << "cannot go back";
  }
};

// A widget covering the drawing area that writes down what it receives.
struct LogWidget : Nimb::Widget {
  std::vector<std::string>* log = nullptr;
  std::function<int()> updateCount;
  void Note(const std::string& what) {
    if (!log) return;
    std::ostringstream s;
    s << (updateCount ? updateCount() : 0) << " " << what;
    log->push_back(s.str());
  }
  void KeyChar(wchar_t c) override { Note("char " + std::to_string(static_cast<int>(c))); }
  void KeyDown(int k) override { Note("down " + std::to_string(k)); }
  void KeyUp(int k) override { Note("up " + std::to_string(k)); }
  void MouseMove(int x, int y) override { Note("move " + std::to_string(x) + "," + std::to_string(y)); }
  void MouseDrag(int x, int y) override { Note("drag " + std::to_string(x) + "," + std::to_string(y)); }
  void MouseDown(int x, int y, int c) override {
    Note("press " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(c));
  }
  void MouseUp(int x, int y, int c) override {
    Note("release " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(c));
  }
  void MouseWheel(int d) override { Note("wheel " + std::to_string(d)); }
  void MouseLeave() override { Note("leave"); }
};

// The clock and the settings store must outlive the application base, whose destructor
// still reads the one and writes the other.
// Writes a PNG of width x height pixels (0xAARRGGBB, row after row) for a test to read.
inline bool WritePicture(const std::string& path, int width, int height, const std::vector<uint32_t>& px) {
  Nimb::ImageLib::Image picture(width, height);
  std::copy(px.begin(), px.end(), picture.mBits);
  return Nimb::ImageLib::WritePNGImage(path, &picture);
}

struct TestAppParts {
  FakeClock clock;
  platform::RegistryStore store;
  explicit TestAppParts(const std::string& storePath) : store(storePath) {}
};

class TestApp : public TestAppParts, public Nimb::NimbAppBase {
 public:
  using NimbAppBase::DemoPlayerKey;
  using NimbAppBase::HandleDeferredMessage;
  using NimbAppBase::QueueDeferredMessage;
  using NimbAppBase::RecordDeferredMessage;

  std::vector<std::string> log;
  int drawCalls = 0;
  int buttonPressed = 0;
  int buttonDepressed = 0;
  bool logRandom = false;

  explicit TestApp(const std::string& storePath) : TestAppParts(storePath) {
    SetClock(&clock);
    SetRegistryStore(&store);
    mRegKey = "Tests\\Shell";
    mProductName = "ShellTest";
    mWidth = 800;
    mHeight = 600;
    // No audio device: no audio thread, which keeps the forking tests safe.
    mNoSoundNeeded = true;
  }

  // Called after every update with its count (tests inject input or read settings here).
  std::function<void(int)> onUpdate;

  void UpdateFrames() override {
    NimbAppBase::UpdateFrames();
    if (onUpdate) onUpdate(mUpdateCount);
    std::string entry = std::to_string(mUpdateCount) + " update";
    if (logRandom) entry += " " + std::to_string(Nimb::Rand15());
    log.push_back(entry);
  }
  bool DrawDirtyStuff() override {
    drawCalls++;
    return NimbAppBase::DrawDirtyStuff();
  }
  void ButtonPress(int id) override { buttonPressed = id; }
  void HandleNotifyMessage(uintptr_t w, intptr_t l) override {
    notified++;
    NimbAppBase::HandleNotifyMessage(w, l);
  }
  int notified = 0;
  void ButtonDepress(int id) override { buttonDepressed = id; }

  // A widget over the whole drawing area, holding the focus, writing into the log.
  LogWidget* AddLogWidget() {
    auto* w = new LogWidget();
    w->log = &log;
    w->updateCount = [this] { return mUpdateCount; };
    w->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(w);
    mWidgetManager->SetFocus(w);
    ownedWidgets.emplace_back(w);
    return w;
  }

  // Delivers a message as the window system would.
  intptr_t Send(uint32_t msg, uintptr_t w = 0, intptr_t l = 0) { return WndProc(mHWnd, msg, w, l); }

  ~TestApp() override {
    for (auto& w : ownedWidgets) mWidgetManager->RemoveWidget(w.get());
  }

 private:
  std::vector<std::unique_ptr<LogWidget>> ownedWidgets;
};

}  // namespace gvtest
