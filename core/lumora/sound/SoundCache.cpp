/*
 * Loads sounds and music through the application's managers and keeps the books on them. A sound
 * name is turned into an engine path and then an engine id, whose count rises with each successful
 * load and falls with each release; playing an id files the started instance under a fresh handle,
 * which the later stop, fade and position calls look up. The counts and failed names are guarded
 * by a lock, but the table of instances is not, so playing, stopping and purging belong on one
 * thread. When there is no application or manager, calls do nothing or return their "none" value.
 */
#include "core/lumora/sound/SoundCache.h"

#include <map>
#include <mutex>
#include <set>

#include "core/Log.h"
#include "engine/base/DataFileReport.h"
#include "engine/app/NimbAppBase.h"
#include "engine/audio/MusicInterface.h"
#include "engine/audio/SoundInstance.h"
#include "engine/audio/SoundManager.h"

namespace zorel {
namespace lumora {

namespace {

// One struct holds all the shared state, so that reset_sound_cache can return it to its start in
// one place. The instances are raw pointers that must be given back with Release() before their
// entry is dropped.
struct SoundCacheState {
  std::mutex lock;  // failed names and counts
  std::set<std::string> failed;
  std::map<int, int> counts;
  std::map<int, Nimb::SoundInstance*> instances;
  int next_handle = 1;
  int next_music_id = 0;
};

SoundCacheState& state() {
  static SoundCacheState s;
  return s;
}

Nimb::SoundManager* sound_manager() { return Nimb::gApplication ? Nimb::gApplication->mSoundManager : nullptr; }
Nimb::MusicInterface* music() { return Nimb::gApplication ? Nimb::gApplication->mMusicInterface : nullptr; }

// Compares whole steps between backslashes, so "data\..\x" is caught while "data\..x" is not. It
// expects slashes already converted; "data/../x" would look like a single step.
bool climbs_out(const std::string& name) {
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('\\', start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

// Null for a handle that was never given out, was stopped or was purged, which lets callers use an
// old handle without harm.
Nimb::SoundInstance* filed(int handle) {
  auto it = state().instances.find(handle);
  return it == state().instances.end() ? nullptr : it->second;
}

}  // namespace

std::string sound_engine_path(const std::string& name) {
  std::string converted = name;
  for (char& c : converted)
    if (c == '/') c = '\\';
  const size_t slash = converted.find_last_of('\\');
  // A dot counts as the start of an extension only after the last backslash: "data/sounds/hit.ogg"
  // gives "data\sounds\hit", but "data/v1.2/hit" keeps its dot because it belongs to a folder.
  const size_t dot = converted.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) converted.erase(dot);
  return converted;
}

int load_sound(const std::string& name, bool silence_if_missing) {
  SoundCacheState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  std::string converted = name;
  for (char& c : converted)
    if (c == '/') c = '\\';
  // A remembered failure ends the call early only when no silence is wanted; a caller that accepts
  // silence still needs an id, so the load is tried again.
  if (s.failed.count(converted) && !silence_if_missing) return -1;
  Nimb::SoundManager* manager = sound_manager();
  if (manager == nullptr) return -1;
  const std::string path = sound_engine_path(converted);
  int id = -1;
  if (climbs_out(converted)) {
    // The name is logged only on its first refusal; it then sits in the failed set, so repeated
    // calls do not fill the log.
    if (!s.failed.count(converted))
      log_write(default_warning_log(), "can't load sound: ") << name << " (outside the data folder)" << std::endl;
    s.failed.insert(converted);
    return -1;
  }
  id = manager->LoadSound(path);
  if (id == -1) {
    if (silence_if_missing) {
      // The game runs on with silence in place of the sound; nothing is written to the data
      // folder, so the missing file stays visible to the next run and to the developer.
      id = manager->LoadSilentSound(path);
      log_write(default_warning_log(), "can't load sound: ") << name << " num loaded sources: "
                                                              << manager->GetNumSounds() << ", playing silence"
                                                              << std::endl;
    }
    Nimb::ReportMissingDataFile(name, "a sound of the game");
    if (id == -1) {
      s.failed.insert(converted);
      return -1;
    }
  }
  ++s.counts[id];
  return id;
}

void release_sound(int id) {
  if (id == -1) return;
  SoundCacheState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  const int count = --s.counts[id];
  // The engine's sound goes with the last user: after two loads of one id, the first release
  // leaves a count of 1 and the second reaches 0 and frees it.
  if (count <= 0) {
    s.counts.erase(id);
    if (Nimb::SoundManager* manager = sound_manager()) manager->ReleaseSound(static_cast<unsigned>(id));
  }
}

double sound_duration(int id) {
  Nimb::SoundManager* manager = sound_manager();
  return manager ? manager->GetSoundDuration(id) : 0.0;
}

int play_sound(const std::string& name, bool looping, bool silence_if_missing) {
  const int id = load_sound(name, silence_if_missing);
  return id == -1 ? 0 : play_loaded_sound(id, looping);
}

int play_loaded_sound(int id, bool looping) {
  // Finished instances are given back before a new one is requested, so the table does not grow
  // with every sound ever played.
  purge_sounds();
  Nimb::SoundManager* manager = sound_manager();
  if (id == -1 || manager == nullptr) return 0;
  Nimb::SoundInstance* instance = manager->GetSoundInstance(static_cast<unsigned>(id));
  if (instance == nullptr) return 0;
  SoundCacheState& s = state();
  int handle = s.next_handle;
  // 0 tells the caller that nothing started, so it must not be handed out as a handle.
  if (handle == 0) handle = 1;
  s.next_handle = handle + 1;
  instance->Play(looping, false);
  s.instances[handle] = instance;
  return handle;
}

void stop_sound(int handle) {
  Nimb::SoundInstance* instance = filed(handle);
  if (instance == nullptr) return;
  instance->Stop();
  instance->Release();
  state().instances.erase(handle);
}

void purge_sounds() {
  auto& instances = state().instances;
  for (auto it = instances.begin(); it != instances.end();) {
    if (!it->second->IsPlaying()) {
      it->second->Release();
      // erase returns the next valid iterator; advancing the erased one would be undefined.
      it = instances.erase(it);
    } else {
      ++it;
    }
  }
}

void set_sound_position(int handle, float seconds) {
  if (Nimb::SoundInstance* instance = filed(handle)) instance->SetPosition(seconds);
}

void fade_out_sound(int handle, bool stop_at_end, double speed) {
  if (Nimb::SoundInstance* instance = filed(handle)) instance->FadeOut(stop_at_end, speed, false);
}

void fade_in_sound(int handle, double speed) {
  if (Nimb::SoundInstance* instance = filed(handle)) instance->FadeIn(speed);
}

bool is_sound_playing(int handle) {
  Nimb::SoundInstance* instance = filed(handle);
  return instance != nullptr && instance->IsPlaying();
}

void set_sound_volume(int volume) {
  // Dividing by 100.0 keeps the fraction: 55 becomes 0.55, where an integer division would give 0.
  if (Nimb::gApplication) Nimb::gApplication->SetSfxVolume(volume / 100.0);
}

void set_music_volume(int volume) {
  if (Nimb::gApplication) Nimb::gApplication->SetMusicVolume(volume / 100.0);
}

int load_music(const std::string& path) {
  Nimb::MusicInterface* m = music();
  if (m == nullptr) return -1;
  const int id = state().next_music_id;
  if (!m->LoadMusic(id, path)) return -1;
  // The id moves on only after a successful load, so a failed track leaves no gap: if id 0 fails,
  // the next track is tried as id 0 again.
  state().next_music_id = id + 1;
  return id;
}

void unload_music(int id) {
  if (Nimb::MusicInterface* m = music()) m->UnloadMusic(id);
}
void play_music(int id, int offset, bool no_loop) {
  if (Nimb::MusicInterface* m = music()) m->PlayMusic(id, offset, no_loop);
}
void stop_music(int id) {
  if (Nimb::MusicInterface* m = music()) m->StopMusic(id);
}
void pause_all_music() {
  if (Nimb::MusicInterface* m = music()) m->PauseAllMusic();
}
void resume_all_music() {
  if (Nimb::MusicInterface* m = music()) m->ResumeAllMusic();
}
bool is_music_playing(int id) {
  Nimb::MusicInterface* m = music();
  return m != nullptr && m->IsPlaying(id);
}
void fade_in_music(int id, int offset, double speed, bool no_loop) {
  if (Nimb::MusicInterface* m = music()) m->FadeIn(id, offset, speed, no_loop);
}
void fade_out_music(int id, bool stop, double speed) {
  if (Nimb::MusicInterface* m = music()) m->FadeOut(id, stop, speed);
}

void reset_sound_cache() {
  SoundCacheState& s = state();
  // The instances must be released before the table is cleared, as it holds the only pointers kept
  // here.
  for (auto& entry : s.instances) entry.second->Release();
  s.instances.clear();
  std::lock_guard<std::mutex> guard(s.lock);
  s.failed.clear();
  s.counts.clear();
  s.next_handle = 1;
  s.next_music_id = 0;
}

}  // namespace lumora
}  // namespace zorel
