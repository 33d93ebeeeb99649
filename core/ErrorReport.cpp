/*
 * Builds the text of an error box from a message, the tail of the log file and an extra text,
 * passes it to the installed handler or to the stderr default, and turns the answer into a number.
 * The handler lives in one shared slot behind a mutex and is copied out before it runs. The log
 * tail is kept in a small ring of lines, so a log of whatever length needs the same memory.
 */
#include "core/ErrorReport.h"

#include <cstdio>
#include <istream>
#include <mutex>
#include <typeinfo>

#include "core/File.h"
#include "core/Log.h"
#include "core/TypeName.h"
#include "core/FileBuf.h"
#include "platform/CoreFiles.h"

namespace zorel {

namespace {

std::mutex handler_lock;
// Made on first use and never deleted, so the slot is still there for errors reported while static
// objects are being destroyed. Callers hold handler_lock.
ErrorBoxHandler& handler_slot() {
  static ErrorBoxHandler* handler = new ErrorBoxHandler;
  return *handler;
}

int answer_value(ErrorBoxAnswer answer) {
  switch (answer) {
    case ErrorBoxAnswer::cancel:
    case ErrorBoxAnswer::abort: return 1;
    case ErrorBoxAnswer::retry: return 2;
    case ErrorBoxAnswer::ignore: return 4;
    default: return 0;
  }
}

}  // namespace

void set_error_box_handler(ErrorBoxHandler handler) {
  std::lock_guard<std::mutex> guard(handler_lock);
  handler_slot() = std::move(handler);
}

ErrorBoxAnswer default_error_box(const ErrorBox& box) {
  std::fprintf(stderr, "%s\n%s\n", box.caption.c_str(), box.text.c_str());
  std::fflush(stderr);
  return box.default_answer;
}

std::string recent_log_entries(const std::string& path) {
  std::string text = "Recent log entries (\"" + path + "\"):\n";
  constexpr int slots = 10;
  constexpr int slot_size = 260;
  // Zeroed, so that slots no line has reached count as empty and are left out of the text.
  char ring[slots][slot_size] = {};
  // Opened straight through the platform, so that the file layer's own note about the
  // opening does not become the last line shown.
  int fd = platform::FileOpen(path, platform::FileAccess::Read, platform::FileCreation::OpenExisting);
  if (fd >= 0) {
    io::FileBuf buffer(fd, open_mode::in);
    std::istream in(&buffer);
    int slot = 0;
    for (;;) {
      ring[slot][0] = '\0';
      // Up to 258 characters; a longer line stops the reading with its start kept.
      in.getline(ring[slot], slot_size - 1);
      if (in.fail()) break;
      slot = (slot + 1) % slots;
    }
    for (int i = 1; i <= slots; ++i) {
      const char* line = ring[(slot + i) % slots];
      if (line[0] != '\0') text += std::string(line) + "\n";
    }
    // The buffer only attached fd, so closing it leaves the descriptor open and FileClose has to
    // follow.
    buffer.close();
    platform::FileClose(fd);
  }
  text += "\n";
  return text;
}

int report_error(const char* message, const char* caption, int flags, void* owner, const char* extra) {
  try {
    if (!(flags & (2 | 4))) flags &= ~1;
    ErrorBox box;
    box.caption = caption ? caption : "";
    box.owner = owner;
    // Only exactly 3 and 7 change the buttons; 5 or 6 keep the OK box. With no handler installed,
    // 3 and 7 answer retry and so return 2 at once.
    if (flags == 3) {
      box.buttons = ErrorBoxButtons::retry_cancel;
      box.default_answer = ErrorBoxAnswer::retry;
    } else if (flags == 7) {
      box.buttons = ErrorBoxButtons::abort_retry_ignore;
      box.default_answer = ErrorBoxAnswer::retry;
    }
    if (message) box.text = std::string(message) + "\n\n";
    if (default_info_log().attached() && default_log_exists()) {
      // Read from where the log really is, which need not be the current folder.
      LogFileBuf* log = default_log().buffer();
      std::string path = log ? log->opened_path() : std::string();
      if (path.empty()) path = log_file_name();
      box.text += recent_log_entries(path);
    }
    if (extra) box.text += extra;

    // Run from a copy with the lock released: a handler that itself reports an error or installs
    // another handler would otherwise deadlock on the mutex.
    ErrorBoxHandler handler;
    {
      std::lock_guard<std::mutex> guard(handler_lock);
      handler = handler_slot();
    }
    return answer_value(handler ? handler(box) : default_error_box(box));
  } catch (const std::exception& e) {
    default_error_log().entry() << "z::report_error() failed with std::exception: " << e.what() << std::endl;
  } catch (...) {
    default_error_log().entry() << "z::report_error() failed" << std::endl;
  }
  return 1;
}

int report_error_for_exception(const std::exception& e, int flags, void* owner, const char* extra) {
  return report_error(e.what(), type_name(typeid(e)).c_str(), flags, owner, extra);
}

}  // namespace zorel
