/*
 * Plays songs through the sample music library. A song id stands for either a module, driven by
 * the FMUSIC calls, or a decoded sample, driven by the FSOUND calls on the channel numbered like
 * the id. Loading fills the song table, and the calls that act on one song look it up there. The
 * level sent to the library is the music volume times the song's own volume times a scale for its
 * kind. Fades only set a step, so Update must be called regularly to carry them out.
 */
#include "engine/audio/FModMusicInterface.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/audio/SongFades.h"
#include "engine/audio/SoundFileFormats.h"
#include "engine/base/LittleEndian.h"
#include "platform/FileLookup.h"
#include "platform/FileWrite.h"
#include "platform/Folders.h"

namespace Nimb {

namespace {

// A plain WAV file, written beside its name and moved over it.
void WritePlainWav(const std::string& path, int channels, int frequency, int bits, const void* data, uint32_t bytes) {
  std::vector<uint8_t> head;
  ByteWriter<std::vector<uint8_t>> put(head);
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36, so 1000 bytes of samples give 1036 in a file of 1044.
  put.Tag("RIFF").U32(bytes + 36).Tag("WAVE");
  AppendWavFormat(head, static_cast<uint16_t>(channels), static_cast<uint32_t>(frequency), static_cast<uint16_t>(bits));
  put.Tag("data").U32(bytes);
  std::string temporary;
  std::FILE* file = platform::OpenTempForWrite(path, &temporary);
  if (!file) return;
  const bool ok = std::fwrite(head.data(), 1, head.size(), file) == head.size() &&
                  std::fwrite(data, 1, bytes, file) == bytes;
  platform::FinishTempWrite(file, temporary, path, ok);
}

// 64-bit FNV-1a; the multiplication is meant to wrap. Cache file names are built from the result,
// so a different hash would stop existing cache files from being found.
uint64_t Fnv1a(const std::string& text) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Bytes in one frame: 1 for 8-bit mono, 4 for 16-bit stereo.
int FrameBytes(unsigned mode) { return ((mode & 0x20) ? 1 : 2) * ((mode & 0x08) ? 1 : 2); }

}  // namespace

// The methods call through fmod without testing it, so the caller must pass a library that was
// really acquired.
FModMusicInterface::FModMusicInterface(std::shared_ptr<FMOD_INSTANCE> fmod, AudioWindow /*window*/, AudioHost& host)
    : fmod_(std::move(fmod)), host_(host) {}

// The songs are not freed one by one: the library goes with its last reference.
FModMusicInterface::~FModMusicInterface() = default;

FModSongInfo* FModMusicInterface::Find(int songId) {
  auto it = songs_.find(songId);
  return it == songs_.end() ? nullptr : &it->second;
}

const FModSongInfo* FModMusicInterface::GetSong(int songId) const {
  auto it = songs_.find(songId);
  return it == songs_.end() ? nullptr : &it->second;
}

int FModMusicInterface::AppliedVolume(const FModSongInfo& info) const {
  int scale = info.module ? moduleVolumeScale_ : sampleVolumeScale_;
  // Truncated, not rounded: 0.5 * 0.5 with a scale of 255 is 63.75 and goes out as 63.
  return static_cast<int>(musicVolume_ * info.volume * scale);
}

void FModMusicInterface::ApplyVolume(int songId, const FModSongInfo& info) {
  if (info.module) {
    fmod_->FMUSIC_SetMasterVolume(info.module, AppliedVolume(info));
  } else {
    fmod_->FSOUND_SetVolume(songId, AppliedVolume(info));
  }
}

bool FModMusicInterface::LoadMusic(int songId, const std::string& path) {
  // The library opens the file itself, on the disk.
  GvModule* module = fmod_->FMUSIC_LoadSong(platform::ResolvePath(path).c_str());
  if (!module) return false;
  if (!songs_.count(songId)) songs_[songId].module = module;
  return true;
}

void FModMusicInterface::PlayMusic(int songId, int offset, bool noLoop) {
  FModSongInfo* info = Find(songId);
  if (!info) return;
  // StopMusic leaves the volume at 0 and a fade may still have a step pending, so both are reset
  // before the level is sent.
  info->volume = info->maxVolume;
  info->volumeStep = 0.0;
  if (info->module) {
    fmod_->FMUSIC_SetMasterVolume(info->module, AppliedVolume(*info));
    fmod_->FMUSIC_SetLooping(info->module, noLoop ? 1 : 2);
    fmod_->FMUSIC_PlaySong(info->module);
    fmod_->FMUSIC_SetOrder(info->module, offset);
  } else {
    // A sample song keeps the loop choice made at load time; offset and noLoop count for modules
    // only. Loop mode and volume are set on the channel, so they follow FSOUND_PlaySound.
    fmod_->FSOUND_PlaySound(songId, info->sample);
    fmod_->FSOUND_SetLoopMode(songId, info->loop ? 2 : 1);
    fmod_->FSOUND_SetVolume(songId, AppliedVolume(*info));
  }
}

void FModMusicInterface::StopMusic(int songId) {
  FModSongInfo* info = Find(songId);
  if (!info) return;
  // A later FadeIn climbs from this 0, since it sets no starting volume itself.
  info->volume = 0.0;
  if (info->module) {
    fmod_->FMUSIC_StopSong(info->module);
  } else {
    fmod_->FSOUND_StopSound(songId);
  }
}

void FModMusicInterface::PauseMusic(int songId) {
  FModSongInfo* info = Find(songId);
  if (!info) return;
  if (info->module) {
    fmod_->FMUSIC_SetPaused(info->module, 1);
  } else {
    fmod_->FSOUND_SetPaused(songId, 1);
  }
}

void FModMusicInterface::ResumeMusic(int songId) {
  FModSongInfo* info = Find(songId);
  if (!info) return;
  if (info->module) {
    fmod_->FMUSIC_SetPaused(info->module, 0);
  } else {
    fmod_->FSOUND_SetPaused(songId, 0);
  }
}

void FModMusicInterface::StopAllMusic() {
  for (auto& song : songs_) StopMusic(song.first);
}

void FModMusicInterface::FadeIn(int songId, int offset, double speed, bool noLoop) {
  FModSongInfo* info = Find(songId);
  if (!info) return;
  // Only the step changes, so the fade goes on from the present volume: a song faded down to 0.3
  // turns round at 0.3. One that is still playing is not restarted, and an offset of -1 also
  // leaves a module at its place.
  info->volumeStep = speed;
  if (info->module) {
    fmod_->FMUSIC_SetMasterVolume(info->module, AppliedVolume(*info));
    fmod_->FMUSIC_SetLooping(info->module, noLoop ? 1 : 2);
    if (!fmod_->FMUSIC_IsPlaying(info->module)) fmod_->FMUSIC_PlaySong(info->module);
    if (offset != -1) fmod_->FMUSIC_SetOrder(info->module, offset);
  } else {
    if (!fmod_->FSOUND_IsPlaying(songId)) {
      fmod_->FSOUND_PlaySound(songId, info->sample);
      fmod_->FSOUND_SetLoopMode(songId, info->loop ? 2 : 1);
    }
    fmod_->FSOUND_SetVolume(songId, AppliedVolume(*info));
  }
}

void FModMusicInterface::FadeOut(int songId, bool stopSong, double speed) { StartFadeOut(Find(songId), stopSong, speed); }

void FModMusicInterface::FadeOutAll(bool stopSong, double speed) { StartFadeOutAll(songs_, stopSong, speed); }

void FModMusicInterface::SetSongVolume(int songId, double volume) {
  FModSongInfo* info = Find(songId);
  if (!info) return;
  info->volume = volume;
  ApplyVolume(songId, *info);
}

bool FModMusicInterface::IsPlaying(int songId) {
  FModSongInfo* info = Find(songId);
  return info && fmod_->FMUSIC_IsPlaying(info->module) != 0;
}

void FModMusicInterface::SetVolume(double volume) {
  musicVolume_ = volume;
  for (auto& song : songs_) ApplyVolume(song.first, song.second);
}

void FModMusicInterface::Update() {
  for (auto& song : songs_) {
    FModSongInfo& info = song.second;
    if (info.volumeStep == 0.0) continue;
    // No elapsed time is passed, so how often Update is called sets the pace of a fade. True means
    // the song is to stop; the new level is sent in either case.
    if (StepFade(info)) {
      if (info.module) {
        fmod_->FMUSIC_StopSong(info.module);
      } else {
        fmod_->FSOUND_StopSound(song.first);
      }
    }
    ApplyVolume(song.first, info);
  }
}

std::string FModMusicInterface::GetCachePath(const std::string& path) const {
  std::string slashed = platform::ToSlashes(path);
  size_t slash = slashed.rfind('/');
  std::string name = slash == std::string::npos ? slashed : slashed.substr(slash + 1);
  std::error_code error;
  // The key is made from the absolute, normalised path, so songs of the same name in different
  // folders get separate files, while "music/../music/a" and "music/a" share one. If the absolute
  // path cannot be had, the path as given is hashed.
  std::filesystem::path full = std::filesystem::absolute(slashed, error).lexically_normal();
  char key[17];
  std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(Fnv1a(error ? slashed : full.string())));
  return host_.GetAppDataFolder() + "cached\\" + name + "-" + key + ".wav";
}

// The caller owns the sample returned. A cached WAV is returned at once; otherwise the .ogg is
// loaded and its samples are written out for the next run. Trouble with that write, or a sample
// beyond the int range, costs only the cache file: the sample is returned all the same.
GvSample* FModMusicInterface::LoadCachedSample(const std::string& path) {
  const std::string cachePath = platform::ToSlashes(GetCachePath(path));
  size_t slash = cachePath.rfind('/');
  if (slash != std::string::npos) platform::MakeFolders(cachePath.substr(0, slash));
  if (GvSample* cached = fmod_->FSOUND_Sample_Load(-1, cachePath.c_str(), 0, 0)) return cached;
  GvSample* sample = fmod_->FSOUND_Sample_Load(-1, platform::ResolvePath(path + ".ogg").c_str(), 0, 0);
  if (!sample) return nullptr;
  const unsigned mode = fmod_->FSOUND_Sample_GetMode(sample);
  int frequency = 0;
  fmod_->FSOUND_Sample_GetDefaults(sample, &frequency, nullptr, nullptr, nullptr);
  const int channels = (mode & 0x20) ? 1 : 2;
  const int bits = (mode & 0x08) ? 8 : 16;
  const uint64_t bytes = static_cast<uint64_t>(fmod_->FSOUND_Sample_GetLength(sample)) * FrameBytes(mode);
  void* first = nullptr;
  void* second = nullptr;
  unsigned firstLength = 0, secondLength = 0;
  if (bytes <= 0x7FFFFFFF &&
      fmod_->FSOUND_Sample_Lock(sample, 0, static_cast<int>(bytes), &first, &second, &firstLength, &secondLength)) {
    if (first) WritePlainWav(cachePath, channels, frequency, bits, first, std::min<unsigned>(firstLength, static_cast<unsigned>(bytes)));
    fmod_->FSOUND_Sample_Unlock(sample, first, second, firstLength, secondLength);
  }
  return sample;
}

// Takes over the sample: it goes into the song table or is freed here, so a caller must not use it
// afterwards. A duplicate id still counts as success.
bool FModMusicInterface::StoreSampleSong(int songId, GvSample* sample, bool loop) {
  if (songs_.count(songId)) {
    fmod_->FSOUND_Sample_Free(sample);  // the id keeps its first song
    return true;
  }
  FModSongInfo& info = songs_[songId];
  info.sample = sample;
  info.loop = loop;
  return true;
}

bool FModMusicInterface::LoadSampleSong(int songId, const std::string& path, bool loop) {
  GvSample* sample = LoadCachedSample(path);
  if (!sample) return false;
  return StoreSampleSong(songId, sample, loop);
}

bool FModMusicInterface::LoadJoinedSampleSong(int songId, const std::string& firstPath, const std::string& secondPath,
                                              bool loop) {
  GvSample* one = LoadCachedSample(firstPath);
  GvSample* two = one ? LoadCachedSample(secondPath) : nullptr;
  // Frees whichever parts were loaded, so the early returns below leave neither behind.
  auto fail = [&] {
    if (one) fmod_->FSOUND_Sample_Free(one);
    if (two) fmod_->FSOUND_Sample_Free(two);
    return false;
  };
  if (!one || !two) return fail();
  int frequencyOne = 0, frequencyTwo = 0;
  fmod_->FSOUND_Sample_GetDefaults(one, &frequencyOne, nullptr, nullptr, nullptr);
  fmod_->FSOUND_Sample_GetDefaults(two, &frequencyTwo, nullptr, nullptr, nullptr);
  const unsigned modeOne = fmod_->FSOUND_Sample_GetMode(one);
  const unsigned modeTwo = fmod_->FSOUND_Sample_GetMode(two);
  // The parts are copied byte for byte with no conversion, so rate and mode have to match.
  if (frequencyOne != frequencyTwo || modeOne != modeTwo) return fail();
  const uint64_t lengthOne = fmod_->FSOUND_Sample_GetLength(one);
  const uint64_t lengthTwo = fmod_->FSOUND_Sample_GetLength(two);
  const uint64_t frameBytes = static_cast<uint64_t>(FrameBytes(modeOne));
  // The sum is made in 64 bits; past this test the lengths and byte counts fit the int parameters
  // used below.
  if ((lengthOne + lengthTwo) * frameBytes > 0x7FFFFFFF) return fail();

  GvSample* joined = fmod_->FSOUND_Sample_Alloc(-1, static_cast<int>(lengthOne + lengthTwo), modeOne | 2,
                                                frequencyOne, 255, 128, 0);
  if (!joined) return fail();
  // With 16-bit stereo parts of 22050 and 44100 frames these are 88200 and 176400, so the second
  // part begins at byte 88200 of the joined sample.
  const int bytesOne = static_cast<int>(lengthOne * frameBytes);
  const int bytesTwo = static_cast<int>(lengthTwo * frameBytes);
  void* target = nullptr;
  void* targetSecond = nullptr;
  unsigned targetLength = 0, targetSecondLength = 0;
  if (fmod_->FSOUND_Sample_Lock(joined, 0, bytesOne + bytesTwo, &target, &targetSecond, &targetLength,
                                &targetSecondLength)) {
    auto copyFrom = [&](GvSample* part, int bytes, unsigned at) {
      void* p1 = nullptr;
      void* p2 = nullptr;
      unsigned l1 = 0, l2 = 0;
      if (!fmod_->FSOUND_Sample_Lock(part, 0, bytes, &p1, &p2, &l1, &l2)) return;
      // Without the second test, targetLength - at could wrap to a huge unsigned count when the
      // lock gave less than was asked for.
      if (p1 && at < targetLength)
        std::memcpy(static_cast<uint8_t*>(target) + at, p1, std::min<unsigned>(l1, targetLength - at));
      fmod_->FSOUND_Sample_Unlock(part, p1, p2, l1, l2);
    };
    copyFrom(one, bytesOne, 0);
    copyFrom(two, bytesTwo, static_cast<unsigned>(bytesOne));
    fmod_->FSOUND_Sample_Unlock(joined, target, targetSecond, targetLength, targetSecondLength);
  }
  fmod_->FSOUND_Sample_Free(one);
  fmod_->FSOUND_Sample_Free(two);
  fmod_->FSOUND_Sample_SetLoopPoints(joined, static_cast<int>(lengthOne), static_cast<int>(lengthTwo));
  return StoreSampleSong(songId, joined, loop);
}

}  // namespace Nimb
