#pragma once
// A re-entrant lock owned by a structure that several threads share. The owner locks and
// unlocks it directly; it also works with std::lock_guard.
#include <mutex>

namespace Nimb {

class CritSect {
 public:
  CritSect() = default;
  CritSect(const CritSect&) = delete;
  CritSect& operator=(const CritSect&) = delete;

  void lock() { mMutex.lock(); }
  void unlock() { mMutex.unlock(); }
  bool try_lock() { return mMutex.try_lock(); }

 private:
  // Re-entrant: the same thread may enter again, as the system's critical sections allow.
  std::recursive_mutex mMutex;
};

}  // namespace Nimb
