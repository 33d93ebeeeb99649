/*
 * Path text is split and joined here without touching the disk, while questions about real files
 * and folders go to the platform layer. Resolving against the current folder is resolving against
 * a base with that folder filled in, so both follow one set of rules. No state is kept between
 * calls.
 */
#include "engine/base/PathUtil.h"

#include <vector>

#include "platform/FileSystem.h"

namespace Nimb {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

size_t LastSeparator(const std::string& path) { return path.find_last_of("\\/"); }

bool HasDrive(const std::string& path) { return path.size() >= 2 && path[1] == ':'; }

}  // namespace

std::string GetCurDir() { return platform::CurrentFolder(); }

std::string GetFullPath(const std::string& path) { return GetPathFrom(path, GetCurDir()); }

// Moves leading segments from the relative path onto the folder until an ordinary name is reached.
// "../a.txt" on "c:/x/y" sets drive "c:" aside, shortens "/x/y/" to "/x/" and gives "c:/x/a.txt".
std::string GetPathFrom(const std::string& relative, const std::string& base) {
  if (HasDrive(relative)) return relative;
  const char sep = (relative.find('\\') != std::string::npos || base.find('\\') != std::string::npos) ? '\\' : '/';

  std::string drive, folder = base;
  if (HasDrive(base)) {
    drive = base.substr(0, 2);
    folder = base.substr(2);
  }
  if (!folder.empty() && !IsSeparator(folder.back())) folder.push_back(sep);

  std::string rest = relative;
  // The folder runs out when ".." removes its last name: "../../a" on "x" leaves "../a", with the
  // unresolved step kept.
  while (!folder.empty()) {
    size_t cut = rest.find_first_of("\\/");
    if (cut == std::string::npos) break;
    std::string segment = rest.substr(0, cut);
    rest.erase(0, cut + 1);
    if (segment == "..") {
      // The folder ends in a separator; its last name sits between that and the one before.
      size_t prev = folder.size() >= 2 ? folder.find_last_of("\\/", folder.size() - 2) : std::string::npos;
      size_t start = prev == std::string::npos ? 0 : prev + 1;
      // A base that itself climbs cannot be shortened, so "../" grows to "../../".
      if (folder.substr(start, folder.size() - 1 - start) == "..") {
        folder += "..";
        folder.push_back(sep);
      } else {
        folder.erase(start);
      }
      continue;
    }
    if (segment == ".") continue;
    // An empty segment means a leading separator: the folder restarts at the root, but the base's
    // drive stays.
    if (segment.empty()) {
      folder.assign(1, sep);
      break;
    }
    folder += segment;
    folder.push_back(sep);
    break;
  }

  std::string result = drive + folder + rest;
  const char other = sep == '\\' ? '/' : '\\';
  for (char& c : result)
    if (c == other) c = sep;
  return result;
}

std::string GetFileName(const std::string& path, bool noExtension) {
  size_t sep = LastSeparator(path);
  size_t start = sep == std::string::npos ? 0 : sep + 1;
  if (noExtension) {
    // A dot before the last separator belongs to a folder name, so "v1.2/readme" keeps "readme"
    // whole.
    size_t dot = path.rfind('.');
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) return path.substr(start, dot - start);
  }
  return path.substr(start);
}

std::string GetFileDir(const std::string& path, bool withSlash) {
  size_t sep = LastSeparator(path);
  if (sep == std::string::npos) return std::string();
  return path.substr(0, withSlash ? sep + 1 : sep);
}

std::string RemoveTrailingSlash(const std::string& path) {
  if (!path.empty() && IsSeparator(path.back())) return path.substr(0, path.size() - 1);
  return path;
}

bool FileExists(const std::string& path) { return !platform::FindFiles(path, 1).empty(); }

void MkDir(const std::string& path) {
  // Parents come first: "a/b/c" makes "a", then "a/b", then the full path.
  for (size_t i = 0; i < path.size(); ++i)
    if (IsSeparator(path[i])) platform::MakeFolder(path.substr(0, i));
  platform::MakeFolder(path);
}

bool DeleteFolderTree(const std::string& path) {
  // Turns away an empty path and one-character paths such as "/" or ".".
  if (path.size() < 2) return false;
  return platform::RemoveTree(path);
}

int64_t GetFileWriteTime(const std::string& path) {
  std::vector<platform::FoundFile> found = platform::FindFiles(path, 1);
  return found.empty() ? 0 : found.front().writeTime;
}

}  // namespace Nimb
