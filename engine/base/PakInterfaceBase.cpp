/*
 * Routes file calls either to the published archive layer or to the C library. The p_ functions
 * look the layer up anew on each call and do not remember which side opened a PFILE, so the
 * publication must not change while files are open: a record from one side would be handed to the
 * other. Without a layer, only mFP of the record is used.
 */
#include "engine/base/PakInterfaceBase.h"

#include <atomic>
#include <string>

#include "platform/CoreFiles.h"
#include "platform/FileLookup.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace Nimb {

namespace {
// A plain global stands in for the named shared block: one module, one layer.
std::atomic<PakInterfaceBase*> gPakLayer{nullptr};
}  // namespace

std::shared_ptr<const platform::FolderNames> PakInterfaceBase::ListDiskFolder(const std::string& folder) {
  return platform::ListFolder(folder);
}

PakInterfaceBase* GetPakPtr() { return gPakLayer.load(); }

bool PublishPakPtr(PakInterfaceBase* layer) {
  PakInterfaceBase* expected = nullptr;
  // Swaps the pointer in only if it is still null, in one atomic step, so of two layers published
  // at once just one wins and the other gets false.
  return gPakLayer.compare_exchange_strong(expected, layer);
}

void ClearPakPtr() { gPakLayer.store(nullptr); }

FILE* DiskFOpen(const char* name, const char* mode) {
  if (!name || !mode) return nullptr;
  std::string path = platform::ResolvePath(name);
  // The C library opens folders for reading; the file layer never hands one out.
  if (platform::IsFolder(path)) return nullptr;
  // "t" is a Windows text-mode letter; the C library here has no text mode.
  std::string m;
  // Turns "rt" into "r" and leaves the other letters in order.
  for (const char* p = mode; *p; ++p)
    if (*p != 't') m.push_back(*p);
  // Reading takes regular files only: a FIFO under a data file's name would block for good.
  if (m.find_first_of("wa+") == std::string::npos) return platform::OpenRegularStream(path, m.c_str());
  // Reached by modes that write, append or update, such as "w", "ab" or "r+".
  return std::fopen(path.c_str(), m.c_str());
}

bool DiskFileExists(const char* name) { return name && platform::PathExists(name); }

int DiskFGetWC(FILE* file) {
  int lo = std::fgetc(file);
  // The low byte comes first: 41 00 gives 0x0041. A lone last byte counts as the end, and a stored
  // unit FF FF cannot be told from it.
  if (lo == EOF) return 0xFFFF;
  int hi = std::fgetc(file);
  if (hi == EOF) return 0xFFFF;
  return (lo | (hi << 8)) & 0xFFFF;
}

PFILE* p_fopen(const char* name, const char* mode) {
  if (PakInterfaceBase* pak = GetPakPtr()) return pak->FOpen(name, mode);
  FILE* fp = DiskFOpen(name, mode);
  if (!fp) return nullptr;
  // Allocated only once the disk file is open, so a failed open leaves nothing to free. mRecord
  // stays null, and p_fclose deletes the record.
  PFILE* file = new PFILE;
  file->mFP = fp;
  return file;
}

PFILE* p_fopen(const wchar_t* name, const wchar_t* mode) {
  if (PakInterfaceBase* pak = GetPakPtr()) return pak->FOpen(name, mode);
  std::string n = platform::WideToUtf8(name ? name : L"");
  std::string m = platform::WideToUtf8(mode ? mode : L"");
  // The narrow overload does the opening, so the mode and folder rules of DiskFOpen hold for wide
  // names as well.
  return p_fopen(n.c_str(), m.c_str());
}

int p_fclose(PFILE* file) {
  if (PakInterfaceBase* pak = GetPakPtr()) return pak->FClose(file);
  if (!file) return EOF;
  // The result is kept because the record is deleted even when fclose reports an error; the caller
  // must not use it again either way.
  int result = file->mFP ? std::fclose(file->mFP) : 0;
  delete file;
  return result;
}

int p_fseek(PFILE* file, long offset, int origin) {
  if (PakInterfaceBase* pak = GetPakPtr()) return pak->FSeek(file, offset, origin);
  return std::fseek(file->mFP, offset, origin);
}

int p_ftell(PFILE* file) {
  if (PakInterfaceBase* pak = GetPakPtr()) return pak->FTell(file);
  return static_cast<int>(std::ftell(file->mFP));
}

size_t p_fread(void* buffer, int size, int count, PFILE* file) {
  if (PakInterfaceBase* pak = GetPakPtr()) return pak->FRead(buffer, size, count, file);
  // Must come before the casts, which would turn a negative size or count into a huge size_t.
  if (size <= 0 || count <= 0) return 0;
  return std::fread(buffer, static_cast<size_t>(size), static_cast<size_t>(count), file->mFP);
}

int p_fgetc(PFILE* file) {
  if (PakInterfaceBase* pak = GetPakPtr()) return pak->FGetC(file);
  return std::fgetc(file->mFP);
}

int p_ungetc(int c, PFILE* file) {
  if (PakInterfaceBase* pak = GetPakPtr()) return pak->UnGetC(c, file);
  return std::ungetc(c, file->mFP);
}

char* p_fgets(char* buffer, int length, PFILE* file) {
  if (PakInterfaceBase* pak = GetPakPtr()) return pak->FGetS(buffer, length, file);
  return std::fgets(buffer, length, file->mFP);
}

wchar_t* p_fgets(wchar_t* buffer, int length, PFILE* file) {
  if (PakInterfaceBase* pak = GetPakPtr()) return pak->FGetS(buffer, length, file);
  return buffer;
}

int p_fgetwc(PFILE* file) {
  if (PakInterfaceBase* pak = GetPakPtr()) return pak->FGetWC(file);
  return DiskFGetWC(file->mFP);
}

int p_feof(PFILE* file) {
  if (PakInterfaceBase* pak = GetPakPtr()) return pak->FEof(file);
  return std::feof(file->mFP);
}

bool p_fexists(const char* name) {
  // The layer takes a std::string, which must not be built from null, so null becomes an empty
  // name here; DiskFileExists tests for null itself.
  if (PakInterfaceBase* pak = GetPakPtr()) return pak->FileExists(name ? name : "");
  return DiskFileExists(name);
}

}  // namespace Nimb
