// Loading sound files into slots, and the decoded-sound cache.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/audio/DSoundManager.h"
#include "engine/audio/FModInstance.h"
#include "engine/audio/OggPages.h"
#include "engine/audio/SoundByteReader.h"
#include "engine/base/DataFileReport.h"
#include "engine/base/PakInterfaceBase.h"
#include "platform/AudioOutput.h"
#include "platform/FileLookup.h"
#include "platform/FileTime.h"
#include "platform/FileWrite.h"
#include "platform/Folders.h"

namespace Nimb {

namespace {

std::string FileDir(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string Upper(std::string s) {
  // The cast matters: toupper is undefined for a negative char, which letters beyond ASCII can be.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The time of an archive entry, found through the archive layer's find functions (they
// report each entry's stored time).
bool ArchiveEntryTime(PakInterfaceBase& pak, const std::string& path, uint64_t& fileTime) {
  if (path.empty()) return false;
  size_t slash = path.find_last_of("\\/");
  std::string name = Upper(slash == std::string::npos ? path : path.substr(slash + 1));
  if (name.empty()) return false;
  // The last character gives way to a wildcard, so "sounds\hit.ogg" is searched as
  // "sounds\hit.og*". That may also bring up neighbours such as "hit.ogv", hence the comparison of
  // the whole name, ignoring case, on each result.
  std::string pattern = path.substr(0, path.size() - 1) + "*";
  PakFindFileData data;
  PakFindHandle handle = pak.FindFirstFile(pattern.c_str(), &data);
  if (handle == InvalidFindHandle()) return false;
  bool found = false;
  do {
    if (!(data.dwFileAttributes & kFileAttributeDirectory) && Upper(data.cFileName) == name) {
      fileTime = data.ftLastWriteTime;
      found = true;
      break;
    }
  } while (pak.FindNextFile(handle, &data));
  pak.FindClose(handle);
  return found;
}

uint64_t SourceTime(const std::string& path) {
  uint64_t time = 0;
  DSoundManager::GetSourceFileTime(path, time);
  return time;
}

}  // namespace

bool DSoundManager::GetSourceFileTime(const std::string& path, uint64_t& fileTime) {
  fileTime = 0;
  // The file layer reads an archive's entry before the disk, so that entry's time is the
  // one that tells whether the source changed.
  PakInterfaceBase* pak = GetPakPtr();
  // An archive entry whose time cannot be found falls through to the disk file; ArchiveEntryTime
  // leaves fileTime alone when it fails.
  if (pak && pak->IsInPak(path) && ArchiveEntryTime(*pak, path, fileTime)) return true;
  return platform::FileWriteTime(path, fileTime);
}

std::string DSoundManager::GetCachePath(const std::string& path) const {
  // The length test comes first, as the others read path[0] and path[1].
  if (path.size() <= 2 || path[0] == '\\' || path[0] == '/' || path[1] == ':') return std::string();
  // A path that climbs out of the cache folder would write anywhere: no cache for it.
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string::npos) end = path.size();
    // Only a whole segment of two dots is refused: "sounds\..\hit" gets no cache, while
    // "sounds\..hit" does.
    if (path.compare(start, end - start, "..") == 0 && end - start == 2) return std::string();
    start = end + 1;
  }
  return cacheFolder_ + "\\" + path + ".wav";
}

// Tries the cache, then .wav, .mp3, .ogg and .au, and stops at the first that fills the slot; path
// carries no extension, as each step adds its own. The result of WriteCachedSound is not checked,
// because the slot is already filled and a failed write only means decoding again next time.
bool DSoundManager::RunLoadSequence(unsigned int id, const std::string& path) {
  const std::string cachePath = GetCachePath(path);
  if (!cachePath.empty()) {
    if (LoadWAVSound(id, cachePath)) return true;
    // The folder is made on a cache miss, since WriteCachedSound opens its temporary file beside
    // the final name and needs it there.
    platform::MakeFolders(platform::ToSlashes(FileDir(cachePath)));
  }
  if (LoadWAVSound(id, path + ".wav")) return true;  // never cached
  if (fmod_ && LoadFModSound(id, path + ".mp3")) {
    WriteCachedSound(id, cachePath, path + ".mp3");
    return true;
  }
  bool whole = true;
  if (LoadOGGSound(id, path + ".ogg", &whole)) {
    if (whole) WriteCachedSound(id, cachePath, path + ".ogg");
    return true;
  }
  if (LoadAUSound(id, path + ".au")) {
    WriteCachedSound(id, cachePath, path + ".au");
    return true;
  }
  return false;
}

bool DSoundManager::StoreSound(unsigned int id, PcmSound&& sound) {
  if (id >= kMaxSounds || !output_) return false;
  platform::WaveFormat format;
  format.formatTag = 1;
  format.channels = sound.channels;
  format.samplesPerSec = sound.samplesPerSec;
  format.bitsPerSample = sound.bitsPerSample;
  // Bytes per frame: 16-bit stereo gives 2 * 16 / 8 = 4, and at 44100 Hz 176400 bytes a second,
  // the rate GetSoundDuration divides by.
  format.blockAlign = static_cast<uint16_t>(sound.channels * sound.bitsPerSample / 8);
  format.avgBytesPerSec = format.blockAlign * format.samplesPerSec;
  // Taken before the move below, which gives the samples away.
  const uint32_t size = static_cast<uint32_t>(sound.data.size());
  std::unique_ptr<platform::SoundBuffer> buffer = output_->CreateBuffer(format, std::move(sound.data));
  if (!buffer) return false;
  // The buffer is built first and this lock taken only to put it in place; size and buffer change
  // together, so a reader under the lock sees a matching pair.
  std::lock_guard<std::recursive_mutex> lock(lock_);
  sourceDataSizes_[id] = size;
  sourceBuffers_[id] = std::move(buffer);
  return true;
}

bool DSoundManager::LoadWAVSound(unsigned int id, const std::string& path) {
  PakFileReader in(path);
  PcmSound sound;
  if (!in.IsOpen() || !ReadWavSound(in, &SourceTime, sound)) return false;
  return StoreSound(id, std::move(sound));
}

bool DSoundManager::LoadOGGSound(unsigned int id, const std::string& path, bool* whole) {
  // The whole file is read into memory because its bytes are gone through twice, by the decoder
  // and by the damage check. The inner block ends the file reader's life before decoding starts.
  std::vector<uint8_t> bytes;
  {
    PakFileReader in(path);
    if (!in.IsOpen()) return false;
    bytes.resize(static_cast<size_t>(in.Size()));
    if (in.Read(bytes.data(), bytes.size()) != bytes.size()) return false;
  }
  MemoryByteReader in(bytes.data(), bytes.size());
  PcmSound sound;
  if (!ReadOggSound(in, sound)) return false;
  // The decoder passes over a damaged page or a cut end without a word: said here, once.
  const std::string damage = OggStreamDamage(bytes.data(), bytes.size());
  if (!damage.empty()) ReportDamagedDataFile(path, "the sound effects", damage);
  if (whole) *whole = damage.empty();
  return StoreSound(id, std::move(sound));
}

bool DSoundManager::LoadAUSound(unsigned int id, const std::string& path) {
  PakFileReader in(path);
  PcmSound sound;
  if (!in.IsOpen() || !ReadAuSound(in, sound)) return false;
  return StoreSound(id, std::move(sound));
}

bool DSoundManager::LoadFModSound(unsigned int id, const std::string& path) {
  if (!fmod_ || !fmodLibrary_) return false;
  FMOD_INSTANCE& f = *fmodLibrary_;
  // The library opens the file itself, on the disk.
  GvSample* sample = f.FSOUND_Sample_Load(-1, platform::ResolvePath(path).c_str(), 0, 0);
  if (!sample) return false;
  unsigned mode = f.FSOUND_Sample_GetMode(sample);
  int frequency = 0;
  f.FSOUND_Sample_GetDefaults(sample, &frequency, nullptr, nullptr, nullptr);
  PcmSound sound;
  // Mode bit 0x20 means mono and 0x08 means 8 bits; without them the sample counts as stereo or 16
  // bits.
  sound.channels = (mode & 0x20) ? 1 : 2;
  sound.bitsPerSample = (mode & 0x08) ? 8 : 16;
  sound.samplesPerSec = frequency > 0 ? static_cast<uint32_t>(frequency) : 0;
  // The length counts frames, so one second of 16-bit stereo at 44100 Hz is 176400 bytes. The
  // product is kept in 64 bits and checked against 0x7FFFFFFF, as the length goes to
  // FSOUND_Sample_Lock as an int.
  const uint64_t bytes = static_cast<uint64_t>(f.FSOUND_Sample_GetLength(sample)) * sound.channels * sound.bitsPerSample / 8;
  bool ok = false;
  void* first = nullptr;
  void* second = nullptr;
  unsigned firstLength = 0, secondLength = 0;
  if (bytes <= 0x7FFFFFFF &&
      f.FSOUND_Sample_Lock(sample, 0, static_cast<int>(bytes), &first, &second, &firstLength, &secondLength)) {
    // Filled with silence first, which is 128 in unsigned 8-bit samples and 0 in 16-bit ones, so
    // whatever the copy does not cover stays quiet.
    sound.data.assign(static_cast<size_t>(bytes), sound.bitsPerSample == 8 ? 128 : 0);
    if (first) std::memcpy(sound.data.data(), first, std::min<uint64_t>(firstLength, bytes));
    f.FSOUND_Sample_Unlock(sample, first, second, firstLength, secondLength);
    ok = true;
  }
  // The samples are copied by now, so the library's own can go whether or not the lock worked.
  f.FSOUND_Sample_Free(sample);
  // A sample that could not be read gives no sound rather than a silent one.
  return ok && StoreSound(id, std::move(sound));
}

bool DSoundManager::WriteCachedSound(unsigned int id, const std::string& cachePath, const std::string& sourcePath) {
  if (cachePath.empty() || id >= kMaxSounds) return false;
  // Held through the write, because buffer is a reference into the slot and a release on another
  // thread would leave it dangling.
  std::lock_guard<std::recursive_mutex> lock(lock_);
  if (!sourceBuffers_[id]) return false;
  const platform::SoundBuffer& buffer = *sourceBuffers_[id];
  const platform::WaveFormat& format = buffer.Format();
  const uint32_t size = std::min(sourceDataSizes_[id], buffer.Size());
  uint64_t sourceTime = 0;
  GetSourceFileTime(sourcePath, sourceTime);

  // Written beside its final name and moved over it, so a broken write leaves no half file.
  const std::string diskPath = platform::ToSlashes(cachePath);
  std::string temporary;
  std::FILE* file = platform::OpenTempForWrite(diskPath, &temporary);
  if (!file) return false;
  const bool ok = WriteCacheFile(file, format.channels, format.samplesPerSec, format.bitsPerSample,
                                 buffer.Samples().data(), size, sourcePath, sourceTime);
  return platform::FinishTempWrite(file, temporary, diskPath, ok);
}

}  // namespace Nimb
