#pragma once
// Object streams over files: every save and load of the game opens one of these. The
// streams add binary and their own direction to the mode they are given.
#include "core/io/FileBuf.h"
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

class OFStream : public OStream {
 public:
  OFStream(const char* path, int mode = open_mode::out | open_mode::trunc, unsigned exception_mask = 0);
  ~OFStream() override;

  void open(const char* path, int mode = open_mode::out | open_mode::trunc, unsigned exception_mask = 0);
  void close();
  FileBuf& file_buffer() { return buffer_file_; }

 private:
  FileBuf buffer_file_;
};

}  // namespace io
}  // namespace zorel
