#pragma once
#include <string>

namespace Nimb {

// Told when a movie ends and when the movie sends a script command.
class FlashWidgetListener {
public:
  virtual ~FlashWidgetListener() = default;
  virtual void MovieEnded(int theId) { (void)theId; }
  virtual void CommandReceived(int theId, const std::string& theCommand,
                               const std::string& theParam) {
    (void)theId;
    (void)theCommand;
    (void)theParam;
  }
};

}  // namespace Nimb
