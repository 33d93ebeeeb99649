#pragma once
// The silent music interface: every operation does nothing. The music libraries' interfaces
// derive from it; until the audio is built it is the only one.

namespace Nimb {

class MusicInterface {
 public:
  MusicInterface() = default;
  virtual ~MusicInterface() = default;
  virtual void SetVolume(double volume) { mVolume = volume; }
  virtual void Update() {}
  virtual void StopAllMusic() {}
  // The volume last set (for tests; the real interfaces apply it to the music).
  double GetVolume() const { return mVolume; }

 private:
  double mVolume = 1.0;
};

}  // namespace Nimb
