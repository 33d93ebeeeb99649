/*
 * Serves an object stream from the engine's file calls. PakIFStream owns the buffer and attaches
 * it, and the buffer passes block reads and seeks straight to the open file, whose position is
 * therefore the stream's.
 */
#include "core/animation/PakIFStream.h"

#include <cstdio>

#include "engine/res/PakInterfaceBase.h"

namespace zorel {
namespace lumora {

PakIFStreamBuf::~PakIFStreamBuf() { close(); }

bool PakIFStreamBuf::open(const std::string& path) {
  close();
  file_ = Nimb::p_fopen(path.c_str(), "rb");
  return file_ != nullptr;
}

void PakIFStreamBuf::close() {
  if (file_) Nimb::p_fclose(file_);
  file_ = nullptr;
}

std::streamsize PakIFStreamBuf::xsgetn(char* destination, std::streamsize n) {
  if (!file_ || n <= 0 || n > INT32_MAX) return 0;
  // Asks for one item of n bytes, so the answer is all or nothing: a read of 4 with 3 left returns
  // 0.
  return Nimb::p_fread(destination, static_cast<int>(n), 1, file_) == 1 ? n : 0;
}

PakIFStreamBuf::pos_type PakIFStreamBuf::seekoff(off_type offset, std::ios_base::seekdir direction,
                                                 std::ios_base::openmode /*mode*/) {
  if (!file_) return pos_type(off_type(-1));
  int origin = direction == std::ios_base::beg ? SEEK_SET : direction == std::ios_base::cur ? SEEK_CUR : SEEK_END;
  Nimb::p_fseek(file_, static_cast<long>(offset), origin);
  return pos_type(off_type(Nimb::p_ftell(file_)));
}

PakIFStream::PakIFStream(const std::string& path) {
  // The buffer is a member, constructed after the base, so it is attached here, before open()
  // reads through it.
  reset(&buffer_);
  open(path);
}

PakIFStream::~PakIFStream() { close(); }

void PakIFStream::open(const std::string& path) {
  if (buffer_.open(path)) open_stream();
}

void PakIFStream::close() { buffer_.close(); }

long long PakIFStream::bytes_left_in_file() {
  if (!is_open()) return 0;
  std::streambuf* file = rdbuf();
  long long here = static_cast<long long>(file->pubseekoff(0, std::ios_base::cur, std::ios_base::in));
  long long end = static_cast<long long>(file->pubseekoff(0, std::ios_base::end, std::ios_base::in));
  // Measuring moved the file to its end; this returns it to where reading stopped.
  file->pubseekoff(here, std::ios_base::beg, std::ios_base::in);
  return here >= 0 && end > here ? end - here : 0;
}

}  // namespace lumora
}  // namespace zorel
