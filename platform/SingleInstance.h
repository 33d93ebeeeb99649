#pragma once
// One running copy of the program: a lock file that only one process can hold, and a Unix
// socket beside it on which the holder hears notices (such as "raise your window") from
// copies started later. Both live in the program's run folder.
#include <cstdint>
#include <deque>
#include <string>

#include "platform/WinMessages.h"

namespace platform {

class SingleInstanceLock {
 public:
  // Tries to take the lock of this name. When it is taken, this process also listens for
  // notices under the name.
  explicit SingleInstanceLock(const std::string& name);
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  // Another process holds the lock.
  bool AlreadyRunning() const { return alreadyRunning_; }
  bool Held() const { return lockFd_ >= 0; }

 private:
  std::string name_;
  int lockFd_ = -1;
  int listenFd_ = -1;
  bool alreadyRunning_ = false;
};

// A private folder under the user's configuration folder, whatever the session.
std::string InstanceRunFolder();

// Sends a registered message (by its name) to every listening instance. True when at least
// one instance received it.
bool SendInstanceNotice(const std::string& messageName, uintptr_t wParam, intptr_t lParam);

// Reads one notice as it travels on the socket: "notice <wParam> <lParam> <name>\n", the name
// (1 to 128 bytes, anything but a line end) running to the end of the line.
bool ParseInstanceNotice(const std::string& text, std::string& name, uintptr_t& wParam, intptr_t& lParam);

// Appends the notices this process's listeners received, as broadcast messages.
void PollInstanceNotices(std::deque<MessageRecord>& out);

}  // namespace platform
