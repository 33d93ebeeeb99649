#pragma once
// The archive layer: pak archives mapped into memory, their directories merged into one
// map keyed by normalised upper-case names, and the disk behind them for every name no
// archive holds and every open that is not for reading.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/PakInterfaceBase.h"

namespace platform {
class MappedFile;
}

namespace Nimb {

struct PakCollection {
  std::unique_ptr<platform::MappedFile> mFile;
  PakCollection();
  ~PakCollection();
};

struct PakRecord {
  PakCollection* mCollection = nullptr;
  std::string mFileName;  // as stored in the archive
  uint64_t mFileTime = 0;  // FILETIME
  int32_t mStartPos = 0;   // within the mapped file
  int32_t mSize = 0;
};

using PakRecordMap = std::map<std::string, PakRecord>;

class PakInterface : public PakInterfaceBase {
 public:
  // Publishes itself when no layer is published yet; otherwise it stays private.
  PakInterface();
  ~PakInterface() override;
  PakInterface(const PakInterface&) = delete;
  PakInterface& operator=(const PakInterface&) = delete;

  // Maps one archive and merges its directory; false when it cannot be used.
  bool AddPakFile(const std::string& fileName);

  using PakInterfaceBase::FOpen;
  using PakInterfaceBase::FGetS;
  PFILE* FOpen(const char* name, const char* mode) override;
  int FClose(PFILE* file) override;
  int FSeek(PFILE* file, long offset, int origin) override;
  int FTell(PFILE* file) override;
  size_t FRead(void* buffer, int size, int count, PFILE* file) override;
  int FGetC(PFILE* file) override;
  int FGetWC(PFILE* file) override;
  int UnGetC(int c, PFILE* file) override;
  char* FGetS(char* buffer, int length, PFILE* file) override;
  int FEof(PFILE* file) override;
  bool FileExists(const std::string& name) override;
  bool IsInPak(const std::string& name) override;
  bool IsStemInPak(const std::string& name) override;
  PakFindHandle FindFirstFile(const char* pattern, PakFindFileData* data) override;
  bool FindNextFile(PakFindHandle handle, PakFindFileData* data) override;
  bool FindClose(PakFindHandle handle) override;

  // The members that archives added so far hold damaged ("xml.pak: xml\\a.xml"): cut off by
  // the end of the file, or not matching the archive's checksums. None of them is served; a
  // file of the same name on the disk is read in their place.
  const std::vector<std::string>& DamagedMembers() const { return mDamagedMembers; }
  // Whether a name is one of those members.
  bool IsDamagedMember(const std::string& name) const;

  // The merged directory, in key order.
  const PakRecordMap& GetPakRecordMap() const { return mPakRecordMap; }

  // The normalised lookup key of a name: separators become one "\", ".." steps are
  // applied, letters are upper-cased, and a name under the working folder is made
  // relative to it. False when the result would not fit the 255 characters a key holds.
  static bool NormalizeFileName(const std::string& name, std::string* out);

 private:
  const PakRecord* FindRecord(const std::string& name) const;
  bool SearchArchives(struct PakFindData* find, PakFindFileData* data);
  // Drops and reports the members of a newly added archive that are damaged: those cut off
  // (named in cut) and those its checksum member says differ.
  void DropDamagedMembers(PakCollection* collection, const std::string& archive, const std::vector<std::string>& cut);
  void ReportDamagedMember(const std::string& archive, const std::string& member, const char* why);

  std::list<PakCollection> mPakCollectionList;
  PakRecordMap mPakRecordMap;
  std::vector<std::string> mDamagedMembers;
  std::set<std::string> mDamagedKeys;
};

// The process-wide layer, created and published before main runs.
PakInterface* GetProcessPakInterface();

}  // namespace Nimb
