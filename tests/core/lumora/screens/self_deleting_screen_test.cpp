// Screens that delete themselves as they are disabled (the front end's kept screens do, when
// the stack lets go of them): popping everything, and pushing over a modal one, never touch
// such a screen after its disable hook. Under AddressSanitizer a use after the delete fails.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/lumora/screens/Screen.h"
#include "core/lumora/screens/ScreenSystem.h"

namespace {

using zorel::screens::Screen;
using zorel::screens::ScreenSystem;

struct Log {
  std::vector<std::string> lines;
};

class NoteScreen : public Screen {
 public:
  NoteScreen(ScreenSystem* system, Log& log, const std::string& name) : Screen(system), log_(log) { set_name(name); }
  void on_deactivate() override { log_.lines.push_back(name() + ".deactivate"); }
  void on_disable() override { log_.lines.push_back(name() + ".disable"); }

 protected:
  Log& log_;
};

// Deletes itself through the holder that keeps it, as the kept front-end screens do.
class SelfDeletingScreen : public NoteScreen {
 public:
  SelfDeletingScreen(ScreenSystem* system, Log& log, std::unique_ptr<Screen>& holder)
      : NoteScreen(system, log, "kept"), holder_(holder) {}
  ~SelfDeletingScreen() override { log_.lines.push_back("kept.deleted"); }
  void on_disable() override {
    NoteScreen::on_disable();
    holder_.reset();
  }

 private:
  std::unique_ptr<Screen>& holder_;
};

struct SelfDeleting : ::testing::Test {
  ScreenSystem system;
  Log log;
  NoteScreen base{&system, log, "base"};
  std::unique_ptr<Screen> holder;

  Screen* keep_modal() {
    holder = std::make_unique<SelfDeletingScreen>(&system, log, holder);
    system.push_screen(&base);
    system.push_modal_screen(holder.get());
    system.calculate();
    log.lines.clear();
    return holder.get();
  }
};

}  // namespace

TEST_F(SelfDeleting, PopAllLetsAScreenGoThatDeletesItselfOnDisable) {
  keep_modal();
  system.pop_all_screens();
  system.calculate();
  EXPECT_EQ(holder, nullptr);
  EXPECT_TRUE(system.is_stack_empty());
  // The kept screen is disabled and then gone; the screen below (disabled since the modal push)
  // is deactivated.
  const std::vector<std::string> expected = {"kept.disable", "kept.deleted", "base.deactivate"};
  EXPECT_EQ(log.lines, expected);
}

TEST_F(SelfDeleting, APushOverAModalScreenThatDeletesItselfGoesOnBelowIt) {
  keep_modal();
  NoteScreen next{&system, log, "next"};
  system.push_screen(&next);
  system.calculate();
  EXPECT_EQ(holder, nullptr);
  // The modal screen went as it was disabled; the push still reached the screen under it.
  const std::vector<std::string> expected = {"kept.deactivate", "kept.disable", "kept.deleted", "base.deactivate"};
  EXPECT_EQ(log.lines, expected);
  EXPECT_EQ(system.top_screen(), &next);
  system.pop_all_screens();
  system.calculate();
}
