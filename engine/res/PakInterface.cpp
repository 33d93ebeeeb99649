#include "engine/res/PakInterface.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <set>
#include <vector>

#include "engine/base/LittleEndian.h"
#include "engine/res/PakChecksums.h"
#include "engine/res/PakFormat.h"
#include "platform/CoreFiles.h"
#include "platform/FileLookup.h"
#include "platform/DiskFind.h"
#include "platform/MappedFile.h"

namespace Nimb {

PakCollection::PakCollection() : mFile(std::make_unique<platform::MappedFile>()) {}
PakCollection::~PakCollection() = default;

// The state of one find: archive matches first, in key order, then the disk's.
struct PakFindData {
  std::string mPattern;
  std::string mLastKey;
  bool mHasLastKey = false;
  std::set<std::string> mReportedFolders;
  bool mOnDisk = false;
  std::vector<platform::DiskFindEntry> mDiskEntries;
  size_t mDiskIndex = 0;
};

namespace {

constexpr size_t kMaxKeyLength = 255;

std::string ToUpper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

// The text from the last '.' of the file-name part on, or npos when there is none.
size_t ExtensionStart(const std::string& name) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return dot;
  size_t sep = name.find_last_of("/\\");
  if (sep != std::string::npos && sep > dot) return std::string::npos;
  return dot;
}

std::string WithoutExtension(const std::string& name) {
  size_t dot = ExtensionStart(name);
  return dot == std::string::npos ? name : name.substr(0, dot);
}

bool IsReadMode(const char* mode) {
  std::string m = ToUpper(mode ? mode : "");
  return m == "R" || m == "RB" || m == "RT";
}

const uint8_t* EntryData(const PakRecord* record) {
  return record->mCollection->mFile->Data() + record->mStartPos;
}

void FillFromDisk(const platform::DiskFindEntry& e, PakFindFileData* data) {
  data->dwFileAttributes = e.folder ? kFileAttributeDirectory : 0;
  data->ftCreationTime = e.creationTime;
  data->ftLastAccessTime = e.accessTime;
  data->ftLastWriteTime = e.writeTime;
  data->nFileSizeHigh = static_cast<uint32_t>(e.size >> 32);
  data->nFileSizeLow = static_cast<uint32_t>(e.size);
  std::strncpy(data->cFileName, e.name.c_str(), sizeof data->cFileName - 1);
  data->cFileName[sizeof data->cFileName - 1] = 0;
}

// One member as the directory gives it; its data starts offset bytes after the directory.
struct PakEntry {
  std::string name;
  uint64_t time;
  int64_t offset;
  uint32_t size;
};

// Reads the archive's header and directory from its own entry. False when the header is not
// ours or the directory holds more members than an archive of ours can.
bool ReadPakDirectory(PakInterface& pak, PFILE* fp, const std::string& fileName, std::vector<PakEntry>& entries,
                      bool& cutShort) {
  cutShort = false;
  uint8_t head[8];
  uint32_t signature = 0, version = 0;
  ByteReader headReader(head, pak.FRead(head, 1, sizeof head, fp));
  if (!headReader.U32(signature) || signature != kPakSignature || !headReader.U32(version) ||
      version != kPakVersion) {
    std::fprintf(stderr, "[pak] error: %s is damaged: it does not begin as a pak archive; not used\n", fileName.c_str());
    return false;
  }
  int64_t runningOffset = 0;
  for (;;) {
    uint8_t flags = 0;
    if (pak.FRead(&flags, 1, 1, fp) != 1) {
      cutShort = true;
      break;
    }
    if (flags & kPakEndOfDirectory) break;
    // A record cut short by the end of the file ends the directory without an entry.
    cutShort = true;
    uint8_t nameLength = 0;
    if (pak.FRead(&nameLength, 1, 1, fp) != 1) break;
    std::string name(nameLength, '\0');
    if (nameLength && pak.FRead(&name[0], 1, nameLength, fp) != nameLength) break;
    uint8_t sizeAndTime[12];
    uint32_t size = 0;
    uint64_t time = 0;
    ByteReader tail(sizeAndTime, pak.FRead(sizeAndTime, 1, sizeof sizeAndTime, fp));
    if (!tail.U32(size) || !tail.U64(time)) break;
    cutShort = false;
    if (entries.size() >= static_cast<size_t>(kPakMaxEntries)) {
      // Each member costs the directory far more memory than its record costs the file; a
      // count like this is no archive of ours and would take hundreds of megabytes.
      std::fprintf(stderr, "[pak] error: %s: the directory holds more than %d members; archive refused\n",
                   fileName.c_str(), kPakMaxEntries);
      return false;
    }
    entries.push_back({std::move(name), time, runningOffset, size});
    runningOffset += size;
  }
  return true;
}

}  // namespace

PakInterface::PakInterface() { PublishPakPtr(this); }

PakInterface::~PakInterface() {
  // Nothing may reach a layer that is gone through the published pointer.
  if (GetPakPtr() == this) ClearPakPtr();
}

bool PakInterface::NormalizeFileName(const std::string& name, std::string* out) {
  std::string rest = name;
  if (!rest.empty() && rest[0] == '/') {
    // A name under the working folder is looked up relative to it.
    std::error_code ec;
    std::string cwd = std::filesystem::current_path(ec).string();
    if (!ec) {
      cwd += '/';
      bool under = rest.size() >= cwd.size();
      for (size_t i = 0; under && i < cwd.size(); ++i) {
        char a = rest[i], b = cwd[i];
        under = (IsPathSeparator(a) && IsPathSeparator(b)) ||
                std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
      }
      if (under) rest.erase(0, cwd.size());
    }
  }

  std::string result;
  result.reserve(rest.size());
  bool afterSeparator = false;
  for (size_t i = 0; i < rest.size(); ++i) {
    char c = rest[i];
    if (IsPathSeparator(c)) {
      if (!afterSeparator) result.push_back('\\');
      afterSeparator = true;
    } else if (c == '.' && afterSeparator && i + 1 < rest.size() && rest[i + 1] == '.') {
      // ".." drops the component before it: back over the separator just written, then
      // to just after the separator before that (or to the start).
      if (!result.empty()) result.pop_back();
      size_t previous = result.rfind('\\');
      result.resize(previous == std::string::npos ? 0 : previous + 1);
      ++i;
    } else {
      result.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
      afterSeparator = false;
    }
  }
  if (result.size() > kMaxKeyLength) return false;
  *out = std::move(result);
  return true;
}

const PakRecord* PakInterface::FindRecord(const std::string& name) const {
  std::string key;
  if (!NormalizeFileName(name, &key)) return nullptr;
  auto it = mPakRecordMap.find(key);
  return it == mPakRecordMap.end() ? nullptr : &it->second;
}

bool PakInterface::AddPakFile(const std::string& fileName) {
  auto file = std::make_unique<platform::MappedFile>();
  if (!file->Open(fileName)) return false;
  // Positions are signed 32-bit; a larger archive cannot be addressed.
  if (file->Size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;
  const int64_t fileSize = static_cast<int64_t>(file->Size());

  mPakCollectionList.emplace_back();
  PakCollection* collection = &mPakCollectionList.back();
  collection->mFile = std::move(file);

  std::string baseName = fileName;
  size_t slash = baseName.rfind('/');
  if (slash != std::string::npos) baseName.erase(0, slash + 1);
  size_t backslash = baseName.rfind('\\');
  if (backslash != std::string::npos) baseName.erase(0, backslash + 1);

  // The archive's own entry spans the whole file, so that its directory is read through
  // the same unscrambling reads as any member. It is never shifted: it stays inside the file.
  PakRecord& own = mPakRecordMap[ToUpper(baseName)];
  own.mCollection = collection;
  own.mFileName = baseName;
  own.mFileTime = 0;
  own.mStartPos = 0;
  own.mSize = static_cast<int32_t>(fileSize);

  PFILE* fp = FOpen(baseName.c_str(), "rb");
  if (!fp) return false;
  std::vector<PakEntry> entries;
  bool cutShort = false;
  const bool read = ReadPakDirectory(*this, fp, fileName, entries, cutShort);
  const int64_t directoryEnd = FTell(fp);
  FClose(fp);
  if (!read) return false;
  if (cutShort) {
    // The members listed before the cut are served (their checksums went with the cut).
    std::fprintf(stderr, "[pak] error: %s is damaged: its directory is cut short after %zu members\n",
                 fileName.c_str(), entries.size());
    mDamagedMembers.push_back(baseName + ": (directory)");
  }

  std::vector<std::string> cut;
  for (PakEntry& e : entries) {
    // A member whose data would run past the end of the archive is not served at all.
    int64_t start = directoryEnd + e.offset;
    if (start + static_cast<int64_t>(e.size) > fileSize) {
      cut.push_back(std::move(e.name));
      continue;
    }
    PakRecord& record = mPakRecordMap[ToUpper(e.name)];
    record.mCollection = collection;
    record.mFileName = std::move(e.name);
    record.mFileTime = e.time;
    record.mStartPos = static_cast<int32_t>(start);
    record.mSize = static_cast<int32_t>(e.size);
  }
  DropDamagedMembers(collection, baseName, cut);
  return true;
}

void PakInterface::ReportDamagedMember(const std::string& archive, const std::string& member, const char* why) {
  std::string onDisk = member;
  for (char& c : onDisk)
    if (c == '\\') c = '/';
  const bool replaced = platform::FileExists(platform::ResolvePath(onDisk));
  std::fprintf(stderr, "[pak] error: %s is damaged: its member %s %s; %s\n", archive.c_str(), member.c_str(), why,
               replaced ? "the file on the disk is read in its place" : "it is not used");
  mDamagedMembers.push_back(archive + ": " + member);
  std::string key;
  if (NormalizeFileName(member, &key)) mDamagedKeys.insert(key);
}

bool PakInterface::IsDamagedMember(const std::string& name) const {
  std::string key;
  return NormalizeFileName(name, &key) && mDamagedKeys.count(key) != 0;
}

void PakInterface::DropDamagedMembers(PakCollection* collection, const std::string& archive,
                                      const std::vector<std::string>& cut) {
  for (const std::string& name : cut) ReportDamagedMember(archive, name, "is cut off by the end of the file");
  auto own = mPakRecordMap.find(ToUpper(kPakChecksumMember));
  // An archive without checksums (not packed by our packer) is served as it is.
  if (own == mPakRecordMap.end() || own->second.mCollection != collection) return;
  auto bytesOf = [](const PakRecord& record) {
    std::string bytes(reinterpret_cast<const char*>(EntryData(&record)), static_cast<size_t>(record.mSize));
    for (char& c : bytes) c = static_cast<char>(c ^ kPakScramble);
    return bytes;
  };
  const std::vector<PakChecksum> sums = ParsePakChecksums(bytesOf(own->second));
  const std::set<std::string> cutNames(cut.begin(), cut.end());
  // A member the checksums do not name has a damaged name: nothing vouches for its bytes.
  std::set<std::string> listed = {own->first};
  for (const PakChecksum& sum : sums) listed.insert(ToUpper(sum.name));
  for (auto it = mPakRecordMap.begin(); it != mPakRecordMap.end();) {
    const bool ownEntry = it->second.mStartPos == 0 && it->second.mFileTime == 0 && it->first == ToUpper(archive);
    if (it->second.mCollection != collection || ownEntry || listed.count(it->first) != 0) {
      ++it;
      continue;
    }
    ReportDamagedMember(archive, it->second.mFileName, "is not among its checksums");
    it = mPakRecordMap.erase(it);
  }
  for (const PakChecksum& sum : sums) {
    auto it = mPakRecordMap.find(ToUpper(sum.name));
    if (it == mPakRecordMap.end() || it->second.mCollection != collection) {
      // Listed but not in the directory: the directory itself was damaged.
      if (cutNames.count(sum.name) == 0) ReportDamagedMember(archive, sum.name, "is missing from its directory");
      continue;
    }
    const std::string bytes = bytesOf(it->second);
    if (bytes.size() == sum.size && Crc32(bytes.data(), bytes.size()) == sum.crc) continue;
    ReportDamagedMember(archive, it->second.mFileName, "does not match its checksum");
    mPakRecordMap.erase(it);
  }
}

PFILE* PakInterface::FOpen(const char* name, const char* mode) {
  if (!name || !mode) return nullptr;
  if (IsReadMode(mode)) {
    if (const PakRecord* record = FindRecord(name)) {
      PFILE* file = new PFILE;
      file->mRecord = const_cast<PakRecord*>(record);
      return file;
    }
  }
  FILE* fp = DiskFOpen(name, mode);
  if (!fp) return nullptr;
  PFILE* file = new PFILE;
  file->mFP = fp;
  return file;
}

int PakInterface::FClose(PFILE* file) {
  if (!file) return EOF;
  if (file->mFP) std::fclose(file->mFP);
  delete file;
  return 0;
}

int PakInterface::FSeek(PFILE* file, long offset, int origin) {
  if (!file) return -1;
  if (!file->mRecord) return std::fseek(file->mFP, offset, origin);
  int64_t pos = file->mPos;
  const int64_t size = file->mRecord->mSize;
  switch (origin) {
    case SEEK_SET: pos = offset; break;
    case SEEK_CUR: pos += offset; break;
    case SEEK_END: pos = size + offset; break;
    default: break;
  }
  file->mPos = static_cast<int32_t>(std::clamp<int64_t>(pos, 0, size));
  return 0;
}

int PakInterface::FTell(PFILE* file) {
  if (!file) return -1;
  if (!file->mRecord) return static_cast<int>(std::ftell(file->mFP));
  return file->mPos;
}

size_t PakInterface::FRead(void* buffer, int size, int count, PFILE* file) {
  if (!file || size <= 0 || count <= 0) return 0;
  if (!file->mRecord) return std::fread(buffer, static_cast<size_t>(size), static_cast<size_t>(count), file->mFP);
  int64_t wanted = static_cast<int64_t>(size) * count;
  int64_t left = file->mRecord->mSize - file->mPos;
  int64_t bytes = std::min(wanted, left);
  const uint8_t* src = EntryData(file->mRecord) + file->mPos;
  uint8_t* dst = static_cast<uint8_t*>(buffer);
  for (int64_t i = 0; i < bytes; ++i) dst[i] = src[i] ^ kPakScramble;
  file->mPos += static_cast<int32_t>(bytes);
  return static_cast<size_t>(bytes / size);
}

int PakInterface::FGetC(PFILE* file) {
  if (!file) return EOF;
  if (!file->mRecord) return std::fgetc(file->mFP);
  const uint8_t* data = EntryData(file->mRecord);
  while (file->mPos < file->mRecord->mSize) {
    int c = data[file->mPos++] ^ kPakScramble;
    if (c != '\r') return c;
  }
  return EOF;
}

int PakInterface::FGetWC(PFILE* file) {
  if (!file) return 0xFFFF;
  if (!file->mRecord) return DiskFGetWC(file->mFP);
  const uint8_t* data = EntryData(file->mRecord);
  while (file->mRecord->mSize - file->mPos >= 2) {
    int lo = data[file->mPos] ^ kPakScramble;
    int hi = data[file->mPos + 1] ^ kPakScramble;
    file->mPos += 2;
    int unit = lo | (hi << 8);
    if (unit != '\r') return unit;
  }
  return 0xFFFF;
}

int PakInterface::UnGetC(int c, PFILE* file) {
  if (!file) return EOF;
  if (!file->mRecord) return std::ungetc(c, file->mFP);
  if (file->mPos > 0) --file->mPos;
  return c;
}

char* PakInterface::FGetS(char* buffer, int length, PFILE* file) {
  if (!file || !buffer || length <= 0) return nullptr;
  if (!file->mRecord) return std::fgets(buffer, length, file->mFP);
  int stored = 0;
  while (stored < length - 1) {
    int c = FGetC(file);
    if (c == EOF) break;
    buffer[stored++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  if (stored == 0 && FEof(file)) return nullptr;
  buffer[stored] = 0;
  return buffer;
}

int PakInterface::FEof(PFILE* file) {
  if (!file) return 1;
  if (!file->mRecord) return std::feof(file->mFP);
  return file->mPos >= file->mRecord->mSize ? 1 : 0;
}

bool PakInterface::FileExists(const std::string& name) {
  return IsInPak(name) || DiskFileExists(name.c_str());
}

bool PakInterface::IsInPak(const std::string& name) { return FindRecord(name) != nullptr; }

bool PakInterface::IsStemInPak(const std::string& name) {
  std::string stem;
  if (!NormalizeFileName(WithoutExtension(name), &stem)) return false;
  // Only the first key at or after the stem is looked at: a key that sorts between the
  // stem and the stem with an extension hides the match.
  auto it = mPakRecordMap.lower_bound(stem);
  return it != mPakRecordMap.end() && WithoutExtension(it->first) == stem;
}

bool PakInterface::SearchArchives(PakFindData* find, PakFindFileData* data) {
  const std::string& pattern = find->mPattern;
  size_t star = pattern.find('*');
  if (star == std::string::npos) return false;
  const std::string prefix = pattern.substr(0, star);
  const std::string suffix = pattern.substr(star + 1);
  size_t nameStart = prefix.rfind('\\');
  const std::string literal = nameStart == std::string::npos ? prefix : prefix.substr(nameStart + 1);

  auto it = find->mHasLastKey ? mPakRecordMap.upper_bound(find->mLastKey)
                              : mPakRecordMap.lower_bound(prefix);
  for (; it != mPakRecordMap.end(); ++it) {
    const std::string& key = it->first;
    if (key.compare(0, prefix.size(), prefix) != 0) {
      if (key > prefix) break;  // sorted: no later key begins with the prefix
      continue;
    }
    std::string rest = key.substr(prefix.size());
    bool folder = false;
    size_t sep = rest.find('\\');
    if (sep != std::string::npos) {
      rest.resize(sep);
      if (!find->mReportedFolders.insert(rest).second) continue;
      folder = true;
    }
    if (rest.empty()) continue;
    // The text after the '*' must end the name (a real suffix, so "*.XML" leaves out
    // "A.XML.BAK").
    bool matches = suffix.empty() || suffix == ".*" ||
                   (rest.size() >= suffix.size() &&
                    rest.compare(rest.size() - suffix.size(), suffix.size(), suffix) == 0);
    if (!matches) continue;

    const PakRecord& record = it->second;
    data->dwFileAttributes = folder ? kFileAttributeDirectory : 0;
    std::string reported = literal + rest;
    std::strncpy(data->cFileName, reported.c_str(), sizeof data->cFileName - 1);
    data->cFileName[sizeof data->cFileName - 1] = 0;
    data->nFileSizeLow = static_cast<uint32_t>(record.mSize);
    data->ftCreationTime = data->ftLastAccessTime = data->ftLastWriteTime = record.mFileTime;
    find->mLastKey = key;
    find->mHasLastKey = true;
    return true;
  }
  return false;
}

PakFindHandle PakInterface::FindFirstFile(const char* pattern, PakFindFileData* data) {
  if (!pattern || !data) return InvalidFindHandle();
  auto find = std::make_unique<PakFindData>();
  if (!NormalizeFileName(pattern, &find->mPattern)) return InvalidFindHandle();
  if (!SearchArchives(find.get(), data)) {
    find->mOnDisk = true;
    find->mDiskEntries = platform::FindOnDisk(find->mPattern);
    if (find->mDiskEntries.empty()) return InvalidFindHandle();
    FillFromDisk(find->mDiskEntries[0], data);
    find->mDiskIndex = 1;
  }
  return find.release();
}

bool PakInterface::FindNextFile(PakFindHandle handle, PakFindFileData* data) {
  if (!handle || handle == InvalidFindHandle() || !data) return false;
  PakFindData* find = static_cast<PakFindData*>(handle);
  if (!find->mOnDisk) {
    if (SearchArchives(find, data)) return true;
    find->mOnDisk = true;
    find->mDiskEntries = platform::FindOnDisk(find->mPattern);
    find->mDiskIndex = 0;
  }
  if (find->mDiskIndex >= find->mDiskEntries.size()) return false;
  FillFromDisk(find->mDiskEntries[find->mDiskIndex++], data);
  return true;
}

bool PakInterface::FindClose(PakFindHandle handle) {
  if (!handle || handle == InvalidFindHandle()) return false;
  delete static_cast<PakFindData*>(handle);
  return true;
}

namespace {
// Created by a static initialiser so that every file opened, even before main, sees it.
PakInterface* const gProcessPakInterface = new PakInterface();
}  // namespace

PakInterface* GetProcessPakInterface() { return gProcessPakInterface; }

}  // namespace Nimb
