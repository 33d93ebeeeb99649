#pragma once
// A whole file mapped read-only into memory (in place of the system's file mappings).
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps the file read-only; "\" and any letter case are accepted as by ResolvePath.
  // An empty file cannot be mapped and fails like a missing one.
  bool Open(const std::string& path);
  void Close();

  bool IsOpen() const { return data_ != nullptr; }
  const uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace platform
