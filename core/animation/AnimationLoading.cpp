/*
 * Turns a scene path into a ready Animation: the file is read whole into memory, parsed through an
 * IStream, given its textures, then joined with the timed sounds of the ".snd" file beside it. A
 * scene that is missing or damaged yields null, while a sound list whose stream fails costs only
 * the sounds. Sound names become engine ids in resolve_sounds, which has to run after read_sounds
 * has filled the list. The shorter load_animation overloads end in the one that takes a loader.
 */
#include <algorithm>
#include <cctype>
#include <exception>
#include <sstream>

#include "core/Log.h"
#include "core/PathString.h"
#include "core/animation/Animation.h"
#include "core/animation/AnimationLoader.h"
#include "core/animation/AnimationSounds.h"
#include "core/io/IStream.h"
#include "engine/base/PakInterfaceBase.h"

namespace zorel {
namespace lumora {
namespace a3d {

namespace {

// The whole file through the file layer; false when it does not open.
bool read_file(const std::string& path, std::string& bytes) {
  Nimb::PFILE* file = Nimb::p_fopen(path.c_str(), "rb");
  if (!file) return false;
  bytes.clear();
  char chunk[65536];
  for (;;) {
    size_t n = Nimb::p_fread(chunk, 1, static_cast<int>(sizeof chunk), file);
    bytes.append(chunk, n);
    // A short read ends the loop, so a file of exactly 65536 bytes takes a second read, which
    // returns 0 and appends nothing.
    if (n < sizeof chunk) break;
  }
  Nimb::p_fclose(file);
  return true;
}

// Folder + "/" + rest, or the rest alone for a path without a folder.
std::string in_folder(const std::string& folder, const std::string& rest) {
  return folder.empty() ? rest : folder + "/" + rest;
}

// Gives each entry its sound ids: first the numbered variants name_0, name_1 and so on, from which
// a render picks one at random, else the plain name. Entries left without an id are removed.
void resolve_sounds(Animation& animation, const std::string& folder) {
  AnimationSounds& sounds = animation_sounds();
  auto& list = animation.sounds();
  for (auto it = list.begin(); it != list.end();) {
    Animation::SoundInfo& s = **it;
    std::string lower(s.name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // "loop" anywhere in the name, in any letter case, turns both flags on whatever the record
    // said; other names keep the flags they were read with.
    if (lower.find("loop") != std::string::npos) s.loop = s.fade_in = true;
    for (int n = 0;; ++n) {
      const std::string base = in_folder(folder, s.name + "_" + std::to_string(n));
      bool found = false;
      for (const char* extension : {".wav", ".ogg", ".mp3", ".au"})
        if (animation_file_exists(base + extension)) {
          found = true;
          break;
        }
      // The first missing number ends the search: with _0, _1 and _3 present, only _0 and _1 are
      // used. This check has to come before load_sound, which with the stub flag may answer a
      // missing file with silence and so would give no end to the count.
      if (!found) break;
      const int id = sounds.load_sound(base, true);
      if (id != -1) s.sound_ids.push_back(id);
    }
    // Also reached when numbered files exist but none of them gave an id.
    if (s.sound_ids.empty()) {
      const int id = sounds.load_sound(in_folder(folder, s.name), true);
      if (id != -1) s.sound_ids.push_back(id);
    }
    // erase returns the following entry, so the iterator is advanced only when the entry stays.
    if (s.sound_ids.empty())
      it = list.erase(it);
    else
      ++it;
  }
}

}  // namespace

bool animation_file_exists(const std::string& path) { return Nimb::p_fexists(path.c_str()); }

std::shared_ptr<Animation> load_animation(const std::string& path, int mode, AnimationLoaderBase& loader) {
  if (!animation_file_exists(path)) return nullptr;
  std::string bytes;
  if (!read_file(path, bytes)) return nullptr;
  StringRange folder_range, name_range, extension_range;
  split_path(StringRange(path.c_str()), &folder_range, &name_range, &extension_range);
  const std::string folder(folder_range.begin, folder_range.end);
  const std::string base(name_range.begin, name_range.end);
  auto animation = std::make_shared<Animation>();
  // A damaged file must not take down the screen that shows it: it is reported and the
  // caller gets no animation, as for a missing file.
  try {
    std::stringbuf buffer(bytes);
    io::IStream in(&buffer);
    in.open_stream();
    read_animation(in, *animation);
    // A stream can fail without throwing, so the state is tested before a half-read scene goes on
    // to its textures.
    if (in.failed()) {
      animation_a3d_log().entry() << "Damaged animation file " << path << std::endl;
      return nullptr;
    }
    // The folder is passed with its slash, or empty for a bare file name, so that no leading slash
    // appears.
    animation->load_textures(loader, folder.empty() ? std::string() : folder + "/", mode);
    std::string sound_bytes;
    // Folder "scenes" and base name "fire" give "scenes/fire.snd". The list is optional: without
    // it the animation is returned with no sounds added.
    const std::string sound_path = in_folder(folder, base + ".snd");
    if (animation_file_exists(sound_path) && read_file(sound_path, sound_bytes)) {
      std::stringbuf sound_buffer(sound_bytes);
      io::IStream sound_in(&sound_buffer);
      sound_in.open_stream();
      animation->read_sounds(sound_in);
      if (sound_in.failed()) {
        animation_a3d_log().entry() << "Damaged sound list " << sound_path << std::endl;
        animation->sounds().clear();
      }
      resolve_sounds(*animation, folder);
    }
  } catch (const std::exception& e) {
    // An exception from the texture or sound steps also lands here and gives up the whole
    // animation.
    animation_a3d_log().entry() << "Cannot read animation " << path << ": " << e.what() << std::endl;
    return nullptr;
  }
  return animation;
}

std::shared_ptr<Animation> load_animation(const std::string& path, int mode) {
  DefaultAnimationLoader loader;
  return load_animation(path, mode, loader);
}

std::shared_ptr<Animation> load_animation(const std::string& path) { return load_animation(path, 1); }

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
