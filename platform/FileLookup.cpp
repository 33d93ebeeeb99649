#include "platform/FileLookup.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <vector>

namespace platform {

std::string ToSlashes(const std::string& path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Looks for an entry of folder whose name equals name without regard to ASCII case.
bool FindFolded(const std::string& folder, const std::string& name, std::string* found) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return false;
  bool ok = false;
  while (dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, name.c_str()) == 0) {
      *found = entry->d_name;
      ok = true;
      break;
    }
  }
  closedir(dir);
  return ok;
}

}  // namespace

std::string ResolvePath(const std::string& path) {
  std::string slashed = ToSlashes(path);
  if (slashed.empty() || Exists(slashed)) return slashed;

  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos <= slashed.size()) {
    size_t next = slashed.find('/', pos);
    if (next == std::string::npos) next = slashed.size();
    parts.push_back(slashed.substr(pos, next - pos));
    pos = next + 1;
  }

  std::string current;  // the resolved prefix, without trailing slash
  bool absolute = !slashed.empty() && slashed[0] == '/';
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part.empty()) {
      if (i == 0 && absolute) current = "";
      continue;
    }
    std::string candidate = (current.empty() && !absolute) ? part : current + "/" + part;
    if (part == "." || part == ".." || Exists(candidate)) {
      current = candidate;
      continue;
    }
    std::string folder = current.empty() ? (absolute ? "/" : ".") : current;
    std::string found;
    if (!FindFolded(folder, part, &found)) return slashed;
    current = (current.empty() && !absolute) ? found : current + "/" + found;
  }
  if (!slashed.empty() && slashed.back() == '/') current += "/";
  return current;
}

bool PathExists(const std::string& path) { return Exists(ResolvePath(path)); }

}  // namespace platform
