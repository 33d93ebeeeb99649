/*
 * Maps a regular file into memory for reading and owns that mapping until Close, the next Open or
 * destruction.
 */
#include "platform/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/CoreFiles.h"
#include "platform/FileLookup.h"

namespace platform {

MappedFile::~MappedFile() { Close(); }

bool MappedFile::Open(const std::string& path) {
  // Any earlier mapping goes first, so a failed Open leaves the object closed.
  Close();
  int fd = OpenRegularForReading(ResolvePath(path));
  if (fd < 0) return false;
  struct stat st;
  // mmap refuses a length of zero.
  if (fstat(fd, &st) != 0 || st.st_size <= 0) {
    ::close(fd);
    return false;
  }
  void* view = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  // The mapping keeps the file alive; the descriptor is not needed any more.
  ::close(fd);
  if (view == MAP_FAILED) return false;
  data_ = static_cast<const uint8_t*>(view);
  size_ = static_cast<size_t>(st.st_size);
  return true;
}

void MappedFile::Close() {
  // munmap needs the mapped length, so size_ is cleared afterwards.
  if (data_) munmap(const_cast<uint8_t*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace platform
