/*
 * Reads whole files through the pak layer into a byte vector, a string or an engine Buffer. The
 * three public overloads share one path: the bytes are gathered in a local vector, from the
 * recorder's replay or from the file, and reach the caller's object only once the read has
 * succeeded. A recorder is asked first and, when it does not answer, is told the outcome of the
 * real read.
 */
#include "engine/base/FileAccess.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Buffer.h"
#include "engine/base/PakInterfaceBase.h"

namespace Nimb {

namespace {

// Reads exactly `size` bytes. The size comes from the file's own report, so the memory
// grows with what actually arrives rather than trusting it up front.
bool ReadExactly(PFILE* file, int size, std::vector<uint8_t>& out) {
  constexpr int kChunk = 1 << 16;
  out.clear();
  // At most 1 MiB is reserved up front. A 150000 byte file then arrives as 65536, 65536 and 18928
  // bytes.
  out.reserve(static_cast<size_t>(std::min(size, kChunk * 16)));
  while (static_cast<int>(out.size()) < size) {
    int want = std::min(kChunk, size - static_cast<int>(out.size()));
    size_t at = out.size();
    out.resize(at + static_cast<size_t>(want));
    size_t got = p_fread(out.data() + at, 1, want, file);
    if (got != static_cast<size_t>(want)) return false;
  }
  return true;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
  PFILE* file = p_fopen(path.c_str(), "rb");
  if (!file) return false;
  bool ok = p_fseek(file, 0, SEEK_END) == 0;
  int size = ok ? p_ftell(file) : -1;
  ok = ok && size >= 0 && p_fseek(file, 0, SEEK_SET) == 0 && ReadExactly(file, size, out);
  p_fclose(file);
  return ok;
}

// The whole read with its demo part; replayed tells whether the recorder answered it.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, FileReadRecorder* recorder, bool& replayed) {
  replayed = false;
  if (recorder) {
    bool ok = false;
    // A replayed failure is an answer too: the file stays untouched and nothing is recorded again.
    if (recorder->ReplayFileRead(path, ok, bytes)) {
      replayed = true;
      return ok;
    }
  }
  bool ok = ReadWholeFile(path, bytes);
  // After a short read the vector still holds partial data, so a failure is recorded with no
  // bytes.
  if (recorder) recorder->RecordFileRead(path, ok, ok ? bytes : std::vector<uint8_t>());
  return ok;
}

}  // namespace

bool ReadFileToBuffer(const std::string& path, std::vector<uint8_t>& data, FileReadRecorder* recorder) {
  std::vector<uint8_t> bytes;
  bool replayed = false;
  if (!ReadFileBytes(path, bytes, recorder, replayed)) return false;
  data.swap(bytes);
  return true;
}

bool ReadFileToBuffer(const std::string& path, std::string& data, FileReadRecorder* recorder) {
  std::vector<uint8_t> bytes;
  bool replayed = false;
  if (!ReadFileBytes(path, bytes, recorder, replayed)) return false;
  data.assign(bytes.begin(), bytes.end());
  return true;
}

bool ReadFileToBuffer(const std::string& path, Buffer& buffer, FileReadRecorder* recorder) {
  std::vector<uint8_t> bytes;
  bool replayed = false;
  if (!ReadFileBytes(path, bytes, recorder, replayed)) return false;
  if (replayed) {
    buffer.Clear();
    buffer.WriteBytes(bytes.data(), bytes.size());
  } else {
    buffer.SetData(bytes.data(), bytes.size());
  }
  return true;
}

}  // namespace Nimb
