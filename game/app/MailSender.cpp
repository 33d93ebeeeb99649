/*
 * Answers every mail request with a log line and a failure result.
 */
#include "game/app/MailSender.h"

#include "core/Log.h"

namespace zorel {
namespace green_vale {

MapiMailer::MapiMailer(int ui_param) : ui_param_(ui_param) {}

MapiMailer::~MapiMailer() = default;

bool MapiMailer::send(const std::string& address, const std::string& subject, const std::string&,
                      const std::vector<std::string>& attachments) {
  // The body parameter is unnamed and ignored, and the attachments are only counted, so their
  // files are not opened.
  log_write(default_error_log(), "mail: no mail library; not sent to ")
      << address << " (\"" << subject << "\", " << attachments.size() << " attachments)" << std::endl;
  return false;
}

}  // namespace green_vale
}  // namespace zorel
