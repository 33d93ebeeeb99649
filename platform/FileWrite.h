#pragma once
// Writing a file so that a failure never leaves a partial file under the real name: write
// to a temporary file in the same folder, flush it to the disk, then rename it over.
#include <cstdio>
#include <string>

namespace platform {

// Opens "<path>.tmp" for binary writing (path resolved as by ResolvePath); null on failure.
// *tempPath receives the temporary file's path.
FILE* OpenTempForWrite(const std::string& path, std::string* tempPath);
// Flushes and closes the file, then renames the temporary file over path when ok is true;
// otherwise removes it. True when the file now holds the new contents.
bool FinishTempWrite(FILE* file, const std::string& tempPath, const std::string& path, bool ok);

}  // namespace platform
