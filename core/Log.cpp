#include "core/Log.h"

#include <atomic>
#include <cstring>
#include <istream>

#include "core/FileSystem.h"
#include "core/FileBuf.h"
#include "platform/CoreFiles.h"

namespace zorel {

namespace {

// Logging suspended for this thread while it opens a log file or reads the settings, so
// that the file layer's own entries do not come back into the log being opened. Only the
// thread doing that work is held back: other threads' entries wait for the buffer's lock
// and are written afterwards instead of being lost.
thread_local int suspended_here = 0;

struct SuspendHere {
  SuspendHere() { ++suspended_here; }
  ~SuspendHere() { --suspended_here; }
};

}  // namespace

// ---- the log buffer ----

LogFileBuf::LogFileBuf(bool terminal_only) : debugger_attached_(platform::DebuggerAttached()), terminal_only_(terminal_only) {}

LogFileBuf::~LogFileBuf() {
  if (text_ && pptr() > pbase()) flush_(traits_type::eof());
}

bool LogFileBuf::set_file(const char* name, int open_mode) {
  file_name_ = name ? name : "";
  open_mode_ = file_name_.empty() ? 0 : open_mode;
  return true;
}

std::string LogFileBuf::opened_path() const { return file_.is_open() ? file_.path() : std::string(); }

void LogFileBuf::begin_entry(const std::string& channel, int level, int value) {
  if (text_ && pptr() > pbase() && (level != level_ || channel != channel_)) flush_(traits_type::eof());
  channel_ = channel;
  level_ = level;
  value_ = value;
  prefix_ = "[" + channel + "] ";
  if (level == log_level_error) prefix_ += "error: ";
  if (level == log_level_warning) prefix_ += "warning: ";
  prefix_pending_ = true;
  new_line_pending_ = false;
}

LogFileBuf::int_type LogFileBuf::overflow(int_type c) {
  if (!(open_mode_ & open_mode::out) && !terminal_only_) return traits_type::eof();
  if (!text_) {
    text_.reset(new char[text_size]);
    // Two bytes stay free: one for the character that overflows, one for the terminator.
    setp(text_.get(), text_.get() + text_size - 2);
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  return flush_(c) ? traits_type::not_eof(c) : traits_type::eof();
}

int LogFileBuf::sync() {
  if (!text_ || pptr() == pbase()) return 0;
  return flush_(traits_type::eof()) ? 0 : -1;
}

bool LogFileBuf::flush_(int_type c) {
  char* end = pptr();
  if (!traits_type::eq_int_type(c, traits_type::eof())) *end++ = traits_type::to_char_type(c);
  *end = '\0';
  size_t length = static_cast<size_t>(end - pbase());
  setp(text_.get(), text_.get() + text_size - 2);
  if (length == 0) return true;

  if (!file_.is_open() && !file_name_.empty()) {
    // The file layer logs its own opening; that must not come back into this log.
    bool opened;
    {
      SuspendHere suspend;
      opened = open_file_resolved(file_, file_name_.c_str(), open_mode_);
    }
    if (!opened) {
      platform::DebuggerOutput("[log] error: '" + file_name_ + "' cannot be opened; the log file is not written.\n");
      file_name_.clear();
    }
  }

  std::string out;
  out.reserve(length + prefix_.size() * 4);
  std::string blanks(prefix_.size(), ' ');
  if (prefix_pending_) {
    out += prefix_;
    prefix_pending_ = false;
  } else if (new_line_pending_) {
    out += blanks;
    new_line_pending_ = false;
  }
  const char* text = text_.get();
  for (size_t i = 0; i < length; ++i) {
    out += text[i];
    if (text[i] == '\n' && i + 1 < length) out += blanks;
  }
  if (text[length - 1] == '\n') new_line_pending_ = true;

  // Errors and warnings (those of value 0: the ones that report a problem rather than
  // trace) always reach the terminal, so that a damaged data file is never silent.
  if ((debugger_attached_ || value_ == 0) && level_ <= log_level_warning) platform::DebuggerOutput(out);
  if (terminal_only_) return true;
  bool written = false;
  if (file_.is_open()) {
    // The file layer reports a failed write on a channel of this same log: held back here,
    // or a full disk would have the log write about its own failure without end.
    int code = 0;
    {
      SuspendHere suspend;
      written = file_.write(out.data(), static_cast<int64_t>(out.size())) == static_cast<int64_t>(out.size());
      if (!written) code = platform::LastError();
    }
    if (!written) {
      // The log goes quiet for good and says so once, where a terminal shows it.
      std::string name = file_.path();
      file_.close();
      file_name_.clear();
      platform::DebuggerOutput("[log] error: '" + name + "' cannot be written (" + platform::ErrorMessage(code) +
                               "); logging to it stops.\n");
    }
  }
  return debugger_attached_ || written;
}

// ---- streams and entries ----

LogStream::LogStream(LogFileBuf* buffer, const char* file_name, int open_mode) : std::ostream(buffer), buffer_(buffer) {
  if (buffer) buffer->set_file(file_name, open_mode | open_mode::out);
}

LogStream::LogStream(LogFileBuf* buffer) : std::ostream(buffer), buffer_(buffer) {}

LogStream::Sentry::Sentry(LogStream& stream) : sentry_(stream) {
  if (stream.buffer()) lock_ = std::unique_lock<std::recursive_mutex>(stream.buffer()->lock());
}

LogStream::Sentry::~Sentry() = default;

LogEntry& LogEntry::operator<<(const SourceLocation& where) {
  if (!stream_) return *this;
  if (where.file && *where.file) *stream_ << where.file << '(' << where.line << ") : ";
  if (where.function && *where.function) *stream_ << where.function << " : ";
  return *this;
}

// ---- settings file ----

namespace {

// 0: not read, 1: being read, 2: read.
std::atomic<int> settings_state{0};

std::vector<std::string> read_settings_now() {
  std::vector<std::string> problems;
  SuspendHere suspend;
  try {
    File file;
    if (open_file_resolved(file, log_ini_file_name(), open_mode::in)) {
      io::FileBuf buffer(file.handle(), open_mode::in);
      std::istream in(&buffer);
      problems = log_settings().read(in);
    }
  } catch (...) {
    problems.push_back("the settings could not be read");
  }
  settings_state.store(2);
  return problems;
}

}  // namespace

void read_log_settings() {
  if (settings_state.load() == 2) return;
  std::vector<std::string> problems;
  {
    std::lock_guard<std::recursive_mutex> guard(log_lock());
    // A request made while the settings are being read (the file layer logging its own
    // work) finds logging suspended and goes on without them.
    int expected = 0;
    if (settings_state.compare_exchange_strong(expected, 1)) problems = read_settings_now();
  }
  for (const std::string& problem : problems)
    default_warning_log().entry() << log_ini_file_name() << ", " << problem << "; skipped." << std::endl;
}

// ---- channels ----

LogCategory::LogCategory(const char* name, int level_flags, int value)
    : source_(&default_log), level_(log_level_from_flags(level_flags)), value_(value) {
  if (name) {
    name_ = name;
    std::lock_guard<std::recursive_mutex> guard(log_lock());
    settings_ = &log_settings().record(name_);
  }
}

LogCategory::LogCategory(LogStream& stream, int level_flags, int value)
    : stream_(&stream), level_(log_level_from_flags(level_flags)), value_(value) {}

LogEntry LogCategory::make_entry(int value) {
  read_log_settings();
  if (suspended_here > 0) return LogEntry();
  LogSettingsTable& table = log_settings();
  const LogSettings& own = settings_ ? *settings_ : table.defaults();
  if (!table.global().allows(level_, value) || !own.allows(level_, value)) return switched_off_(name_, value);
  return start_(name_, value);
}

LogEntry LogCategory::switched_off_(const std::string& name, int value) {
  // The settings switch the log file off, not the terminal: problems still show there.
  if (level_ > log_level_warning || value != 0 || !source_) return LogEntry();
  RefsPtr<LogStream::Sentry> sentry(new LogStream::Sentry(terminal_log()));
  terminal_log().buffer()->begin_entry(name, level_, value);
  return LogEntry(&terminal_log(), sentry);
}

LogEntry LogCategory::named_entry(const char* name, int value) {
  read_log_settings();
  if (suspended_here > 0) return LogEntry();
  std::string key = name ? name : "";
  LogSettingsTable& table = log_settings();
  if (!table.global().allows(level_, value)) return switched_off_(key, value);
  const LogSettings* own;
  {
    std::lock_guard<std::recursive_mutex> guard(log_lock());
    own = table.find(key);
  }
  if (!(own ? *own : table.defaults()).allows(level_, value)) return switched_off_(key, value);
  return start_(key, value);
}

LogEntry LogCategory::start_(const std::string& name, int value) {
  LogStream* stream;
  {
    std::lock_guard<std::recursive_mutex> guard(log_lock());
    if (!stream_) {
      if (!source_) return LogEntry();
      stream_ = &source_();
    }
    stream = stream_;
  }
  // The buffer's lock is waited for without the log lock held, so that a thread inside an
  // entry that needs the log lock (a nested entry, a channel made on first use) never waits
  // for a thread that waits for this buffer.
  RefsPtr<LogStream::Sentry> sentry(new LogStream::Sentry(*stream));
  if (LogFileBuf* buffer = stream->buffer()) buffer->begin_entry(name, level_, value);
  return LogEntry(stream, sentry);
}

LogCategory& default_error_log() {
  static LogCategory* channel = new LogCategory(nullptr, log_flag_error);
  return *channel;
}
LogCategory& default_warning_log() {
  static LogCategory* channel = new LogCategory(nullptr, log_flag_warning);
  return *channel;
}
LogCategory& default_info_log() {
  static LogCategory* channel = new LogCategory(nullptr, log_flag_info);
  return *channel;
}
LogCategory& exception_log() {
  static LogCategory* channel = new LogCategory("exception", log_flag_error);
  return *channel;
}
LogCategory& io_error_log() {
  static LogCategory* channel = new LogCategory("zorel.io", log_flag_error);
  return *channel;
}
LogCategory& io_warning_log() {
  static LogCategory* channel = new LogCategory("zorel.io", log_flag_warning);
  return *channel;
}
LogCategory& io_info_log() {
  static LogCategory* channel = new LogCategory("zorel.io", log_flag_info);
  return *channel;
}

LogEntry log_write(LogCategory& channel, const char* text) {
  LogEntry entry = channel.entry();
  entry << text;
  return entry;
}

LogEntry log_write(LogCategory& channel, char c) {
  LogEntry entry = channel.entry();
  entry << c;
  return entry;
}

// ---- the default log ----

namespace {

std::atomic<LogStream*> the_default_log{nullptr};

std::string base_name_with(const char* suffix) {
  PathString base;
  std::string name = module_base_name(base) > 0 ? std::string(base.begin(), base.end()) : std::string("_zorel");
  return name + suffix;
}

}  // namespace

LogStream& default_log() {
  if (LogStream* log = the_default_log.load()) return *log;
  std::lock_guard<std::recursive_mutex> guard(log_lock());
  if (!the_default_log.load()) {
    // Never destroyed: entries may be written while static objects are torn down.
    the_default_log.store(new LogStream(new LogFileBuf, log_file_name(), open_mode::out | open_mode::trunc));
  }
  return *the_default_log.load();
}

bool default_log_exists() { return the_default_log.load() != nullptr; }

LogStream& terminal_log() {
  // Never destroyed, as the default log.
  static LogStream* stream = new LogStream(new LogFileBuf(true));
  return *stream;
}

const char* log_file_name() {
  static const std::string* name = new std::string(base_name_with(".log"));
  return name->c_str();
}

const char* log_ini_file_name() {
  static const std::string* name = new std::string(base_name_with(".log.ini"));
  return name->c_str();
}

void configure_logs(int level_flags, int value) {
  std::lock_guard<std::recursive_mutex> guard(log_lock());
  LogSettingsTable& table = log_settings();
  for (int level = 0; level < 3; ++level) {
    if (!(level_flags & (1 << level))) continue;
    table.global().lower_below(level, value);
    table.defaults().lower_below(level, value);
  }
}

}  // namespace zorel
