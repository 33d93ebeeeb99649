#pragma once
// Object streams over files: every save and load of the game opens one of these. The
// streams add binary and their own direction to the mode they are given.
#include "core/FileBuf.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"

namespace zorel {
namespace io {

class IFStream : public IStream {
 public:
  IFStream(const char* path, int mode = open_mode::in, unsigned exception_mask = 0);
  ~IFStream() override;

  void open(const char* path, int mode = open_mode::in, unsigned exception_mask = 0);
  void close();
  FileBuf& file_buffer() { return buffer_file_; }

 private:
  FileBuf buffer_file_;
};

// A file opened with trunc (a whole new file, as every save is) is written beside its place
// as name + ".tmp" and put in place by a successful close, so that a save that fails, or a
// program that stops while saving, leaves the previous file as it was.
class OFStream : public OStream {
 public:
  OFStream(const char* path, int mode = open_mode::out | open_mode::trunc, unsigned exception_mask = 0);
  ~OFStream() override;

  void open(const char* path, int mode = open_mode::out | open_mode::trunc, unsigned exception_mask = 0);
  // Writes everything out and, for a good stream, puts the file in place; a file that
  // cannot be put in place fails the stream.
  void close();
  FileBuf& file_buffer() { return buffer_file_; }

 private:
  bool finish_(bool keep);

  FileBuf buffer_file_;
  std::string target_;  // where a successful close puts the file written to temp_
  std::string temp_;
};

}  // namespace io
}  // namespace zorel
