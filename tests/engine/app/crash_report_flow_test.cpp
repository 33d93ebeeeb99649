// The crash report windows' flow with scripted answers of the player, against a report server
// of the test's own on 127.0.0.1: nothing is sent unless the player asks for it.
#include "engine/app/CrashReportFlow.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/HTTPTransfer.h"
#include "platform/TcpSocket.h"
#include "platform/Time.h"
#include "report_server.h"

namespace {

// The player's answers, in order, and what the windows were shown.
struct ScriptedWindows : Nimb::CrashReportWindows {
  // Counts only where sending is offered: ShowReport answers canSend && send, so a script cannot
  // ask to send without that offer.
  bool send = true;
  bool details = true;
  std::string description = "it crashed at dawn";
  // Answers to the retry question, taken from the front. Once they run out the answer is no, so a
  // flow that keeps failing still ends.
  std::deque<bool> retries;
  bool abortProgress = false;

  std::vector<std::string> shown;
  bool offeredSend = false;
  std::vector<std::string> progressTexts;

  bool ShowReport(const std::string& title, const std::string&, bool canSend) override {
    shown.push_back("report " + title);
    offeredSend = canSend;
    return canSend && send;
  }
  bool AskDetails(std::string& text) override {
    shown.push_back("details");
    text = description;
    return details;
  }
  bool ShowProgress(const std::string& text) override {
    if (progressTexts.empty() || progressTexts.back() != text) progressTexts.push_back(text);
    return abortProgress;
  }
  bool AskRetry() override {
    shown.push_back("retry?");
    const bool again = !retries.empty() && retries.front();
    if (!retries.empty()) retries.pop_front();
    return again;
  }
  // Really sleeps, which leaves time for the transfer and the test's server to get on.
  void Tick() override { platform::SleepMs(20); }
};

using gvtest::ReportServer;

// A Content-Length of 0 completes the reply at the end of its headers, so the client need not wait
// for a body or for the connection to close.
const char kOk[] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
const char kRefused[] = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n";

Nimb::CrashReportForm Form() {
  Nimb::CrashReportForm form;
  form.product = "Green Vale";
  form.version = "1.76";
  form.title = "Exception at 0001:00000010";
  form.text = "Exception: Access Violation\r\n";
  return form;
}

// Cuts the usertext field out of a multipart request: it begins after the blank line below the
// field's header and runs to the line break and two dashes that open the next boundary, so a
// test's description must not contain that sequence. A missing field gives a marker text, which
// keeps it apart from an empty one.
std::string UserText(const std::string& request) {
  const std::string head = "name=\"usertext\"\r\n\r\n";
  const size_t at = request.find(head);
  if (at == std::string::npos) return "<none>";
  const size_t from = at + head.size();
  return request.substr(from, request.find("\r\n--", from) - from);
}

}  // namespace

// The number of dots is the seconds modulo 10: 9 gives nine dots, 10 gives none and 11 gives one.
TEST(CrashReportFlow, ProgressTextCountsSecondsInTensOfDots) {
  EXPECT_EQ(Nimb::CrashProgressText(0), "Please Wait");
  EXPECT_EQ(Nimb::CrashProgressText(1), "Please Wait .");
  EXPECT_EQ(Nimb::CrashProgressText(9), "Please Wait . . . . . . . . .");
  EXPECT_EQ(Nimb::CrashProgressText(10), "Please Wait");
  EXPECT_EQ(Nimb::CrashProgressText(11), "Please Wait .");
}

// The script is willing to send, yet an empty host means no offer, and the idle result shows that
// no transfer was started.
TEST(CrashReportFlow, WithoutAReportHostOnlyClosingIsOffered) {
  ScriptedWindows windows;
  Nimb::HTTPTransfer transfer;
  EXPECT_FALSE(Nimb::RunCrashReportWindows(windows, transfer, "", Form()));
  EXPECT_FALSE(windows.offeredSend);
  EXPECT_EQ(windows.shown, (std::vector<std::string>{"report Exception at 0001:00000010"}));
  EXPECT_EQ(transfer.GetResultCode(), Nimb::HTTPTransfer::RESULT_IDLE);
}

// The first pass closes the report window, so one window is seen; the second agrees to send but
// backs out of the details, so two are.
TEST(CrashReportFlow, ClosingOrAbortingTheDetailsSendsNothing) {
  for (bool closeAtOnce : {true, false}) {
    platform::TcpSocket listener;
    ASSERT_TRUE(listener.ListenLoopback());
    ScriptedWindows windows;
    windows.send = !closeAtOnce;
    windows.details = false;
    Nimb::HTTPTransfer transfer;
    EXPECT_FALSE(Nimb::RunCrashReportWindows(windows, transfer, "127.0.0.1:" + std::to_string(listener.Port()), Form()));
    EXPECT_TRUE(windows.offeredSend);
    EXPECT_EQ(windows.shown.size(), closeAtOnce ? 1u : 2u);
    // The listener has been open all along, so a connection made during the flow would be waiting
    // here for Accept to pick up.
    platform::TcpSocket client;
    EXPECT_FALSE(listener.Accept(client, 200)) << "nobody connected";
  }
}

// Tries one byte below the limit, the limit itself and one above: 8192 loses its last byte, the
// others arrive whole.
TEST(CrashReportFlow, ContinueSendsTheReportWithTheDescriptionCutTo8191Bytes) {
  struct Case {
    size_t length;
    size_t sent;
  } cases[] = {{8190, 8190}, {8191, 8191}, {8192, 8191}};
  for (const Case& c : cases) {
    ReportServer server({kOk});
    ScriptedWindows windows;
    windows.description = std::string(c.length, 'd');
    Nimb::HTTPTransfer transfer;
    EXPECT_TRUE(Nimb::RunCrashReportWindows(windows, transfer, server.Host(), Form()));
    server.thread.join();  // all it received is in
    ASSERT_EQ(server.received.size(), 1u);
    EXPECT_EQ(UserText(server.received[0]), std::string(c.sent, 'd')) << c.length;
    EXPECT_EQ(server.received[0].rfind("POST /lavish_error.php HTTP/1.1\r\n", 0), 0u);
    ASSERT_FALSE(windows.progressTexts.empty());
    EXPECT_EQ(windows.progressTexts[0], "Please Wait");
  }
}

TEST(CrashReportFlow, AFailedSendOffersARetryAndCancelEndsIt) {
  {
    // One reply for each expected request: the 503 leads to the retry question, the scripted yes
    // to a second request, and the 200 to success. The details are listed once, so the player is
    // not asked to describe the crash again.
    ReportServer server({kRefused, kOk});
    ScriptedWindows windows;
    windows.retries = {true};
    Nimb::HTTPTransfer transfer;
    EXPECT_TRUE(Nimb::RunCrashReportWindows(windows, transfer, server.Host(), Form()));
    EXPECT_EQ(windows.shown, (std::vector<std::string>{"report Exception at 0001:00000010", "details", "retry?"}));
  }
  {
    ReportServer server({kRefused});
    ScriptedWindows windows;
    windows.retries = {false};
    Nimb::HTTPTransfer transfer;
    EXPECT_FALSE(Nimb::RunCrashReportWindows(windows, transfer, server.Host(), Form()));
    EXPECT_EQ(windows.shown.back(), "retry?");
  }
}

TEST(CrashReportFlow, AbortingTheProgressEndsWithoutAskingToRetry) {
  // A server that takes the connection and never answers: only the abort ends the wait.
  platform::TcpSocket listener;
  ASSERT_TRUE(listener.ListenLoopback());
  ScriptedWindows windows;
  windows.abortProgress = true;
  Nimb::HTTPTransfer transfer;
  EXPECT_FALSE(Nimb::RunCrashReportWindows(windows, transfer, "127.0.0.1:" + std::to_string(listener.Port()), Form()));
  // Had the abort been treated as a failed send, the retry question would be the last entry.
  EXPECT_EQ(windows.shown.back(), "details");
  EXPECT_EQ(transfer.GetResultCode(), Nimb::HTTPTransfer::RESULT_ABORTED);
}
