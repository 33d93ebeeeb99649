/*
 * Connects object streams to files and, for output, decides whether a written file replaces its
 * target. Both stream classes attach their own file buffer first, open the file through open_file
 * and then let open_stream handle the header. Output opened for a whole new file goes to a
 * temporary path, and finish_ later moves it into place or deletes it. That function is shared by
 * close, the destructor and a second open.
 */
#include "core/io/FileStream.h"

#include <exception>

#include "core/FileSystem.h"
#include "platform/FileWrite.h"

namespace zorel {
namespace io {

namespace {

// Opens the file buffer for a stream; on failure the stream fails with the system's
// message followed by the path.
bool open_file(Stream& stream, FileBuf& buffer, const char* path, int mode, unsigned mask,
               const char* shown_path = nullptr) {
  // A stream used again must drop the tables of the previous file, whose entries mean nothing in
  // the new one.
  if (buffer.is_open()) {
    buffer.close();
    stream.clear_tables();
  }
  stream.set_state_and_mask(0, mask);
  if (buffer.open(path, mode)) return true;
  // The error names the path the caller gave, not the temporary one that failed to open.
  ErrorInfo error(shown_path ? shown_path : path, buffer.error_info());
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

OFStream::~OFStream() {
  // A save abandoned by an exception is not put in place.
  finish_(std::uncaught_exceptions() == 0);
}

void OFStream::open(const char* path, int mode, unsigned exception_mask) {
  // The previous file is finished before target_ and temp_ are overwritten, since finish_ needs
  // both.
  if (buffer_file_.is_open()) {
    finish_(true);
    clear_tables();
  }
  std::string name = path ? path : "";
  // Modes with in or app work on the file's present contents, so they open the target itself.
  bool staged = (mode & open_mode::trunc) && !(mode & (open_mode::in | open_mode::app)) && !name.empty();
  target_ = staged ? name : std::string();
  temp_ = staged ? platform::TempPathFor(name) : std::string();
  const char* opened = staged ? temp_.c_str() : path;
  if (open_file(*this, buffer_file_, opened, mode | open_mode::out | open_mode::binary, exception_mask, path) &&
      !failed())
    open_stream();
}

void OFStream::close() {
  bool ok = finish_(true);
  clear_tables();
  // Set last, because it may throw under the exception mask; the file and the tables are done with
  // by then.
  if (!ok) set_state(failbit);
}

bool OFStream::finish_(bool keep) {
  bool ok = true;
  // A stream that has failed is never put in place, whatever the caller asked for.
  keep = keep && good();
  if (buffer_file_.is_open()) {
    // The stream buffer is emptied into the file before the file is flushed. An error here or in
    // closing sends the temporary file to deletion, and the old target stays.
    if (keep) ok = buffer_file_.pubsync() == 0 && buffer_file_.file().flush();
    if (!buffer_file_.close()) ok = false;
  }
  if (!temp_.empty()) {
    if (keep && ok) {
      ok = platform::PutTempInPlace(temp_, target_);
    } else {
      delete_file(temp_.c_str());
    }
  }
  temp_.clear();
  target_.clear();
  // A file that was not to be kept counts as finished, so giving up a failed save does not report
  // another failure.
  return ok || !keep;
}

}  // namespace io
}  // namespace zorel
