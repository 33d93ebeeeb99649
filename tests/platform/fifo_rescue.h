#pragma once
// Opening a FIFO for reading blocks until a writer comes: a test that opens one through the
// code under test lets a rescuer open the other end after two seconds, so a reader that
// blocks fails the test instead of hanging it.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace testutil {

// Runs the open; true when it came back within 1.5 seconds, before the rescue.
inline bool OpenedWithoutWaiting(const std::string& fifo, const std::function<void()>& open) {
  std::atomic<bool> done{false};
  std::thread rescue([&] {
    for (int i = 0; i < 200 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!done) {
      int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
  });
  const auto start = std::chrono::steady_clock::now();
  open();
  done = true;
  rescue.join();
  return std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1500);
}

}  // namespace testutil
