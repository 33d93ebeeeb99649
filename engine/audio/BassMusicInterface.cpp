/*
 * Plays songs by id through the library's function table, as modules or as streams held in memory.
 * LoadMusic creates a record with the handle, volumes and fade step; the per-song calls look that
 * record up and do nothing for an unknown id. Fades advance only in Update, one step per call, so
 * their length depends on how often the caller runs it. The constructor initialises and starts the
 * library, and the destructor stops and frees it, so every other call has to fall between the two.
 */
#include "engine/audio/BassMusicInterface.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/audio/OggPages.h"
#include "engine/audio/SongFades.h"
#include "engine/audio/SoundByteReader.h"
#include "engine/base/DataFileReport.h"

namespace Nimb {

namespace {

// Lower-cases the result so that "SONG.OGG" is recognised as a stream too. A path without a dot
// gives an empty string, which LoadMusic treats as a module.
std::string ExtensionOf(const std::string& path) {
  size_t dot = path.rfind('.');
  if (dot == std::string::npos) return std::string();
  std::string ext = path.substr(dot + 1);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// The whole file through the file layer; false when it cannot be opened or read.
bool ReadMusicFile(const std::string& path, std::vector<uint8_t>& bytes) {
  PakFileReader in(path);
  // The 32-bit limit matters to LoadMusic, which narrows a module's length to uint32_t.
  if (!in.IsOpen() || in.Size() <= 0 || static_cast<uint64_t>(in.Size()) > 0xFFFFFFFFu) return false;
  bytes.resize(static_cast<size_t>(in.Size()));
  // The second resize trims the buffer to what was really read, so a short read leaves no zero
  // padding; only an empty result counts as failure.
  bytes.resize(in.Read(bytes.data(), bytes.size()));
  return !bytes.empty();
}

// Truncates rather than rounds: 0.5 gives 50, but 0.29 gives 28 because the product falls just
// under 29.
int Percent(double volume) { return static_cast<int>(volume * 100); }

}  // namespace

BassMusicInterface::BassMusicInterface(std::shared_ptr<BASS_INSTANCE> bass, AudioWindow window)
    : bass_(std::move(bass)) {
  // The system mixer is never touched, so there is no volume to save around the start.
  if (bass_->newer) {
    bass_->BASS_Init(1, 44100, 0, window, nullptr);
    bass_->BASS_SetConfig(GV_CONFIG_BUFFER, 2000);
  } else {
    bass_->BASS_InitOlder(-1, 44100, 0, window);
  }
  bass_->BASS_Start();
  globalVolumeScale_ = 40;
  moduleLoadFlags_ = bass_->newer ? 516 : 4;
}

BassMusicInterface::~BassMusicInterface() {
  bass_->BASS_Stop();
  bass_->BASS_Free();  // frees every channel before the stream data goes with the records
  songs_.clear();
}

BassMusicInfo* BassMusicInterface::Find(int songId) {
  auto it = songs_.find(songId);
  return it == songs_.end() ? nullptr : &it->second;
}

const BassMusicInfo* BassMusicInterface::GetSong(int songId) const {
  auto it = songs_.find(songId);
  return it == songs_.end() ? nullptr : &it->second;
}

void BassMusicInterface::ApplyVolume(const BassMusicInfo& info) {
  bass_->BASS_ChannelSetAttributes(info.GetHandle(), -1, Percent(info.volume), -101);
}

bool BassMusicInterface::LoadMusic(int songId, const std::string& path) {
  const std::string ext = ExtensionOf(path);
  std::vector<uint8_t> data;
  if (!ReadMusicFile(path, data)) return false;
  if (ext == "ogg") {
    // The decoder passes over a damaged page or a cut end without a word: said here, once.
    const std::string damage = OggStreamDamage(data.data(), data.size());
    // Damage is only reported; loading goes on and the library decides whether the stream can be
    // opened.
    if (!damage.empty()) ReportDamagedDataFile(path, "the music", damage);
  }
  BassMusicInfo info;
  if (ext == "wav" || ext == "ogg" || ext == "mp3") {
    info.streamHandle = bass_->BASS_StreamCreateFile(1, data.data(), 0, data.size(), 0);
    if (!info.streamHandle) return false;
    // The stream keeps reading from this memory. Moving the vector keeps its heap block at the
    // same address, here and again in the emplace below; a copy would leave the library with a
    // dangling pointer.
    info.streamData = std::move(data);
  } else {
    // The module's length is passed: from memory the library has no other way to know it.
    const uint32_t length = static_cast<uint32_t>(data.size());
    info.musicHandle = bass_->newer ? bass_->BASS_MusicLoad(1, data.data(), 0, length, moduleLoadFlags_, 0)
                                : bass_->BASS_MusicLoadOlder(1, data.data(), 0, length, moduleLoadFlags_);
    if (!info.musicHandle) return false;
  }
  // A repeated id counts as success, although the file has been read and opened by then; the song
  // already loaded is left untouched and may go on playing.
  if (songs_.count(songId)) {
    // The id keeps its first song; the new handle is not needed.
    FreeSong(info);
    return true;
  }
  songs_.emplace(songId, std::move(info));
  return true;
}

// Only the low 16 bits of offset survive. Order 5 becomes 0x80000005, which is negative as a
// 32-bit value and so widens to 0xFFFFFFFF80000005.
void BassMusicInterface::StartModuleAt(const BassMusicInfo& info, int offset, uint32_t flags) {
  const uint32_t handle = info.GetHandle();
  bass_->BASS_ChannelStop(handle);
  // An order position: the flag bit with the order, widened to 64 bits with its sign.
  const int32_t order = static_cast<int32_t>(0x80000000u | (static_cast<uint32_t>(offset) & 0xFFFFu));
  bass_->BASS_ChannelSetPosition(handle, static_cast<uint64_t>(static_cast<int64_t>(order)));
  bass_->BASS_ChannelSetFlags(handle, flags);
  bass_->BASS_ChannelPlay(handle, 0);
}

// An offset of -1 plays on from the current position, 0 restarts the stream, and a positive one
// restarts it and then seeks. The seek comes after the play call because the restart would rewind
// it.
void BassMusicInterface::StartStream(const BassMusicInfo& info, int offset, bool noLoop) {
  const uint32_t handle = info.GetHandle();
  bass_->BASS_ChannelSetFlags(handle, noLoop ? 0 : 4);
  bass_->BASS_ChannelPlay(handle, offset != -1 ? 1 : 0);
  if (offset > 0) bass_->BASS_ChannelSetPosition(handle, static_cast<uint64_t>(offset));
}

void BassMusicInterface::PlayMusic(int songId, int offset, bool noLoop) {
  BassMusicInfo* info = Find(songId);
  if (!info) return;
  // Unlike FadeIn, this jumps straight to the song's maximum and cancels a running fade.
  info->volume = info->maxVolume;
  info->volumeStep = 0.0;
  ApplyVolume(*info);
  bass_->BASS_ChannelStop(info->GetHandle());
  if (info->musicHandle) {
    // Bit 4 turns looping on. The extra bits go only to the newer interface, so a looping song
    // there gets 0x8204.
    StartModuleAt(*info, offset, (noLoop ? 0u : 4u) | (bass_->newer ? 0x8200u : 0u));
  } else {
    StartStream(*info, offset, noLoop);
  }
}

void BassMusicInterface::FadeIn(int songId, int offset, double speed, bool noLoop) {
  BassMusicInfo* info = Find(songId);
  if (!info) return;
  info->volumeStep = speed;  // the volume is not reset: a stopped song rises from 0
  bass_->BASS_ChannelStop(info->GetHandle());
  ApplyVolume(*info);
  if (info->musicHandle) {
    // No order position was given: the module restarts from its beginning with the flags it
    // already has.
    if (offset == -1) {
      bass_->BASS_ChannelPlay(info->GetHandle(), 1);
    } else {
      StartModuleAt(*info, offset, (noLoop ? 0u : 4u) | (bass_->newer ? 0x200u : 0u));
    }
  } else {
    StartStream(*info, offset, noLoop);
  }
}

void BassMusicInterface::StopMusic(int songId) {
  BassMusicInfo* info = Find(songId);
  if (!info) return;
  // Zeroing the stored volume is what lets a later FadeIn start from silence.
  info->volume = 0.0;
  bass_->BASS_ChannelStop(info->GetHandle());
}

void BassMusicInterface::StopAllMusic() {
  // StopMusic looks the id up again but never erases it, so the iteration stays valid.
  for (auto& song : songs_) StopMusic(song.first);
}

void BassMusicInterface::PauseMusic(int songId) {
  if (BassMusicInfo* info = Find(songId)) bass_->BASS_ChannelPause(info->GetHandle());
}

void BassMusicInterface::ResumeMusic(int songId) {
  if (BassMusicInfo* info = Find(songId)) bass_->BASS_ChannelPlay(info->GetHandle(), 0);
}

void BassMusicInterface::PauseAllMusic() {
  for (auto& song : songs_) {
    uint32_t handle = song.second.GetHandle();
    if (bass_->BASS_ChannelIsActive(handle) == GV_ACTIVE_PLAYING) bass_->BASS_ChannelPause(handle);
  }
}

// Only the channel's state is looked at, so a song paused on its own through PauseMusic is resumed
// as well.
void BassMusicInterface::ResumeAllMusic() {
  for (auto& song : songs_) {
    uint32_t handle = song.second.GetHandle();
    if (bass_->BASS_ChannelIsActive(handle) == GV_ACTIVE_PAUSED) bass_->BASS_ChannelPlay(handle, 0);
  }
}

// The stream is freed before its bytes, since it plays from them. The handles are not reset, so
// the caller must drop the record afterwards or it could be freed twice.
void BassMusicInterface::FreeSong(BassMusicInfo& info) {
  if (info.streamHandle) {
    bass_->BASS_StreamFree(info.streamHandle);
    info.streamData.clear();
    // clear() alone keeps the capacity, so the file's memory would stay allocated.
    info.streamData.shrink_to_fit();
  } else if (info.musicHandle) {
    bass_->BASS_MusicFree(info.musicHandle);
  }
}

void BassMusicInterface::UnloadMusic(int songId) {
  BassMusicInfo* info = Find(songId);
  if (!info) return;
  StopMusic(songId);
  FreeSong(*info);
  // The erase comes last because info points into the map.
  songs_.erase(songId);
}

void BassMusicInterface::UnloadAllMusic() {
  StopAllMusic();
  for (auto& song : songs_) FreeSong(song.second);
  songs_.clear();
}

void BassMusicInterface::FadeOut(int songId, bool stopSong, double speed) { StartFadeOut(Find(songId), stopSong, speed); }

void BassMusicInterface::FadeOutAll(bool stopSong, double speed) { StartFadeOutAll(songs_, stopSong, speed); }

void BassMusicInterface::SetSongVolume(int songId, double volume) {
  BassMusicInfo* info = Find(songId);
  if (!info) return;
  // The value is taken as given, without being held to maxVolume.
  info->volume = volume;
  ApplyVolume(*info);
}

void BassMusicInterface::SetSongMaxVolume(int songId, double maxVolume) {
  BassMusicInfo* info = Find(songId);
  if (!info) return;
  info->maxVolume = maxVolume;
  // Lowering the maximum pulls the volume down, but raising it does not lift it: 0.8 with a new
  // maximum of 0.5 becomes 0.5, and stays there if the maximum returns to 1.
  info->volume = std::min(info->volume, maxVolume);
  ApplyVolume(*info);
}

bool BassMusicInterface::IsPlaying(int songId) {
  BassMusicInfo* info = Find(songId);
  return info && bass_->BASS_ChannelIsActive(info->GetHandle()) == GV_ACTIVE_PLAYING;
}

// Sets the level for all songs without touching their own volumes. For 0.5 the newer interface
// gets 50 for modules and streams alike, the older one 40 * 0.5 = 20 three times.
void BassMusicInterface::SetVolume(double volume) {
  if (bass_->newer) {
    const uint32_t v = static_cast<uint32_t>(Percent(volume));
    bass_->BASS_SetConfig(GV_CONFIG_MODULE_VOLUME, v);
    bass_->BASS_SetConfig(GV_CONFIG_STREAM_VOLUME, v);
  } else if (bass_->BASS_SetGlobalVolumes) {
    const int v = static_cast<int>(globalVolumeScale_ * volume);
    bass_->BASS_SetGlobalVolumes(v, v, v);
  }
  // An older library with neither has no music volume to set.
}

void BassMusicInterface::SetMusicAmplify(int songId, double amplification) {
  BassMusicInfo* info = Find(songId);
  if (!info) return;
  bass_->BASS_MusicSetAttribute(info->GetHandle(), GV_ATTRIBUTE_AMPLIFY, static_cast<uint32_t>(Percent(amplification)));
}

void BassMusicInterface::Update() {
  for (auto& song : songs_) {
    BassMusicInfo& info = song.second;
    // A step of zero means no fade, so steady songs cost no library call.
    if (info.volumeStep == 0.0) continue;
    if (StepFade(info)) bass_->BASS_ChannelStop(info.GetHandle());
    ApplyVolume(info);
  }
}

}  // namespace Nimb
