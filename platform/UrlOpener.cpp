/*
 * Checks that an address is a plain http or https one, then hands it to xdg-open as a separate
 * process. OpenUrl returns once the process has started, so true does not mean a page was shown; a
 * detached thread collects the exit status.
 */
#include "platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

extern char** environ;

namespace platform {

namespace {

// Only s is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
  size_t n = std::strlen(prefix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsOpenableUrl(const std::string& url) {
  size_t rest;
  if (StartsWithNoCase(url, "http://")) rest = 7;
  else if (StartsWithNoCase(url, "https://")) rest = 8;
  else return false;
  if (url.size() <= rest) return false;
  // Bytes from 0x80 up pass, so unescaped UTF-8 in an address is accepted.
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7F) return false;
  }
  return true;
}

bool OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    std::fprintf(stderr, "[platform] warning: refused to open a non-web address\n");
    return false;
  }
  std::string program = "xdg-open";
  // argv needs writable char pointers, hence the local copies.
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) {
    // posix_spawnp returns the error number itself, so rc is printed and not errno.
    std::fprintf(stderr, "[platform] cannot start xdg-open: %s\n", std::strerror(rc));
    return false;
  }
  // The opener may live as long as the browser; collect it without waiting here.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace platform
