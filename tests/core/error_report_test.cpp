/*
 * Checks what report_error puts in its box, which buttons it offers, what number it returns, and
 * which lines recent_log_entries quotes from a log file. BoxRecorder takes the place of the real
 * box: its constructor installs a handler that keeps the last ErrorBox and gives back a chosen
 * answer, and its destructor removes that handler. A test therefore makes its recorder first,
 * calls report_error, then reads the recorded box. Tests that look for a log line end their entry
 * with std::endl, because the box text is taken from the log's file and the line must have reached
 * it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/ErrorReport.h"
#include "core/Log.h"
#include "core/support/CoreTestEnv.h"

using namespace zorel;

namespace {

std::string numbered_lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

// Records the last box and answers as told.
struct BoxRecorder {
  ErrorBox last;
  ErrorBoxAnswer answer = ErrorBoxAnswer::ok;
  BoxRecorder() {
    // The handler captures this, so the recorder must stay where it was built; the destructor
    // clears the handler before the fields it writes to are gone.
    set_error_box_handler([this](const ErrorBox& box) {
      last = box;
      return answer;
    });
  }
  ~BoxRecorder() { set_error_box_handler(nullptr); }
};

}  // namespace

// With 20 lines the list starts at 12, since 12 to 20 are nine lines; with 10 only the first drops
// out. A line of 300 characters is cut to 258 and ends the list, so "after" is not shown.
TEST(RecentLogEntries, ShowsAtMostTheLastNineLinesOldestFirst) {
  coretest::TempFolder folder;
  struct Case {
    std::string contents;
    std::string lines;
  } cases[] = {
      {numbered_lines(20), "line 12\nline 13\nline 14\nline 15\nline 16\nline 17\nline 18\nline 19\nline 20\n"},
      {numbered_lines(3), "line 1\nline 2\nline 3\n"},
      {numbered_lines(10), "line 2\nline 3\nline 4\nline 5\nline 6\nline 7\nline 8\nline 9\nline 10\n"},
      {"no line end", "no line end\n"},
      {"a\r\n\r\nb\r\n", "a\nb\n"},  // text mode; empty lines are not shown
      {"", ""},
      {"first\n" + std::string(300, 'L') + "\nafter\n", "first\n" + std::string(258, 'L') + "\n"},
  };
  for (const Case& c : cases) {
    std::string path = folder / "run.log";
    coretest::write_file(path, c.contents);
    EXPECT_EQ(recent_log_entries(path), "Recent log entries (\"" + path + "\"):\n" + c.lines + "\n");
  }
  // A log that cannot be read gives the same heading with no lines, not an error.
  EXPECT_EQ(recent_log_entries(folder / "missing.log"),
            "Recent log entries (\"" + (folder / "missing.log") + "\"):\n\n");
}

// Of the values tried, only 3 and 7 give more than the OK button: 5 has bits 1 and 4 but lacks bit
// 2, and falls back to OK.
TEST(ReportError, ButtonsAndAnswers) {
  BoxRecorder recorder;
  struct Case {
    int flags;
    ErrorBoxButtons buttons;
    ErrorBoxAnswer default_answer;
  } cases[] = {
      {0, ErrorBoxButtons::ok, ErrorBoxAnswer::ok},
      {1, ErrorBoxButtons::ok, ErrorBoxAnswer::ok},  // abort alone does not survive
      {3, ErrorBoxButtons::retry_cancel, ErrorBoxAnswer::retry},
      {7, ErrorBoxButtons::abort_retry_ignore, ErrorBoxAnswer::retry},
      {2, ErrorBoxButtons::ok, ErrorBoxAnswer::ok},
      {5, ErrorBoxButtons::ok, ErrorBoxAnswer::ok},
  };
  for (const Case& c : cases) {
    report_error("m", "Caption", c.flags);
    EXPECT_EQ(recorder.last.buttons, c.buttons) << c.flags;
    EXPECT_EQ(recorder.last.default_answer, c.default_answer) << c.flags;
    EXPECT_EQ(recorder.last.caption, "Caption");
  }
  struct Answer {
    ErrorBoxAnswer answer;
    int result;
  } answers[] = {{ErrorBoxAnswer::ok, 0}, {ErrorBoxAnswer::cancel, 1}, {ErrorBoxAnswer::abort, 1},
                 {ErrorBoxAnswer::retry, 2}, {ErrorBoxAnswer::ignore, 4}};
  for (const Answer& a : answers) {
    recorder.answer = a.answer;
    // The flags stay 7 for all five answers, though that box has no OK or Cancel button: the
    // result depends on the answer alone. Cancel and abort share 1.
    EXPECT_EQ(report_error("m", "c", 7), a.result);
  }
}

TEST(ReportError, TextHasTheMessageTheLogAndTheExtraFromTheLogsRealPath) {
  BoxRecorder recorder;
  default_info_log().entry() << "loading the farm" << std::endl;
  std::string log_path = default_log().buffer()->opened_path();
  ASSERT_FALSE(log_path.empty());
  // The current folder holds no log of that name: the box must still find it.
  coretest::TempFolder elsewhere;
  std::string old = std::filesystem::current_path().string();
  std::filesystem::current_path(elsewhere.path);
  report_error("Out of seeds", "std::runtime_error", 0, nullptr, "extra words");
  // The old folder comes back before the assertions, because a failing ASSERT_EQ leaves the test
  // at once and the later tests would run in a deleted folder.
  std::filesystem::current_path(old);
  const std::string& text = recorder.last.text;
  std::string head = "Out of seeds\n\nRecent log entries (\"" + log_path + "\"):\n";
  ASSERT_EQ(text.substr(0, head.size()), head);
  EXPECT_NE(text.find("[] loading the farm\n\nextra words"), std::string::npos) << text;
}

TEST(ReportError, WithoutMessageOrExtraOnlyTheLogPart) {
  BoxRecorder recorder;
  default_info_log().entry() << "x" << std::endl;
  report_error(nullptr, "c", 0);
  // With a start position of 0, rfind matches only at the very beginning, which shows that no
  // blank lines stand in for the absent message.
  EXPECT_EQ(recorder.last.text.rfind("Recent log entries (", 0), 0u);
  EXPECT_EQ(recorder.last.text.substr(recorder.last.text.size() - 5), "] x\n\n");
}

TEST(ReportError, FailuresInsideTheBoxAreLoggedAndGiveOne) {
  coretest::LogTail tail;
  set_error_box_handler([](const ErrorBox&) -> ErrorBoxAnswer { throw std::runtime_error("no display"); });
  EXPECT_EQ(report_error("m", "c", 0), 1);
  // An int is no std::exception, so the second log line has no reason after it; the result is 1
  // both times, the same as for cancel.
  set_error_box_handler([](const ErrorBox&) -> ErrorBoxAnswer { throw 5; });
  EXPECT_EQ(report_error("m", "c", 0), 1);
  set_error_box_handler(nullptr);
  EXPECT_EQ(tail.text(),
            "[] error: z::report_error() failed with std::exception: no display\n[] error: z::report_error() failed\n");
}

TEST(ReportError, ForAnExceptionTheTypeNameIsTheCaption) {
  BoxRecorder recorder;
  report_error_for_exception(std::out_of_range("slot 9"), 0);
  EXPECT_EQ(recorder.last.caption, "std::out_of_range");
  EXPECT_EQ(recorder.last.text.substr(0, 8), "slot 9\n\n");
}

TEST(ReportError, TheDefaultBoxAnswersAtOnce) {
  // No handler is set here, so the default answer counts: flags 3 default to retry, which is 2,
  // and flags 0 to ok, which is 0.
  EXPECT_EQ(report_error("headless", "Error", 3), 2);
  EXPECT_EQ(report_error("headless", "Error", 0), 0);
}
