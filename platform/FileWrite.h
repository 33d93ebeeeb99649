#pragma once
// Writing a file so that a failure never leaves a partial file under the real name: write
// to a temporary file in the same folder, flush it to the disk, then rename it over. Every
// file the program writes goes this way.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

enum class FileWriteMode {
  // Readable as the user's permission mask allows; the temporary file is "<path>.tmp".
  Shared,
  // Readable by the owner only (settings); the temporary name carries the process id, so
  // two processes saving at once never write into each other's temporary file.
  Private,
};

// When a step of a write waits for the disk. A group of files that must change together is
// decided first, while a kill can still fall anywhere, with steps that do not wait (Later),
// and is synced to the disk before any of its files replaces another (see SyncFile).
enum class DiskWait { Now, Later };

// The file that a write of path replaces: path resolved as by ResolvePath and, when it is a
// symbolic link, the file the link names.
std::string WriteTargetPath(const std::string& path);
// The temporary file a write of path goes to first: "<target>.tmp" beside the file it
// replaces (see WriteTargetPath), for writers that open and sync it through a file layer of
// their own and then call PutTempInPlace.
std::string TempPathFor(const std::string& path);
// Renames the temporary file, already written and synced to the disk, over the file that a
// write of path replaces and syncs the folder, so that the rename lasts too (Later: leaves
// that to SyncFile); on a failure removes the temporary file. True when the file now holds
// the new contents.
bool PutTempInPlace(const std::string& tempPath, const std::string& path, DiskWait sync = DiskWait::Now);
// Opens the temporary file for binary writing (path resolved as by ResolvePath); null on
// failure. *tempPath receives the temporary file's path.
FILE* OpenTempForWrite(const std::string& path, std::string* tempPath, FileWriteMode mode = FileWriteMode::Shared);
// Flushes the file to the disk and closes it, then renames the temporary file over path
// when ok is true; otherwise removes it. True when the file now holds the new contents.
bool FinishTempWrite(FILE* file, const std::string& tempPath, const std::string& path, bool ok);
// Writes data to path's temporary file (see TempPathFor) and syncs it to the disk (Later:
// leaves that to SyncFile), leaving it there for PutTempInPlace: for files that must change
// together, each staged before any is put in place. False, with no temporary file left, on a
// failure.
bool WriteTempFile(const std::string& path, const void* data, size_t size, DiskWait sync = DiskWait::Now);
// Syncs the file written at path to the disk, with its folder (the name it has there) when
// withFolder is true. False when the file cannot be opened or the disk reports a failure.
bool SyncFile(const std::string& path, bool withFolder);
// True when the file at path holds exactly size bytes whose CRC-32 (see Crc32.h) is crc: a
// staged file that reached the disk whole.
bool FileHolds(const std::string& path, uint64_t size, uint32_t crc);
// The whole of data as path's new contents, by the two steps above.
bool WriteFileReplacing(const std::string& path, const void* data, size_t size,
                        FileWriteMode mode = FileWriteMode::Shared);

// Moves a damaged file to the first free "<path>.bad", "<path>.bad2", ... so that no
// earlier set-aside copy is ever replaced. The new name, or empty when the file could not
// be moved (it then stays where it is, untouched).
std::string SetFileAside(const std::string& path);

// The end of a journal's name: a file that names a group of staged writes still to be put in
// place (see RemoveLeftTemporaries).
constexpr char kWriteJournalSuffix[] = ".journal";

// Removes, under folder and its sub-folders (links are not followed), the temporary files
// that writes killed half-way left: "<name>.tmp", and "<name>.tmp<pid>" of a process that no
// longer runs. A folder holding a journal is left whole, with its sub-folders: its temporary
// files are a staged group of writes. Only for a folder no other process of ours writes into
// now. The number removed.
int RemoveLeftTemporaries(const std::string& folder);

}  // namespace platform
