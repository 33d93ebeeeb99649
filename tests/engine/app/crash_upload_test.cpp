// The crash report's form, byte for byte, and its sending through the engine's HTTP client to a
// report server of the test's own on 127.0.0.1.
#include "engine/app/CrashUpload.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/HTTPTransfer.h"
#include "platform/TcpSocket.h"
#include "report_server.h"

namespace {

// Compares the multipart text of a crash report with text put together by hand, then sends reports
// over loopback sockets. The first two tests need no network: they check the body, the file part
// and the request head. In the others the test itself holds the listening socket, so one thread
// starts the upload, plays the server and then waits for the transfer's result.
const std::string B = "---------------------------7d3e1f30eec";

// The line break after the value belongs to the framing, not to the value: a value that ends in CR
// LF, like the small form's text, is followed by a second one.
std::string TextPart(const std::string& name, const std::string& value) {
  return "--" + B + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
}

Nimb::CrashReportForm SmallForm() {
  Nimb::CrashReportForm form;
  // The fields are given with zone before build while the expected body has build first, so a body
  // that kept this order would fail.
  form.fields = {{"zone", "farm"}, {"build", "7"}};
  form.product = "Green Vale";
  form.version = "1.76";
  form.userText = "clicked the well";
  form.title = "Exception at 0001:00000010";
  form.text = "Exception: Access Violation\r\n";
  return form;
}

}  // namespace

TEST(CrashUpload, TheBodyHoldsTheFieldsInNameOrderThenTheReportAndTheClosingLine) {
  const std::string want = TextPart("build", "7") + TextPart("zone", "farm") + TextPart("prod", "Green Vale") +
                           TextPart("version", "1.76") + TextPart("usertext", "clicked the well") +
                           TextPart("errortitle", "Exception at 0001:00000010") +
                           TextPart("errortext", "Exception: Access Violation\r\n") + "--" + B + "--\r\n";
  EXPECT_EQ(Nimb::CrashReportBody(SmallForm()), want);
}

TEST(CrashUpload, ARecordedDemoIsTheFilePartAndTheLengthCountsItsRawBytes) {
  Nimb::CrashReportForm form = SmallForm();
  form.fields.clear();
  form.attachFile = true;
  // The length 5 is needed because the data starts with a zero byte, at which a plain C string
  // would end.
  form.attachment = std::string("\0\x01\xFFmo", 5);
  const std::string body = Nimb::CrashReportBody(form);
  const std::string filePart = "--" + B +
                               "\r\nContent-Disposition: form-data; name=\"demofile\"; filename=\"lumora.dmo\"\r\n"
                               "Content-Type: application/octet-stream\r\n\r\n" +
                               std::string("\0\x01\xFFmo", 5) + "\r\n";
  const std::string tail = filePart + "--" + B + "--\r\n";
  // This must hold before the subtraction below, which would wrap around for a shorter body.
  ASSERT_GE(body.size(), tail.size());
  EXPECT_EQ(body.substr(body.size() - tail.size()), tail);
  // An attachment that could not be read is an empty file part.
  form.attachment.clear();
  // With no data, the blank line after the part's headers is followed directly by the part's own
  // line break, hence three CR LF in a row.
  EXPECT_NE(Nimb::CrashReportBody(form).find("application/octet-stream\r\n\r\n\r\n--" + B + "--\r\n"), std::string::npos);

  // The form still asks for a file here, now an empty one; Content-Length counts the body alone,
  // without the head.
  const std::string request = Nimb::CrashReportRequest("reports.example:8080", form);
  const std::string head = "POST /lavish_error.php HTTP/1.1\r\n"
                           "Content-Type: multipart/form-data; boundary=" + B + "\r\n"
                           "User-Agent: Mozilla/4.0 (compatible; lumora)\r\n"
                           "Host: reports.example:8080\r\n"
                           "Content-Length: " + std::to_string(Nimb::CrashReportBody(form).size()) + "\r\n"
                           "Connection: close\r\n\r\n";
  EXPECT_EQ(request, head + Nimb::CrashReportBody(form));
}

TEST(CrashUpload, TheReportReachesTheServerWholeAndItsAnswerDecidesTheResult) {
  struct Case {
    const char* reply;
    int result;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", Nimb::HTTPTransfer::RESULT_DONE},
      {"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n", Nimb::HTTPTransfer::RESULT_HTTP_ERROR},
  };
  for (const Case& c : cases) {
    platform::TcpSocket listener;
    ASSERT_TRUE(listener.ListenLoopback());
    const std::string host = "127.0.0.1:" + std::to_string(listener.Port());
    Nimb::HTTPTransfer transfer;
    // The upload has to return before the exchange is over, since this same thread accepts and
    // answers it below.
    Nimb::UploadCrashReport(transfer, host, SmallForm());
    platform::TcpSocket client;
    ASSERT_TRUE(listener.Accept(client, 5000));
    EXPECT_EQ(gvtest::ReceiveRequest(client), Nimb::CrashReportRequest(host, SmallForm()));
    const std::string reply = c.reply;
    EXPECT_EQ(client.Send(reply.data(), reply.size()), static_cast<long>(reply.size()));
    client.Close();
    // The result is read only after this wait, by which time the reply has been sent and the
    // connection closed.
    transfer.WaitFor();
    EXPECT_EQ(transfer.GetResultCode(), c.result) << c.reply;
  }
}

TEST(CrashUpload, NoServerAtTheAddressIsAFailureToConnect) {
  platform::TcpSocket listener;
  // Listening first yields a real port number for the host text.
  ASSERT_TRUE(listener.ListenLoopback());
  const std::string host = "127.0.0.1:" + std::to_string(listener.Port());
  listener.Close();  // the port is free again: nobody listens there
  Nimb::HTTPTransfer transfer;
  Nimb::UploadCrashReport(transfer, host, SmallForm());
  transfer.WaitFor();
  EXPECT_EQ(transfer.GetResultCode(), Nimb::HTTPTransfer::RESULT_CANT_CONNECT);
}
