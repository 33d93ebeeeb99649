/*
 * Works out where the user's data and settings folders and the running program lie, and creates
 * folder chains. The data and settings paths come from the environment, falling back to a folder
 * under HomeFolder, and are returned without being created; MakeFolders is the one function here
 * that changes the disk.
 */
#include "platform/Folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

std::string FromEnvOrHome(const char* var, const char* homeSuffix) {
  const char* value = std::getenv(var);
  // The XDG rules ignore relative values.
  if (value && value[0] == '/') {
    std::string s(value);
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
  }
  std::string s = HomeFolder();
  // An unknown home must stay empty: adding the suffix would give "/.config" at the top of the
  // disk.
  if (s.empty()) return std::string();
  return s + homeSuffix;
}

}  // namespace

std::string HomeFolder() {
  std::string s;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') {
    s = home;
  } else {
    // Without HOME (a service, a cleared environment) the password database still knows.
    std::vector<char> buffer(16384);
    passwd entry;
    passwd* found = nullptr;
    // The entry's strings lie inside buffer, so pw_dir is copied into s before the buffer goes
    // away. An unknown user returns 0 with found null, hence the separate test.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
      s = found->pw_dir;
  }
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  // The root folder is nobody's home: files written there would land at the top of the disk.
  return s == "/" ? std::string() : s;
}

std::string DataHome() { return FromEnvOrHome("XDG_DATA_HOME", "/.local/share"); }

std::string ConfigHome() { return FromEnvOrHome("XDG_CONFIG_HOME", "/.config"); }

std::string ExecutablePath() {
  std::vector<char> buf(256);
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return std::string();
    // readlink cuts a long path silently and adds no terminator. A result that fills the buffer
    // may be cut, so 256 bytes read into 256 means another try with 512.
    if (static_cast<size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<size_t>(n));
    buf.resize(buf.size() * 2);
  }
}

std::string ExecutableFolder() {
  std::string path = ExecutablePath();
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string(".");
  if (slash == 0) return std::string("/");
  return path.substr(0, slash);
}

// Creates each prefix in turn: "/a/b" gives "" (skipped), "/a", then "/a/b". Folders made before a
// failure remain.
bool MakeFolders(const std::string& path) {
  if (path.empty()) return false;
  std::string partial;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    partial = path.substr(0, next);
    if (!partial.empty()) {
      if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    pos = next + 1;
  }
  // EEXIST is also reported when a plain file has the name, so the last word is whether the full
  // path is a folder.
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace platform
