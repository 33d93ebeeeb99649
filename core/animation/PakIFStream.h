#pragma once
// An input object stream on a named file in a pak archive or on the disk, read through the
// engine's file layer without a buffer of its own: every read asks the file for the whole
// value, so a value the file cuts short is not read at all.
#include <streambuf>
#include <string>

#include "core/io/IStream.h"

namespace Nimb {
struct PFILE;
}

namespace zorel {
namespace lumora {

class PakIFStreamBuf : public std::streambuf {
 public:
  PakIFStreamBuf() = default;
  ~PakIFStreamBuf() override;
  PakIFStreamBuf(const PakIFStreamBuf&) = delete;
  PakIFStreamBuf& operator=(const PakIFStreamBuf&) = delete;

  bool open(const std::string& path);
  void close();
  bool is_open() const { return file_ != nullptr; }

 protected:
  // n bytes as one block: n, or 0 when fewer were left.
  std::streamsize xsgetn(char* destination, std::streamsize n) override;
  // Seeks by offset from the direction and reports the new position. Seeking to an
  // absolute stream position is not served (the base answers -1).
  pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode mode) override;

 private:
  Nimb::PFILE* file_ = nullptr;
};

class PakIFStream : public io::IStream {
 public:
  // Opens the file ("rb") and, when it opened, reads the stream header. Exception mask 0.
  explicit PakIFStream(const std::string& path);
  ~PakIFStream() override;

  void open(const std::string& path);
  bool is_open() const { return buffer_.is_open(); }
  void close();
  // The bytes from the current position to the end of the file; 0 without a file.
  long long bytes_left_in_file();

 private:
  PakIFStreamBuf buffer_;
};

}  // namespace lumora
}  // namespace zorel
