#pragma once
// A file buffer that owns its zorel::File.
#include "core/File.h"
#include "core/BasicFileBuf.h"

namespace zorel {
namespace io {

class FileBuf : public BasicFileBuf {
 public:
  FileBuf();
  // Attaches a descriptor opened elsewhere (not owned).
  FileBuf(int handle, int mode);
  ~FileBuf() override;

  FileBuf* open(const char* path, int mode);
  bool is_open() const { return file_.is_open(); }
  // Writes pending output, closes the file and resets the buffer; null on a failure.
  FileBuf* close();
  File& file() { return file_; }

 private:
  File file_;
};

}  // namespace io
}  // namespace zorel
