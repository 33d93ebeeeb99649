#pragma once
// Log channels and the log file. An entry started on a channel holds the log buffer's lock
// until its last copy is gone, so entries of different threads never interleave; every
// line of an entry is laid out under the prefix "[channel] error: ".
#include <memory>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>

#include "core/File.h"
#include "core/LogSettings.h"
#include "core/RefsPtr.h"
#include "core/SourceLocation.h"

namespace zorel {

class LogFileBuf : public std::streambuf {
 public:
  static constexpr int text_size = 4096;

  // terminal_only: a buffer without a file, whose errors and warnings go to the terminal.
  explicit LogFileBuf(bool terminal_only = false);
  ~LogFileBuf() override;

  // Stores the file name, and the open mode when the name is not empty (else 0). The file
  // itself is opened on the first flush.
  bool set_file(const char* name, int open_mode);
  const std::string& file_name() const { return file_name_; }
  // Where the file really is once opened (it may land beside the program, in the
  // application-data or the temporary folder); empty before.
  std::string opened_path() const;

  // An entry begins: text of a different channel or level still held is written first.
  void begin_entry(const std::string& channel, int level, int value);
  std::recursive_mutex& lock() { return lock_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool flush_(int_type c);

  std::recursive_mutex lock_;
  bool debugger_attached_;
  bool terminal_only_;
  File file_;
  int open_mode_ = 0;
  std::string file_name_;
  std::unique_ptr<char[]> text_;
  std::string channel_;
  int level_ = log_level_info;
  int value_ = 0;
  std::string prefix_;
  bool prefix_pending_ = true;
  bool new_line_pending_ = false;
};

class LogStream : public std::ostream {
 public:
  // A stream over the buffer that also names the buffer's file (the mode gets "out").
  LogStream(LogFileBuf* buffer, const char* file_name, int open_mode);
  explicit LogStream(LogFileBuf* buffer);
  LogFileBuf* buffer() const { return buffer_; }

  // The guard of one entry: the stream's output sentry plus the buffer's lock.
  class Sentry {
   public:
    explicit Sentry(LogStream& stream);
    ~Sentry();
    Sentry(const Sentry&) = delete;
    Sentry& operator=(const Sentry&) = delete;

   private:
    std::ostream::sentry sentry_;
    std::unique_lock<std::recursive_mutex> lock_;
  };

 private:
  LogFileBuf* buffer_;
};

// One entry in progress. Writing to an entry that is switched off does nothing.
class LogEntry {
 public:
  LogEntry() = default;
  LogEntry(std::ostream* stream, const RefsPtr<LogStream::Sentry>& sentry) : stream_(stream), sentry_(sentry) {}

  std::ostream* stream() const { return stream_; }
  explicit operator bool() const { return stream_ != nullptr; }

  template <typename T>
  LogEntry& operator<<(const T& value) {
    if (stream_) *stream_ << value;
    return *this;
  }
  LogEntry& operator<<(std::ostream& (*manipulator)(std::ostream&)) {
    if (stream_) manipulator(*stream_);
    return *this;
  }
  LogEntry& operator<<(const char* text) {
    if (stream_ && text) *stream_ << text;
    return *this;
  }
  LogEntry& operator<<(const SourceLocation& where);

 private:
  std::ostream* stream_ = nullptr;
  RefsPtr<LogStream::Sentry> sentry_;
};

class LogCategory {
 public:
  // A channel of that name writing to the default log; a null name makes a default channel
  // (no name in the prefix, served by the defaults record).
  LogCategory(const char* name, int level_flags, int value = 0);
  // A channel bound to a stream of its own, with no name and no record.
  LogCategory(LogStream& stream, int level_flags, int value = 0);
  LogCategory(const LogCategory&) = delete;
  LogCategory& operator=(const LogCategory&) = delete;

  LogEntry entry() { return make_entry(value_); }
  LogEntry make_entry(int value);
  // As make_entry, with the record and the prefix of another name.
  LogEntry named_entry(const char* name, int value);

  const std::string& name() const { return name_; }
  // Whether an entry has fetched the channel's stream yet.
  bool attached() const { return stream_ != nullptr; }
  int level() const { return level_; }
  int value() const { return value_; }

 private:
  LogEntry start_(const std::string& name, int value);
  // An entry the settings switch off: errors and warnings of value 0 go to the terminal only.
  LogEntry switched_off_(const std::string& name, int value);

  LogStream* stream_ = nullptr;
  LogStream& (*source_)() = nullptr;
  std::string name_;
  LogSettings* settings_ = nullptr;
  int level_;
  int value_;
};

// The channels of the runtime itself.
LogCategory& default_error_log();
LogCategory& default_warning_log();
LogCategory& default_info_log();
LogCategory& exception_log();  // "exception", error
LogCategory& io_error_log();    // "zorel.io", error
LogCategory& io_warning_log();  // "zorel.io", warning
LogCategory& io_info_log();     // "zorel.io", information

// Starts an entry on the channel and writes the text; the caller ends the line.
LogEntry log_write(LogCategory& channel, const char* text);
LogEntry log_write(LogCategory& channel, char c);

// The process-wide log stream, writing to log_file_name() (opened on first flush).
LogStream& default_log();
// Whether default_log() has been made, without making it.
bool default_log_exists();
// The stream of entries the settings switch off that still go to the terminal.
LogStream& terminal_log();
// The program's base name followed by ".log" / ".log.ini" ("_zorel" without a program path).
const char* log_file_name();
const char* log_ini_file_name();

// Lowers the maximum of each level in the flags to at most value - 1, on the global and
// the defaults record.
void configure_logs(int level_flags, int value);

// Reads the settings file now when it has not been read (the first entry request does it).
void read_log_settings();

}  // namespace zorel
