#pragma once
// Path manipulation and file-system helpers. Separators '\\' and '/' are both recognised;
// file names resolve as the file layer resolves them ("\" or "/", any case on disk).
#include <cstdint>
#include <string>

namespace Nimb {

// The current folder, of any length; empty only when the system cannot tell it.
std::string GetCurDir();
// The path resolved against the current folder (GetPathFrom).
std::string GetFullPath(const std::string& path);
// Resolves the leading "." and ".." segments of a relative path against a base folder;
// a path with a drive letter is returned unchanged. The result uses '\\' when either
// argument does, else '/'.
std::string GetPathFrom(const std::string& relative, const std::string& base);

// The part after the last separator; with noExtension, without the last extension.
std::string GetFileName(const std::string& path, bool noExtension = false);
// The part before the last separator (with it when withSlash); empty without a separator.
std::string GetFileDir(const std::string& path, bool withSlash = false);
std::string RemoveTrailingSlash(const std::string& path);

// True when the path (which may end in a wildcard pattern) names any file or folder.
bool FileExists(const std::string& path);
// Creates every folder along the path; existing folders and failures are passed over.
void MkDir(const std::string& path);
// Deletes a folder and everything in it without following symbolic links out of it;
// true when all of it was removed.
bool DeleteFolderTree(const std::string& path);
// Last-write time of the first match in seconds since 1970-01-01 UTC; 0 when none.
int64_t GetFileWriteTime(const std::string& path);

}  // namespace Nimb
