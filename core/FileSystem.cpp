/*
 * Wraps the platform's file and folder calls and finds a place where a file can be opened by name.
 * open_file_resolved passes a path to resolve_special_path, which splits it, picks the folders to
 * try and calls an attempt, normally open_in_folder, for each. Input and output take different
 * routes: input looks beside the program, output goes to the user's data folder and does not write
 * into existing files. Paths too long for a PathString are given up or returned empty, not used
 * cut short.
 */
#include "core/FileSystem.h"

#include <vector>

#include "core/Log.h"
#include "platform/CoreFiles.h"
#include "platform/FileLookup.h"
#include "platform/Folders.h"
#include "platform/Text.h"

namespace zorel {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

// Keeps the last separator: "a/b.txt" gives "a/", and a bare name gives an empty text.
std::string folder_of(const std::string& path) {
  size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// A mode of in | out counts as output here.
bool input_only(int mode) { return (mode & (open_mode::out | open_mode::trunc)) == 0; }

// A counter in base 36, lower case, padded with zeros to six characters.
std::string counter_text(int n) {
  std::string digits(6, '0');
  // Filled from the right: 100 leaves 28, the digit s, then 2, which makes 00002s.
  for (int i = 5; i >= 0 && n > 0; --i, n /= 36) digits[static_cast<size_t>(i)] = "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36];
  return digits;
}

void add_separator(PathString& folder) {
  if (!folder.empty() && !is_separator(folder.back())) folder.append("/");
}

}  // namespace

bool file_exists(const char* path) { return path && platform::FileExists(path); }

bool delete_file(const char* path) { return path && platform::DeleteFile(path); }

bool move_file(const char* from, const char* to) {
  if (!from || !to) return false;
  // The result is not looked at; if a folder could not be made, the move itself decides what is
  // returned.
  create_file_folders(to);
  return platform::MoveFile(from, to);
}

bool copy_file(const char* from, const char* to, bool overwrite) {
  if (!from || !to) return false;
  create_file_folders(to);
  // The platform call takes the opposite flag, whether an existing target makes the copy fail.
  return platform::CopyFile(from, to, !overwrite);
}

bool create_file_folders(const std::string& path) { return create_file_folders(path.c_str()); }

bool create_file_folders(const char* path) {
  if (!path) return false;
  std::string folder = folder_of(path);
  std::string built;
  size_t pos = 0;
  if (folder.size() >= 3 && is_separator(folder[0]) && folder[1] == folder[0]) {
    // A network path: the server is taken as it is.
    size_t next = folder.find_first_of("\\/", 2);
    if (next == std::string::npos) return true;
    // For "//srv/share/a/f.txt" built starts as "//srv", which is neither checked nor made;
    // "//srv/share" and "//srv/share/a" are the first folders the loop looks at.
    built = folder.substr(0, next);
    pos = next;
  } else if (!folder.empty() && is_separator(folder[0])) {
    built = "/";
  }
  while (pos < folder.size()) {
    size_t next = folder.find_first_of("\\/", pos);
    if (next == std::string::npos) next = folder.size();
    std::string component = folder.substr(pos, next - pos);
    pos = next + 1;
    // Doubled separators, and the one at which a network path's loop starts, give empty
    // components.
    if (component.empty()) continue;
    if (!built.empty() && built.back() != '/') built += '/';
    built += component;
    // These stay in the path so that later components resolve correctly, but there is nothing to
    // create for them.
    if (component == "." || component == "..") continue;
    if (!platform::FileExists(built) && !platform::MakeFolder(built)) return false;
  }
  return true;
}

bool delete_tree(const char* path) {
  if (!path || !*path) return false;
  std::string folder(path);
  // One trailing separator is dropped, so "/" becomes empty and is refused on the next line.
  if (is_separator(folder.back())) folder.pop_back();
  if (folder.empty()) return false;
  std::vector<platform::FolderEntry> entries;
  if (!platform::ListFolder(folder, &entries)) return false;
  // A file that cannot be deleted does not stop the loop: the other entries still go, but the
  // folder itself is then kept and the result is false.
  bool ok = true;
  for (const platform::FolderEntry& entry : entries) {
    std::string full = folder + "/" + entry.name;
    if (entry.folder)
      delete_tree(full.c_str());
    else if (!platform::DeleteFile(full))
      ok = false;
  }
  return ok && platform::RemoveFolder(folder);
}

int module_file_name(PathString& path) {
  path.assign(platform::ExecutablePath().c_str());
  // A path cut short could name some other file, so an overflow is reported as no path at all.
  if (path.overflowed()) path.assign("");
  return path.size();
}

PathString& special_folder(PathString& path, int folder) {
  path.assign("");
  // Both numbers lead to the same data folder; other numbers leave the path empty.
  if (folder == folder_app_data || folder == folder_local_app_data) {
    path.assign(platform::DataHome().c_str());
    if (path.overflowed()) path.assign("");
  }
  return path;
}

PathString& app_data_folder(PathString& path) { return special_folder(path, folder_app_data); }

int temp_folder(PathString& path) {
  path.assign(platform::TempFolder().c_str());
  if (path.overflowed()) path.assign("");
  return path.size();
}

PathString short_path_narrow(const std::wstring& path) {
  std::string bytes = platform::WideToUtf8(path);
  PathString result;
  if (!bytes.empty() && platform::FileExists(bytes)) {
    result.assign(bytes.c_str());
    if (result.overflowed()) result.assign("");
  }
  return result;
}

int module_base_name(PathString& path) {
  PathString full;
  if (module_file_name(full) == 0) {
    path.assign("");
    return 0;
  }
  StringRange folder, name, extension;
  split_path(StringRange(full.begin(), full.end()), &folder, &name, &extension);
  path.assign(name.begin, name.size());
  return path.size();
}

bool open_in_folder(File& file, PathString& folder, StringRange name, StringRange extension, int mode) {
  // Holds folder and name without the extension, so that ".prev" or a number can go in between:
  // data.txt becomes data.prev.txt or data_000000.txt. Being a copy, it leaves the caller's folder
  // unchanged.
  PathString base(folder);
  add_separator(base);
  base.append(name.begin, name.size());
  PathString full(base);
  full.append(extension.begin, extension.size());
  if (full.overflowed()) return false;

  if (!input_only(mode) && file_exists(full.c_str())) {
    PathString previous(base);
    previous.append(".prev").append(extension.begin, extension.size());
    if (!previous.overflowed()) {
      // The older copy has to go first because a move does not replace an existing target; so one
      // previous version is kept. If the move fails, the file stays in place, create_new refuses
      // its name and the numbered names below are tried. With in | out the old content is likewise
      // in the .prev file, and the opened file starts empty.
      delete_file(previous.c_str());
      move_file(full.c_str(), previous.c_str());
    }
  }
  // A new file is made afresh: whatever stands at the name (a link someone placed there, an
  // old file that could not be moved aside) is never opened for writing.
  const int open_as = input_only(mode) ? mode : (mode | open_mode::create_new);
  if (file.open(full.c_str(), open_as)) return true;
  if (input_only(mode)) return false;

  // Up to 101 names. One that already exists fails to open under create_new and is passed over, so
  // earlier numbered files stay untouched.
  for (int counter = 0; counter <= 100; ++counter) {
    if (counter > 0) default_info_log().entry() << "can't create unique file, trying again" << std::endl;
    PathString numbered(base);
    numbered.append("_").append(counter_text(counter).c_str()).append(extension.begin, extension.size());
    if (numbered.overflowed()) return false;
    if (file.open(numbered.c_str(), open_as)) return true;
  }
  return false;
}

bool resolve_special_path(File& file, StringRange path, int mode, const FolderAttempt& attempt) {
  if (file.is_open()) return false;
  StringRange folder, name, extension;
  split_path(path, &folder, &name, &extension);
  bool input = input_only(mode);

  if (!folder.empty()) {
    PathString candidate(folder.begin, folder.size());
    // Input given with a folder is tried only there, while output that fails goes on to the user's
    // data folder. A folder too long for PathString skips this attempt, and input then looks for
    // the bare name beside the program.
    if (!candidate.overflowed()) {
      if (attempt(file, candidate, name, extension, mode)) return true;
      if (input) return false;
    }
  }

  // Input may come from beside the program; output goes only to the user's own folders,
  // never to the program's folder or a shared one such as the temporary folder, where
  // another user could have prepared the name.
  if (input) {
    PathString program;
    if (module_file_name(program) > 0) {
      // Cuts after the last separator, so "/opt/x/prog" leaves "/opt/x/".
      program.erase(program.find_last_of("\\/") + 1);
      return attempt(file, program, name, extension, mode);
    }
    return false;
  }

  PathString app;
  if (!app_data_folder(app).empty()) {
    // The folder takes the file's name without its extension: report.txt ends up as
    // report/report.txt under the data folder.
    add_separator(app);
    app.append(name.begin, name.size());
    // The folder is used whether it was just made or was there before.
    if (!app.overflowed() && platform::MakeFolders(platform::ToSlashes(PathString(app).c_str()))) {
      if (attempt(file, app, name, extension, mode)) return true;
    }
  }
  return false;
}

bool open_file_resolved(File& file, const char* path, int mode) {
  return resolve_special_path(file, StringRange(path), mode, open_in_folder);
}

}  // namespace zorel
