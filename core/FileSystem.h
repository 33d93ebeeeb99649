#pragma once
// File-system helpers beside the file layer: existence, deleting, moving and copying,
// folders of a path, the program's and the user's folders, and opening a file by a bare
// name at the first place where it can be opened.
#include <functional>
#include <string>

#include "core/File.h"
#include "core/PathString.h"

namespace zorel {

bool file_exists(const char* path);
bool delete_file(const char* path);
// Both make the target's missing folders first. A move never replaces an existing target.
bool move_file(const char* from, const char* to);
bool copy_file(const char* from, const char* to, bool overwrite);

// Creates every missing folder of the path's folder part; false at the first that cannot
// be made (those made before stay).
bool create_file_folders(const char* path);
bool create_file_folders(const std::string& path);
// Deletes the folder with everything in it; symbolic links inside are removed, not followed.
bool delete_tree(const char* path);

// Shell folder numbers that have a place here.
constexpr int folder_app_data = 0x1A;
constexpr int folder_local_app_data = 0x1C;

// The program file's full path; its length, 0 when it cannot be had.
int module_file_name(PathString& path);
// The folder for the number; empty when there is none.
PathString& special_folder(PathString& path, int folder);
// The user's application-data folder (the XDG data folder).
PathString& app_data_folder(PathString& path);
// The temporary folder, ending with a separator; its length, 0 on failure.
int temp_folder(PathString& path);
// A wide path as the file functions take it; empty when nothing exists there.
PathString short_path_narrow(const std::wstring& path);
// The program file's name without folder and extension; its length.
int module_base_name(PathString& path);

// One try in one folder: the folder, the name and the extension, and the open mode.
using FolderAttempt = std::function<bool(File& file, PathString& folder, StringRange name, StringRange extension, int mode)>;

// The attempt open_file_resolved makes: an existing file about to be written is first
// moved aside as name.prev.ext, and when the name cannot be opened for writing, numbered
// names name_000000.ext to name_00002s.ext are tried. A file written is always made new
// (open_mode::create_new): nothing already at a name, a link least of all, is written into.
bool open_in_folder(File& file, PathString& folder, StringRange name, StringRange extension, int mode);

// Opens the file at the first place that works. Input: the path's own folder, else the
// program's folder. Output: the path's own folder, then the folder named after the file in
// the user's application-data folder; never the program's, the temporary or the current
// folder.
bool open_file_resolved(File& file, const char* path, int mode);
bool resolve_special_path(File& file, StringRange path, int mode, const FolderAttempt& attempt);

}  // namespace zorel
