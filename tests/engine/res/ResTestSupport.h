#pragma once
// Helpers shared by the resource tests: a temporary folder that becomes the working
// folder, raw archive bytes written out by hand, and reading members and finds back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/res/PakFormat.h"
#include "engine/res/PakInterface.h"
#include "platform/FileLookup.h"

namespace restest {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, made the working folder while it
// lives; removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "gv_res_XXXXXX").string();
    path_ = mkdtemp(&tmpl[0]);
    old_ = fs::current_path();
    fs::current_path(path_);
  }
  ~TempDir() {
    fs::current_path(old_);
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  fs::path old_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  fs::path p(path);
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Little-endian integers for hand-written archives.
inline std::string U32(uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}
inline std::string U16(uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; }

// A 32-bit TGA: 18-byte header, then rows bottom first, bytes B, G, R, A. pixels are given
// top row first, as 0xAARRGGBB.
inline std::string Tga(int w, int h, const std::vector<uint32_t>& pixels, int depth = 32) {
  std::string s;
  s += char(0);  // id length
  s += char(0);  // colour-map type
  s += char(2);  // image type
  s += U16(0) + U16(0) + char(0) + U16(0) + U16(0) + U16(uint16_t(w)) + U16(uint16_t(h));
  s += char(depth);
  s += char(8);
  for (int row = h - 1; row >= 0; --row)
    for (int x = 0; x < w; ++x) s += U32(pixels[size_t(row) * w + x]);
  return s;
}

// One directory record: flags 0, name length, name, size, FILETIME.
inline std::string Record(const std::string& name, uint32_t size, uint64_t time = 0) {
  return std::string(1, '\0') + char(name.size()) + name + U32(size) + U32(uint32_t(time)) +
         U32(uint32_t(time >> 32));
}

inline std::string Scramble(std::string plain) {
  for (char& c : plain) c = static_cast<char>(static_cast<uint8_t>(c) ^ Nimb::kPakScramble);
  return plain;
}

// Makes a private layer the published one for the test's lifetime, then restores the
// process-wide layer.
class PublishedLayer {
 public:
  explicit PublishedLayer(Nimb::PakInterfaceBase* layer) : old_(Nimb::GetPakPtr()) {
    Nimb::ClearPakPtr();
    Nimb::PublishPakPtr(layer);
  }
  ~PublishedLayer() {
    Nimb::ClearPakPtr();
    if (old_) Nimb::PublishPakPtr(old_);
  }

 private:
  Nimb::PakInterfaceBase* old_;
};

// The file layer the program publishes, counting the questions asked of it: the names opened,
// existence checks, finds and disk folder listings.
class CountingLayer : public Nimb::PakInterface {
 public:
  using Nimb::PakInterface::FOpen;
  Nimb::PFILE* FOpen(const char* name, const char* mode) override {
    opened.push_back(name);
    return PakInterface::FOpen(name, mode);
  }
  bool FileExists(const std::string& name) override {
    ++exists;
    return PakInterface::FileExists(name);
  }
  Nimb::PakFindHandle FindFirstFile(const char* pattern, Nimb::PakFindFileData* data) override {
    ++finds;
    return PakInterface::FindFirstFile(pattern, data);
  }
  std::shared_ptr<const platform::FolderNames> ListDiskFolder(const std::string& folder) override {
    ++listings;
    return PakInterface::ListDiskFolder(folder);
  }
  void Reset() {
    opened.clear();
    exists = finds = listings = 0;
  }

  std::vector<std::string> opened;
  int exists = 0, finds = 0, listings = 0;
};

// A member's whole content read through the layer, or "<null>" when it cannot be opened.
inline std::string ReadAll(Nimb::PakInterface& pak, const std::string& name) {
  Nimb::PFILE* f = pak.FOpen(name.c_str(), "rb");
  if (!f) return "<null>";
  std::string out;
  char buf[64];
  size_t n;
  while ((n = pak.FRead(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  pak.FClose(f);
  return out;
}

// The names a find reports, in order, folders marked with a trailing "/".
inline std::vector<std::string> ListMatches(Nimb::PakInterface& pak, const char* pattern) {
  std::vector<std::string> names;
  Nimb::PakFindFileData data;
  Nimb::PakFindHandle h = pak.FindFirstFile(pattern, &data);
  if (h == Nimb::InvalidFindHandle()) return names;
  do {
    names.push_back(std::string(data.cFileName) +
                    ((data.dwFileAttributes & Nimb::kFileAttributeDirectory) ? "/" : ""));
  } while (pak.FindNextFile(h, &data));
  EXPECT_TRUE(pak.FindClose(h));
  return names;
}

}  // namespace restest
