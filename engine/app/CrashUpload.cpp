/*
 * Builds a crash report as one complete HTTP request in memory and hands it to the transfer. The
 * body is made before the headers, because they must state its length. The same boundary string
 * appears in the header and between the parts, so both take it from one constant.
 */
#include "engine/app/CrashUpload.h"

#include "engine/base/HTTPTransfer.h"

namespace Nimb {

const char* const kCrashFormBoundary = "---------------------------7d3e1f30eec";

namespace {

void AddTextPart(std::string& body, const std::string& name, const std::string& value) {
  // A separator is the boundary with two extra hyphens in front; the blank line below ends the
  // part's headers.
  body += std::string("--") + kCrashFormBoundary + "\r\n";
  body += "Content-Disposition: form-data; name=\"" + name + "\"\r\n";
  body += "\r\n";
  body += value + "\r\n";
}

}  // namespace

std::string CrashReportBody(const CrashReportForm& form) {
  std::string body;
  for (const auto& field : form.fields) AddTextPart(body, field.first, field.second);
  AddTextPart(body, "prod", form.product);
  AddTextPart(body, "version", form.version);
  AddTextPart(body, "usertext", form.userText);
  AddTextPart(body, "errortitle", form.title);
  AddTextPart(body, "errortext", form.text);
  // The flag decides, not the bytes: a demo that could not be read still travels as an empty file
  // part.
  if (form.attachFile) {
    body += std::string("--") + kCrashFormBoundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"demofile\"; filename=\"lumora.dmo\"\r\n";
    body += "Content-Type: application/octet-stream\r\n";
    body += "\r\n";
    body += form.attachment + "\r\n";
  }
  // The two hyphens after the boundary mark the end of the form.
  body += std::string("--") + kCrashFormBoundary + "--\r\n";
  return body;
}

std::string CrashReportRequest(const std::string& host, const CrashReportForm& form) {
  const std::string body = CrashReportBody(form);
  std::string request = "POST /lavish_error.php HTTP/1.1\r\n";
  request += std::string("Content-Type: multipart/form-data; boundary=") + kCrashFormBoundary + "\r\n";
  request += "User-Agent: Mozilla/4.0 (compatible; lumora)\r\n";
  request += "Host: " + host + "\r\n";
  // Counts the body's bytes only, without these headers.
  request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  request += "Connection: close\r\n";
  request += "\r\n";
  return request + body;
}

void UploadCrashReport(HTTPTransfer& transfer, const std::string& host, const CrashReportForm& form) {
  transfer.Post(host, CrashReportRequest(host, form));
}

}  // namespace Nimb
