/*
 * Joins a stream buffer to the File it owns; close() ends the current mode while the file is still
 * open, then closes it, and returns null if either step fails or nothing was open.
 */
#include "core/FileBuf.h"

namespace zorel {
namespace io {

FileBuf::FileBuf() { attach_file_(&file_); }

FileBuf::FileBuf(int handle, int mode) {
  attach_file_(&file_);
  file_.attach(handle, mode);
}

FileBuf::~FileBuf() { close(); }

FileBuf* FileBuf::open(const char* path, int mode) { return file_.open(path, mode) ? this : nullptr; }

FileBuf* FileBuf::close() {
  bool ok = true;
  if (file_.is_open()) {
    if (!end_mode_()) ok = false;
    if (!file_.close()) ok = false;
  } else {
    end_mode_();
    ok = false;
  }
  return ok ? this : nullptr;
}

}  // namespace io
}  // namespace zorel
