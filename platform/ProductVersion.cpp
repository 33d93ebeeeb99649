/*
 * Answers the compiled-in version, and for a path only if realpath leads to the running
 * executable, so a link to it counts too.
 */
#include "platform/ProductVersion.h"

#include <climits>
#include <cstdlib>

#include "platform/Folders.h"

#ifndef GV_PRODUCT_VERSION
#define GV_PRODUCT_VERSION ""
#endif

namespace platform {

namespace {

std::string RealPath(const std::string& path) {
  char buf[PATH_MAX];
  if (!realpath(path.c_str(), buf)) return std::string();
  return buf;
}

}  // namespace

std::string ProductVersion() { return GV_PRODUCT_VERSION; }

std::string FileProductVersion(const std::string& path) {
  if (path.empty()) return std::string();
  std::string self = RealPath(ExecutablePath());
  // Two failed lookups would both be empty and compare equal, hence the first test.
  if (self.empty() || RealPath(path) != self) return std::string();
  return ProductVersion();
}

}  // namespace platform
