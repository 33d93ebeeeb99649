#include "core/io/FileStream.h"

namespace zorel {
namespace io {

namespace {

// Opens the file buffer for a stream; on failure the stream fails with the system's
// message followed by the path.
bool open_file(Stream& stream, FileBuf& buffer, const char* path, int mode, unsigned mask) {
  if (buffer.is_open()) {
    buffer.close();
    stream.clear_tables();
  }
  stream.set_state_and_mask(0, mask);
  if (buffer.open(path, mode)) return true;
  ErrorInfo error(path, buffer.error_info());
  stream.fail_with_(failbit, &error);
  return false;
}

}  // namespace

IFStream::IFStream(const char* path, int mode, unsigned exception_mask) {
  reset(&buffer_file_);
  open(path, mode, exception_mask);
}

IFStream::~IFStream() { buffer_file_.close(); }

void IFStream::open(const char* path, int mode, unsigned exception_mask) {
  if (open_file(*this, buffer_file_, path, mode | open_mode::in | open_mode::binary, exception_mask) && !failed())
    open_stream();
}

void IFStream::close() {
  buffer_file_.close();
  clear_tables();
}

OFStream::OFStream(const char* path, int mode, unsigned exception_mask) {
  reset(&buffer_file_);
  open(path, mode, exception_mask);
}

OFStream::~OFStream() { buffer_file_.close(); }

void OFStream::open(const char* path, int mode, unsigned exception_mask) {
  if (open_file(*this, buffer_file_, path, mode | open_mode::out | open_mode::binary, exception_mask) && !failed())
    open_stream();
}

void OFStream::close() {
  buffer_file_.close();
  clear_tables();
}

}  // namespace io
}  // namespace zorel
