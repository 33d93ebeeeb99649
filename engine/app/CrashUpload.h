#pragma once
// Sending a crash report: the multipart form the report server takes at "/lavish_error.php",
// posted through the engine's HTTP client. Nothing is sent unless the player asks for it in
// the report window.
#include <map>
#include <string>

namespace Nimb {

class HTTPTransfer;

// The boundary between the form's parts.
extern const char* const kCrashFormBoundary;

struct CrashReportForm {
  // The application's own fields first, in name order.
  std::map<std::string, std::string> fields;
  std::string product;
  std::string version;
  std::string userText;
  std::string title;
  std::string text;
  // The recorded demo travels as the file part "demofile" ("lumora.dmo").
  bool attachFile = false;
  std::string attachment;  // its bytes; empty when it could not be read
};

// The form's body: a text part per field, "prod", "version", "usertext", "errortitle",
// "errortext", the file part when one is attached, then the closing line.
std::string CrashReportBody(const CrashReportForm& form);
// The whole request for the report host ("name" or "name:port"), byte for byte.
std::string CrashReportRequest(const std::string& host, const CrashReportForm& form);
// Starts posting the request to the host on the transfer; its result code tells the outcome.
void UploadCrashReport(HTTPTransfer& transfer, const std::string& host, const CrashReportForm& form);

}  // namespace Nimb
