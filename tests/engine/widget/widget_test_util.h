/*
 * Turns what widgets do into plain strings that a test can compare. The fixture builds an
 * application, a manager on top of it and one log; widgets made through the fixture append to that
 * log in call order, so a single vector shows how calls to several widgets interleave. The
 * recorder runs the base class for updates, focus changes and key presses, and only records the
 * other input calls. The font logs its text draws once a test has given it a log of its own.
 */
#pragma once
// Shared pieces of the widget tests: a fixed-width font, a test application whose
// cursor and clipboard can be read back, and widgets that record every call they get.
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/NimbAppBase.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Graphics.h"
#include "engine/widget/Widget.h"
#include "engine/widget/WidgetManager.h"

namespace widget_test {

// Every printable character is 10 pixels wide; control characters are 0 wide.
class FixedFont : public Nimb::Font {
public:
  explicit FixedFont(int theCharWidth = 10) : mCharWidth(theCharWidth) {
    mAscent = 10;
    mAscentPadding = 1;
    mHeight = 14;
    mLineSpacingOffset = 2;  // line spacing 16
  }
  // Follows the same rule as CharWidth, so a string is as wide as the sum of its characters: at
  // the default width "ab\n" gives 10 + 10 + 0 = 20.
  int StringWidth(const std::wstring& theString) override {
    int w = 0;
    for (wchar_t c : theString) w += c < 32 ? 0 : mCharWidth;
    return w;
  }
  int CharWidth(wchar_t c) override { return c < 32 ? 0 : mCharWidth; }
  // The copy keeps the textLog pointer, so text drawn with a duplicate lands in the same log.
  Nimb::Font* Duplicate() override { return new FixedFont(*this); }
  // Records each draw, at the point on the destination, when a log is given.
  void DrawString(Nimb::Graphics* g, int x, int y, const std::wstring& text, const Nimb::Color& c,
                  const Nimb::Rect&) override {
    if (textLog == nullptr || text.empty()) return;
    std::ostringstream s;
    // The translation is cut to a whole number before it is added: x = 5 under a translation of
    // 2.75 logs 7. The text is narrowed one character at a time, so only characters that fit a
    // char read back as written.
    s << "Text(" << x + static_cast<int>(g->mTransX) << "," << y + static_cast<int>(g->mTransY) << ","
      << std::string(text.begin(), text.end()) << "," << c.red << "," << c.green << "," << c.blue
      << "," << c.alpha << ")";
    textLog->push_back(s.str());
  }

  // Borrowed: the log must outlive the font and its duplicates.
  std::vector<std::string>* textLog = nullptr;

private:
  int mCharWidth;
};

// The application the widgets talk to (cursor, clipboard, main-loop steps).
class TestApp : public Nimb::NimbAppBase {
public:
  int steps = 0;
  int stepLimit = 0;
  std::vector<int> killedDialogs;
  std::function<void()> onStep;

  // The id is noted before the base class runs, so it is kept whatever the base returns. The using
  // line below keeps the base's other overloads visible, which this override would hide.
  bool KillDialog(int theDialogId) override {
    killedDialogs.push_back(theDialogId);
    return Nimb::NimbAppBase::KillDialog(theDialogId);
  }
  using Nimb::NimbAppBase::KillDialog;

  // Ends a loop that runs on the returned value: with stepLimit = 2 the calls give true, true,
  // false. At the default limit of 0 the first call is already false and onStep never runs. The
  // step is counted first, so onStep sees steps = 1 on its first run.
  bool UpdateAppStep(bool* updated = nullptr) override {
    (void)updated;
    if (steps >= stepLimit) return false;
    ++steps;
    if (onStep) onStep();
    return true;
  }
};

inline int CurrentCursor(Nimb::NimbAppBase& app) { return app.mCursorNum; }
inline std::string ClipboardText(Nimb::NimbAppBase& app) { return app.GetClipboard(); }
inline void SetClipboardText(Nimb::NimbAppBase& app, const std::string& text) {
  app.SetClipboard(text);
}

// A widget that writes every call it receives into a shared log, as "name.Call(args)".
class RecordingWidget : public Nimb::Widget {
public:
  RecordingWidget(std::string theName, std::vector<std::string>* theLog)
      : name(std::move(theName)), log(theLog) {}

  std::string name;
  std::vector<std::string>* log;
  bool pointVisible = true;
  int updates = 0;
  int updateAlls = 0;
  int draws = 0;
  std::function<void()> onUpdate;

  // The log is used without a null check, so a widget needs a log that outlives it.
  void Record(const std::string& what) { log->push_back(name + "." + what); }
  static std::string Args(int a, int b) {
    std::ostringstream s;
    s << "(" << a << "," << b << ")";
    return s.str();
  }

  // The callback comes last, so whatever it logs follows this widget's own "Update" entry.
  void Update() override {
    Nimb::Widget::Update();
    ++updates;
    Record("Update");
    if (onUpdate) onUpdate();
  }
  // Counted but not logged, so expected logs need no entry for it.
  void UpdateAll(Nimb::ModalFlags* flags) override {
    ++updateAlls;
    Nimb::Widget::UpdateAll(flags);
  }
  void Draw(Nimb::Graphics*) override {
    ++draws;
    Record("Draw");
  }
  void MouseEnter() override { Record("MouseEnter"); }
  void MouseLeave() override { Record("MouseLeave"); }
  void MouseMove(int x, int y) override { Record("MouseMove" + Args(x, y)); }
  void MouseDrag(int x, int y) override { Record("MouseDrag" + Args(x, y)); }
  // The position comes first, then button and count: "a.MouseDown(3,4)(1,2)".
  void MouseDown(int x, int y, int button, int count) override {
    Record("MouseDown" + Args(x, y) + Args(button, count));
  }
  void MouseUp(int x, int y, int button, int count) override {
    Record("MouseUp" + Args(x, y) + Args(button, count));
  }
  using Nimb::Widget::MouseDown;
  using Nimb::Widget::MouseUp;
  void MouseWheel(int delta) override { Record("MouseWheel(" + std::to_string(delta) + ")"); }
  // Recorded before the base class acts, so calls it sets off are logged after the key. The focus
  // methods below do it the other way round.
  void KeyDown(int key) override {
    Record("KeyDown(" + std::to_string(key) + ")");
    Nimb::Widget::KeyDown(key);
  }
  void KeyUp(int key) override { Record("KeyUp(" + std::to_string(key) + ")"); }
  void KeyChar(wchar_t c) override { Record("KeyChar(" + std::to_string(int(c)) + ")"); }
  void GotFocus() override {
    Nimb::Widget::GotFocus();
    Record("GotFocus");
  }
  void LostFocus() override {
    Nimb::Widget::LostFocus();
    Record("LostFocus");
  }
  void OrderChanged() override { Record("OrderChanged"); }
  bool IsPointVisible(int, int) override { return pointVisible; }
};

// A manager of 800 by 600 on a test application.
// The names of a container's children, back to front: "A,B,C".
inline std::string Order(Nimb::WidgetContainer& container) {
  std::string out;
  for (Nimb::Widget* w : container.widgets) {
    if (!out.empty()) out += ",";
    out += static_cast<RecordingWidget*>(w)->name;
  }
  return out;
}

// Clears the flags of the whole tree below the container. The list of changed parts is the
// manager's, so it is emptied only when the container is its own manager, not for each child.
inline void ClearDirty(Nimb::WidgetContainer& container) {
  container.dirty = false;
  if (container.widgetManager == &container) container.widgetManager->changedParts.Clear();
  for (Nimb::Widget* w : container.widgets) ClearDirty(*w);
}

// The member order matters: the manager takes the address of app, and the widgets, declared last,
// are destroyed before the log they point to.
struct ManagerFixture {
  TestApp app;
  Nimb::WidgetManager manager{&app};
  std::vector<std::string> log;
  std::vector<std::unique_ptr<RecordingWidget>> owned;

  ManagerFixture() { manager.Resize(Nimb::Rect(0, 0, 800, 600), Nimb::Rect(0, 0, 800, 600)); }

  // The fixture owns the widget, and the returned pointer stays good as more are made, because the
  // vector holds pointers and not the widgets. Bounds are set before the widget joins its parent;
  // without a parent it goes to the manager.
  RecordingWidget* Make(const std::string& name, int x, int y, int w, int h,
                        Nimb::WidgetContainer* parentNode = nullptr) {
    owned.push_back(std::make_unique<RecordingWidget>(name, &log));
    RecordingWidget* widget = owned.back().get();
    widget->Resize(x, y, w, h);
    (parentNode != nullptr ? parentNode : &manager)->AddWidget(widget);
    return widget;
  }
};

}  // namespace widget_test
