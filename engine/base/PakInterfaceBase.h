#pragma once
// The engine's file layer: every data file is opened through the p_* functions below.
// When an archive layer is published they go to it (archives first, then the disk);
// otherwise they go straight to the disk. Disk names accept "\" or "/" and any case.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace platform {
struct FolderNames;
}

namespace Nimb {

struct PakRecord;

// The open-file record handed out by p_fopen and freed by p_fclose.
struct PFILE {
  PakRecord* mRecord = nullptr;  // archive entry, or null for a disk file
  int32_t mPos = 0;              // position within the archive entry
  FILE* mFP = nullptr;           // the open disk file, or null for an archive entry
};

// What the find functions report for one match (in place of the system's find record).
struct PakFindFileData {
  uint32_t dwFileAttributes = 0;  // 0x10 for a folder
  uint64_t ftCreationTime = 0;    // FILETIME values: 100 ns units since 1601
  uint64_t ftLastAccessTime = 0;
  uint64_t ftLastWriteTime = 0;
  uint32_t nFileSizeHigh = 0;
  uint32_t nFileSizeLow = 0;
  char cFileName[260] = {};
};

constexpr uint32_t kFileAttributeDirectory = 0x10;
using PakFindHandle = void*;
inline PakFindHandle InvalidFindHandle() { return reinterpret_cast<PakFindHandle>(~uintptr_t(0)); }

// The abstract archive layer. The process-wide one is published with SetPakPtr.
class PakInterfaceBase {
 public:
  virtual ~PakInterfaceBase() = default;
  virtual PFILE* FOpen(const wchar_t* /*name*/, const wchar_t* /*mode*/) { return nullptr; }
  virtual PFILE* FOpen(const char* name, const char* mode) = 0;
  virtual int FClose(PFILE* file) = 0;
  virtual int FSeek(PFILE* file, long offset, int origin) = 0;
  virtual int FTell(PFILE* file) = 0;
  virtual size_t FRead(void* buffer, int size, int count, PFILE* file) = 0;
  virtual int FGetC(PFILE* file) = 0;
  virtual int FGetWC(PFILE* file) = 0;
  virtual int UnGetC(int c, PFILE* file) = 0;
  virtual wchar_t* FGetS(wchar_t* buffer, int /*length*/, PFILE* /*file*/) { return buffer; }
  virtual char* FGetS(char* buffer, int length, PFILE* file) = 0;
  virtual int FEof(PFILE* file) = 0;
  virtual bool FileExists(const std::string& name) = 0;
  virtual bool IsInPak(const std::string& name) = 0;
  virtual bool IsStemInPak(const std::string& name) = 0;
  virtual PakFindHandle FindFirstFile(const char* pattern, PakFindFileData* data) = 0;
  virtual bool FindNextFile(PakFindHandle handle, PakFindFileData* data) = 0;
  virtual bool FindClose(PakFindHandle handle) = 0;
  // The disk folder's entries, for asking after many names of one folder at once (see
  // FolderIndex); null when there is no such folder.
  virtual std::shared_ptr<const platform::FolderNames> ListDiskFolder(const std::string& folder);
};

// The published archive layer, or null.
PakInterfaceBase* GetPakPtr();
// Publishes a layer when none is published yet (as the layer's constructor does); returns
// whether it became the published one. Passing null clears the publication (tests, shut-down).
bool PublishPakPtr(PakInterfaceBase* layer);
void ClearPakPtr();

// Disk access as the file layer does it: names with "\" or "/", case-insensitive fallback.
FILE* DiskFOpen(const char* name, const char* mode);
bool DiskFileExists(const char* name);
// One little-endian 16-bit unit from a disk file, 0xFFFF at the end.
int DiskFGetWC(FILE* file);

PFILE* p_fopen(const char* name, const char* mode);
PFILE* p_fopen(const wchar_t* name, const wchar_t* mode);
int p_fclose(PFILE* file);
int p_fseek(PFILE* file, long offset, int origin);
int p_ftell(PFILE* file);
size_t p_fread(void* buffer, int size, int count, PFILE* file);
int p_fgetc(PFILE* file);
int p_ungetc(int c, PFILE* file);
char* p_fgets(char* buffer, int length, PFILE* file);
wchar_t* p_fgets(wchar_t* buffer, int length, PFILE* file);
int p_fgetwc(PFILE* file);
int p_feof(PFILE* file);
bool p_fexists(const char* name);
// The older name for p_fexists.
inline bool p_fileexists(const char* name) { return p_fexists(name); }

}  // namespace Nimb
