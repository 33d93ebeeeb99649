#pragma once
// Whole-file reads through the file layer (archives first, then the disk).
#include <cstdint>
#include <string>
#include <vector>

namespace Nimb {

class Buffer;

// The seam through which demo recording and playback take part in whole-file reads: a
// recording notes every outcome, a playback answers reads from the recording instead of
// the file, so a replay sees the bytes the recorded run saw.
class FileReadRecorder {
 public:
  virtual ~FileReadRecorder() = default;
  // Called before the file is touched. Return true to answer the read: then ok is its
  // outcome and, when ok, data holds the bytes. Return false to read the file.
  virtual bool ReplayFileRead(const std::string& path, bool& ok, std::vector<uint8_t>& data) = 0;
  // Called after a read of the file, successful (ok, with its bytes) or not.
  virtual void RecordFileRead(const std::string& path, bool ok, const std::vector<uint8_t>& data) = 0;
};

// Reads the whole file into data, replacing its contents; false when the file cannot be
// opened, its size cannot be told, or fewer bytes arrive than it holds (data is then left
// as it was). A recorder, when given, records or replays the read.
bool ReadFileToBuffer(const std::string& path, std::vector<uint8_t>& data, FileReadRecorder* recorder = nullptr);
bool ReadFileToBuffer(const std::string& path, std::string& data, FileReadRecorder* recorder = nullptr);
// Into an engine buffer: a read file replaces the stored bytes (SetData, positions kept);
// a replayed one empties the buffer and writes the bytes (read from the front).
bool ReadFileToBuffer(const std::string& path, Buffer& buffer, FileReadRecorder* recorder = nullptr);

}  // namespace Nimb
