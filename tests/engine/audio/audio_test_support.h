#pragma once
// Shared pieces of the audio tests: a temporary folder to work in, WAV and AU bytes built
// by hand, and reading the mix straight from the output on SDL's dummy driver.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioLibraries.h"
#include "platform/AudioOutput.h"
#include "platform/Folders.h"

namespace audiotest {

namespace fs = std::filesystem;

// A fresh folder that is also the current folder while the object lives.
class TempFolder {
 public:
  TempFolder() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string pattern = (fs::temp_directory_path() / "gv_audio_XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    path_ = mkdtemp(buf.data());
    old_ = fs::current_path();
    fs::current_path(path_);
  }
  ~TempFolder() {
    fs::current_path(old_);
    std::error_code e;
    fs::remove_all(path_, e);
  }
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  fs::path old_;
};

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void PutLE(std::vector<uint8_t>& v, uint64_t x, int bytes) {
  for (int i = 0; i < bytes; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

inline void PutBE(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 3; i >= 0; --i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

struct Chunk {
  std::string id;
  std::vector<uint8_t> body;
};

inline std::vector<uint8_t> Riff(const std::vector<Chunk>& chunks) {
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  for (const Chunk& c : chunks) {
    out.insert(out.end(), c.id.begin(), c.id.end());
    PutLE(out, c.body.size(), 4);
    out.insert(out.end(), c.body.begin(), c.body.end());
  }
  uint32_t size = static_cast<uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(size >> (8 * i));
  return out;
}

inline Chunk Fmt(int tag, int channels, uint32_t rate, int bits, size_t extra = 0) {
  Chunk c{"fmt ", {}};
  int align = channels * bits / 8;
  PutLE(c.body, static_cast<uint32_t>(tag), 2);
  PutLE(c.body, static_cast<uint32_t>(channels), 2);
  PutLE(c.body, rate, 4);
  PutLE(c.body, rate * static_cast<uint32_t>(align), 4);
  PutLE(c.body, static_cast<uint32_t>(align), 2);
  PutLE(c.body, static_cast<uint32_t>(bits), 2);
  c.body.resize(c.body.size() + extra, 0);
  return c;
}

inline Chunk Data16(const std::vector<int16_t>& samples) {
  Chunk c{"data", {}};
  for (int16_t s : samples) PutLE(c.body, static_cast<uint16_t>(s), 2);
  return c;
}

// A mono 16-bit sound at 44100 Hz.
inline std::vector<uint8_t> MonoWav(const std::vector<int16_t>& samples, uint32_t rate = 44100) {
  return Riff({Fmt(1, 1, rate, 16), Data16(samples)});
}

// An 8-bit mono WAV file of exactly `size` bytes (at least 44).
inline std::vector<uint8_t> WavOfSize(size_t size) {
  return Riff({Fmt(1, 1, 8000, 8), Chunk{"data", std::vector<uint8_t>(size - 44, 0x80)}});
}

// Pulls frames from the output after stopping the device from pulling them itself.
inline std::vector<int16_t> Render(platform::AudioOutput& output, int frames) {
  output.HoldDevice(true);
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  output.Render(out.data(), frames);
  return out;
}

inline int MaxAbs(const std::vector<int16_t>& samples) {
  int m = 0;
  for (int16_t s : samples) m = std::max(m, std::abs(static_cast<int>(s)));
  return m;
}

// The music libraries are written into the game program's folder.
inline void UseBuiltAudioLibraries() {
  Nimb::SetAudioLibraryFolder(platform::ExecutableFolder() + "/../game");
}

// Runs sox and oggenc (listed among the build's packages) to make an Ogg Vorbis tone.
inline bool MakeOggTone(const std::string& path, int rate, double seconds, int channels = 1) {
  fs::create_directories(fs::path(path).parent_path());
  std::string wav = path + ".src.wav";
  std::string cmd = "sox -q -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " -b 16 '" + wav +
                    "' synth " + std::to_string(seconds) + " sine 440 vol 0.5 && oggenc -Q -q 3 -o '" + path +
                    "' '" + wav + "' && rm -f '" + wav + "'";
  return std::system(cmd.c_str()) == 0 && fs::exists(path);
}

}  // namespace audiotest
