/*
 * Opens, reads, writes and positions files through the platform's descriptor calls, after
 * translating stream-style mode bits into an access and a creation rule. AbstractFile keeps the
 * mode, which doubles as the open flag, and leaves the system work to do_open and do_close. Failed
 * system calls leave their code in error_, and opening, reading, writing and flushing also log it.
 */
#include "core/File.h"

#include <cerrno>
#include <ostream>

#include "core/Log.h"
#include "platform/CoreFiles.h"

namespace zorel {

bool AbstractFile::open(const char* path, int mode) {
  if (!do_open(path, mode)) return false;
  mode_ = mode;
  return true;
}

bool AbstractFile::close() {
  if (!is_open()) return false;
  if (!do_close()) return false;
  mode_ = 0;
  return true;
}

File::File() = default;

// Closed here because by the time the base destructor runs, do_close of this class can no longer
// be reached.
File::~File() { AbstractFile::close(); }

void File::fail_(const char* what) {
  // Read before anything else, since logging may itself make system calls that change the last
  // error.
  int code = platform::LastError();
  error_.set_code(static_cast<unsigned>(code));
  io_error_log().entry() << what << platform::ErrorMessage(code) << std::endl;
}

bool File::do_open(const char* path, int mode) {
  if (handle_ >= 0) return false;
  using platform::FileAccess;
  using platform::FileCreation;
  FileAccess access = FileAccess::Read;
  FileCreation creation = FileCreation::OpenExisting;
  bool known = true;
  // These three bits do not affect the access, so they are masked out: in | out | binary is 35 and
  // is matched as 3. Combinations not listed, such as app alone (8) or in | out | app (11), fail
  // with EINVAL.
  switch (mode & ~(open_mode::ate | open_mode::binary | open_mode::create_new)) {
    case open_mode::in: break;
    case open_mode::out:
    case open_mode::out | open_mode::app:
      access = FileAccess::Write;
      creation = FileCreation::OpenAlways;
      break;
    case open_mode::out | open_mode::trunc:
      access = FileAccess::Write;
      creation = FileCreation::CreateAlways;
      break;
    case open_mode::in | open_mode::out:
      access = FileAccess::ReadWrite;
      creation = FileCreation::OpenAlways;
      break;
    case open_mode::in | open_mode::out | open_mode::trunc:
      access = FileAccess::ReadWrite;
      creation = FileCreation::CreateAlways;
      break;
    default:
      known = false;
  }
  // Replaces the creation rule chosen above, trunc included, and is refused for a mode that only
  // reads.
  if (mode & open_mode::create_new) {
    if (access == FileAccess::Read) known = false;
    creation = FileCreation::CreateNew;
  }
  std::string name = path ? path : "";
  int fd = -1;
  if (!known) {
    platform::SetLastError(EINVAL);
  } else {
    fd = platform::FileOpen(name, access, creation);
    if (fd >= 0 && (mode & open_mode::ate) && platform::FileSeek(fd, 0, 2) < 0) {
      // Saved across FileClose, which may change the last error; fd = -1 then leads into the
      // common failure path.
      int code = platform::LastError();
      platform::FileClose(fd);
      platform::SetLastError(code);
      fd = -1;
    }
  }
  if (fd < 0) {
    int code = platform::LastError();
    error_.set_code(static_cast<unsigned>(code));
    LogCategory& channel = (mode & open_mode::in) ? io_warning_log() : io_error_log();
    channel.make_entry((mode & open_mode::in) ? 1 : 0)
        << "'" << name << "' open failed: " << platform::ErrorMessage(code) << std::endl;
    // Set again after the logging, so that the caller still finds the reason the open failed.
    platform::SetLastError(code);
    return false;
  }
  handle_ = fd;
  owns_handle_ = true;
  path_ = name;
  io_info_log().make_entry(5) << "'" << name << "' file opened." << std::endl;
  return true;
}

bool File::do_close() {
  if (handle_ < 0) return false;
  bool ok = true;
  // An attached descriptor is left open for its owner. The handle is forgotten even when closing
  // fails, so it is not closed a second time.
  if (owns_handle_) ok = platform::FileClose(handle_);
  handle_ = -1;
  owns_handle_ = false;
  path_.clear();
  return ok;
}

bool File::attach(int handle, int mode) {
  if (is_open() || handle < 0) return false;
  handle_ = handle;
  owns_handle_ = false;
  path_.clear();
  // attach bypasses open(), so the mode is set here; with mode 0 the file would still count as
  // closed.
  set_mode(mode);
  return true;
}

// Returns 0 for a failure as well as for an empty file.
int64_t File::size() {
  int64_t n = platform::FileSize(handle_);
  if (n < 0) {
    error_.set_code(static_cast<unsigned>(platform::LastError()));
    return 0;
  }
  return n;
}

bool File::flush() {
  if (platform::FileSync(handle_)) return true;
  fail_("flush failed: ");
  return false;
}

int64_t File::read(void* data, int64_t n) {
  if (n <= 0) return 0;
  int64_t got = platform::FileRead(handle_, data, static_cast<size_t>(n));
  if (got < 0) {
    fail_("reading failed: ");
    return 0;
  }
  if (mode() & open_mode::binary) return got;

  // Text mode: CR LF becomes LF, and Ctrl-Z ends the text for good.
  char* bytes = static_cast<char*>(data);
  // The text is compacted in place, which works because kept never passes i. The four bytes
  // "a\r\nb" come back as the three bytes "a\nb"; a CR without an LF after it stays.
  int64_t kept = 0;
  for (int64_t i = 0; i < got; ++i) {
    char c = bytes[i];
    if (c == 26) {
      // Steps back onto the Ctrl-Z, so the next read meets it again and returns 0. With 10 bytes
      // read and the mark at index 6, the position moves by -4.
      platform::FileSeek(handle_, -(got - i), 1);
      return kept;
    }
    if (c == '\r') {
      if (i + 1 < got) {
        if (bytes[i + 1] == '\n') continue;
      } else {
        // The pair may straddle two reads: look at the next byte and give it back.
        char next = 0;
        if (platform::FileRead(handle_, &next, 1) == 1) {
          platform::FileSeek(handle_, -1, 1);
          if (next == '\n') continue;
        }
      }
    }
    bytes[kept++] = c;
  }
  return kept;
}

// Writes the bytes unchanged in text mode too, and goes on after a partial write. A result below n
// means a failure.
int64_t File::write(const void* data, int64_t n) {
  const char* bytes = static_cast<const char*>(data);
  int64_t done = 0;
  while (done < n) {
    if (mode() & open_mode::app) platform::FileSeek(handle_, 0, 2);
    int64_t put = platform::FileWrite(handle_, bytes + done, static_cast<size_t>(n - done));
    if (put <= 0) {
      // A write that takes nothing sets no error of its own and would keep the loop going forever,
      // so it counts as a full disk.
      if (put == 0) platform::SetLastError(ENOSPC);
      fail_("writing failed: ");
      break;
    }
    done += put;
  }
  return done;
}

int64_t File::seek(int64_t offset, int origin) {
  switch (origin) {
    case 0:
      if (offset < 0) return -1;
      break;
    case 1:
      break;
    case 2:
      // Refuses a position before the start: in a file of 100 bytes, -100 from the end is position
      // 0 and -120 gives -1. For origin 1 that check is left to the system.
      if (size() < -offset) return -1;
      break;
    default:
      return -1;
  }
  int64_t pos = platform::FileSeek(handle_, offset, origin);
  if (pos < 0) error_.set_code(static_cast<unsigned>(platform::LastError()));
  return pos;
}

}  // namespace zorel
