/*
 * Lets tests drive a resource manager with real picture files and no audio device. A test writes
 * its images, then hands manifest text to the fixture, which saves it and has the manager parse
 * it. The manager reaches its host for pictures, popups and the sound manager, and what it asked
 * for stays in public maps and lists to be checked afterwards. Shared pictures live in one map and
 * belong to the host until it is destroyed.
 */
#pragma once
// A resource manager on a host that decodes images from files and a sound manager that
// records what it is asked, with helpers to write images and manifests.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundManager.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SharedImage.h"
#include "engine/res/ImageLib.h"
#include "engine/res/ResourceHost.h"
#include "engine/res/ResourceManager.h"
#include "tests/engine/res/ResTestSupport.h"

namespace restest {

using namespace Nimb;

// Records what the manager asks of sounds.
class FakeSounds : public SoundManager {
 public:
  bool Initialized() override { return true; }
  int LoadSound(const std::string&) override { return -1; }
  bool LoadSound(unsigned int id, const std::string& path) override {
    // Any path containing "missing" plays the part of a file that fails to load; the id keeps
    // whatever it had before.
    if (path.find("missing") != std::string::npos) return false;
    loaded[id] = path;
    return true;
  }
  void ReleaseSound(unsigned int id) override {
    loaded.erase(id);
    // Noted even for an id that was never loaded, so a double release shows up as two entries.
    released.push_back(id);
  }
  float GetSoundDuration(int) override { return 0; }
  void SetVolume(double) override {}
  bool SetBaseVolume(unsigned int id, double volume) override {
    volumes[id] = volume;
    return true;
  }
  bool SetBasePan(unsigned int id, int pan) override {
    pans[id] = pan;
    return true;
  }
  SoundInstance* GetSoundInstance(unsigned int) override { return nullptr; }
  void ReleaseSounds() override {}
  void ReleaseChannels() override {}
  double GetMasterVolume() override { return 1; }
  void SetMasterVolume(double) override {}
  void Update() override {}
  void SetCooperativeWindow(AudioWindow, bool) override {}
  void StopAllSounds() override {}
  // Counts up from nextId until freeIds is used up, then gives -1: with freeIds set to 2 the calls
  // return 3, 4, -1.
  int GetFreeSoundId() override { return freeIds-- > 0 ? nextId++ : -1; }
  int GetNumSounds() override { return static_cast<int>(loaded.size()); }
  void GetInstanceStats(int& total, int& free, int& playing) override { total = free = playing = 0; }
  std::string GetSoundName(unsigned int) override { return {}; }
  bool SetSoundFadeOut(unsigned int, bool, double) override { return false; }

  std::map<unsigned int, std::string> loaded;
  std::map<unsigned int, double> volumes;
  std::map<unsigned int, int> pans;
  std::vector<unsigned int> released;
  int nextId = 3;
  int freeIds = 100;
};

class Host : public ResourceHost {
 public:
  // The slots hold their pictures as plain pointers, so these are deleted here, before the map
  // itself goes.
  ~Host() override {
    for (auto& entry : shared) delete entry.second->mImage;
  }
  void Popup(const std::string& text) override { popups.push_back(text); }
  SharedImageRef GetSharedImage(const std::string& path, const std::string& variant, bool* isNew) override {
    *isNew = false;
    // The variant is part of the key, so one file under two variants is decoded twice. A failed
    // decode leaves an empty slot, and the next call tries the file again.
    auto& slot = shared[path + "|" + variant];
    if (!slot) slot = std::make_unique<SharedImage>();
    if (!slot->mImage) {
      if (MemoryImage* image = GetImage(path, false)) {
        slot->mImage = image;
        *isNew = true;
      }
    }
    return slot->mImage ? SharedImageRef(slot.get()) : SharedImageRef();
  }
  MemoryImage* GetImage(const std::string& path, bool commit) override {
    std::unique_ptr<ImageLib::Image> decoded(ImageLib::GetImage(path, true));
    if (!decoded) return nullptr;
    auto* image = new MemoryImage();
    image->SetBits(decoded->mBits, decoded->mWidth, decoded->mHeight, commit);
    image->mFilePath = path;
    return image;
  }
  // The cast is unchecked: the image must really be a MemoryImage, as those from GetImage are.
  MemoryImage* CopyImage(Image* image) override { return new MemoryImage(*static_cast<MemoryImage*>(image)); }
  bool Is3DAccelerated() override { return in3D; }
  SoundManager* GetSoundManager() override { return &sounds; }

  std::map<std::string, std::unique_ptr<SharedImage>> shared;
  std::vector<std::string> popups;
  FakeSounds sounds;
  bool in3D = false;
};

// A 32-bit TGA of one colour.
inline std::string Tga(int w, int h, uint32_t pixel) {
  return Tga(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * static_cast<size_t>(h), pixel));
}

inline std::string Manifest(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<ResourceManifest>\n" + body + "\n</ResourceManifest>\n";
}

// Members are destroyed last to first, so the manager goes while its host still exists.
struct Fixture {
  TempDir dir;
  Host host;
  ResourceManager manager{&host};
  bool Parse(const std::string& text, const std::string& name = "res.xml") {
    restest::WriteFile(name, text);
    return manager.ParseResourcesFile(name);
  }
};

}  // namespace restest
