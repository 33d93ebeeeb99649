#pragma once
// The developer's mail sender: sends a save file and a screenshot through the user's mail
// program. No system mail library exists here, so the sender is the one that found none:
// every send answers false and says so in the log; nothing leaves the machine.
#include <string>
#include <vector>

namespace zorel {
namespace green_vale {

class MapiMailer {
 public:
  explicit MapiMailer(int ui_param);
  ~MapiMailer();
  MapiMailer(const MapiMailer&) = delete;
  MapiMailer& operator=(const MapiMailer&) = delete;

  bool send(const std::string& address, const std::string& subject, const std::string& body,
            const std::vector<std::string>& attachments);
  int ui_param() const { return ui_param_; }

 private:
  int ui_param_;
};

}  // namespace green_vale
}  // namespace zorel
