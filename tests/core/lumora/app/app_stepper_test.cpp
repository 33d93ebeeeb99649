/*
 * Checks how AppStepper turns clock readings into steps and when queued messages are delivered,
 * and how FrameRateCounter measures ticks. Times are passed in by hand, so the results do not
 * depend on the machine's speed. A recording screen system and the cursor callback write to one
 * log, which lets a single comparison prove the order within a step: cursor, waiting messages,
 * frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lumora/app/AppStepper.h"
#include "core/lumora/app/FrameRateCounter.h"
#include "core/lumora/screens/LumoraScreenSystem.h"

using namespace zorel::lumora;

namespace {

// Writes down each message it is handed and each calculate step.
class RecordingScreens : public ScreenSystem {
 public:
  RecordingScreens() : ScreenSystem(nullptr) {}
  void on_message(uint32_t message, uint32_t wparam, int32_t) override {
    // Numbers are logged in decimal, so 0x201 shows up as 513 and 0x100 as 256.
    log.push_back("msg " + std::to_string(message) + "/" + std::to_string(wparam));
  }
  void on_frame() override { log.push_back("frame"); }
  std::vector<std::string> log;
};

// The values sit on both sides of the range ends: 0x100 to 0x108 has 0xFF and 0x109 as its refused
// neighbours. The last value needs an unsigned comparison, since as a signed number it would fall
// below 0x8000.
TEST(QueuedMessages, Ranges) {
  struct Case {
    uint32_t message;
    bool queued;
  } cases[] = {{0x9F, false},  {0xA0, true},    {0xA1, false},   {0xFF, false},   {0x100, true},
               {0x108, true},  {0x109, false},  {0x1FF, false},  {0x200, true},   {0x20D, true},
               {0x20E, false}, {0x2A1, false},  {0x2A3, false},  {0x10, false},   {0x7FFF, false},
               {0x8000, true}, {0xBFFF, true},  {0xFFFFFFFF, true}};
  for (const Case& c : cases) EXPECT_EQ(is_queued_message(c.message), c.queued) << std::hex << c.message;
}

TEST(AppStepper, QueuedMessagesReachTheScreensAtTheNextStepInOrder) {
  RecordingScreens screens;
  AppStepper stepper;
  stepper.set_screen_system(&screens);
  stepper.clock().configure(32, true);
  std::vector<float> cursor_steps;
  stepper.set_cursor_step([&](float seconds) {
    cursor_steps.push_back(seconds);
    screens.log.push_back("cursor");
  });

  stepper.queue(0x201, 1, 0);
  stepper.queue(0x201, 1, 0);  // the same message twice is handled twice
  stepper.queue(0x100, 65, 0);
  // 20 ms is short of the 32 ms step, so no step runs and even the cursor callback stays silent.
  EXPECT_EQ(stepper.tick(20), 0);
  EXPECT_TRUE(screens.log.empty());
  EXPECT_EQ(stepper.tick(32), 1);
  EXPECT_EQ(screens.log, (std::vector<std::string>{"cursor", "msg 513/1", "msg 513/1", "msg 256/65", "frame"}));
  EXPECT_FLOAT_EQ(stepper.frame_time_s(), 0.032f);
  EXPECT_EQ(cursor_steps, (std::vector<float>{0.032f}));

  // Queued after a step: waits for the following one.
  screens.log.clear();
  stepper.queue(0x202, 0, 0);
  // tick takes the current time, not a duration: only 8 ms have passed since the step at 32, and
  // the next one is due at 64.
  EXPECT_EQ(stepper.tick(40), 0);
  EXPECT_EQ(stepper.pending().size(), 1u);
  EXPECT_EQ(stepper.tick(64), 1);
  EXPECT_EQ(screens.log, (std::vector<std::string>{"cursor", "msg 514/0", "frame"}));
  EXPECT_TRUE(stepper.pending().empty());
}

TEST(AppStepper, MessagesOfSeveralStepsGoToTheFirst) {
  RecordingScreens screens;
  AppStepper stepper;
  stepper.set_screen_system(&screens);
  stepper.clock().configure(32, true);
  stepper.queue(0x200, 0, 0);
  // 90 ms hold two whole steps of 32, with 26 ms left over. The first step empties the queue, so
  // the second logs only its frame.
  EXPECT_EQ(stepper.tick(90), 2);
  EXPECT_EQ(screens.log, (std::vector<std::string>{"msg 512/0", "frame", "frame"}));
}

TEST(AppStepper, WithoutScreensStepsDropTheMessages) {
  AppStepper stepper;
  stepper.clock().configure(32, true);
  int cursor = 0;
  stepper.set_cursor_step([&](float) { ++cursor; });
  stepper.queue(0x201, 0, 0);
  // The step still counts and still moves the cursor, but the message is discarded rather than
  // kept for screens set later, and the frame time stays 0.
  EXPECT_EQ(stepper.tick(32), 1);
  EXPECT_EQ(cursor, 1);
  EXPECT_TRUE(stepper.pending().empty());
  EXPECT_FLOAT_EQ(stepper.frame_time_s(), 0.0f);
}

TEST(FrameRateCounter, RateOverHalfSecondWindowsAndExtremesOverTwoSeconds) {
  int64_t now = 0;
  // The counter reads now by reference, so changing the variable moves its clock; 1000 is the
  // number of clock units in a second.
  FrameRateCounter counter([&] { return now; }, 1000);
  // 51 ticks of 10 ms: the window passes half a second at the 51st.
  for (int i = 0; i < 51; ++i) {
    now += 10;
    counter.update();
  }
  // After 50 ticks exactly 500 ms have gone by, which does not yet close the window. The 51st
  // makes it 510 ms, and 51 * 1000 / 510 gives 100 frames per second.
  EXPECT_FLOAT_EQ(counter.frames_per_second(), 51 * 1000.0f / 510.0f);
  EXPECT_EQ(counter.shortest_tick(), 10);
  EXPECT_EQ(counter.longest_tick(), 10);
  now += 40;
  counter.update();
  EXPECT_EQ(counter.longest_tick(), 40);
  // The lowest rate follows from the longest tick: 1000 / 40 = 25.
  EXPECT_FLOAT_EQ(counter.lowest_frame_rate(), 25.0f);
  // Past two seconds the extremes start again from the tick of that moment.
  now += 1500;
  // The clock now stands at 510 + 40 + 1500 = 2050, so the earlier 10 and 40 are forgotten and
  // this tick is both extremes.
  counter.update();
  EXPECT_EQ(counter.shortest_tick(), 1500);
  EXPECT_EQ(counter.longest_tick(), 1500);
}

}  // namespace
