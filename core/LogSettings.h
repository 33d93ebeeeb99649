#pragma once
// Which log entries pass: one record per channel name plus the global gate "!" and the
// defaults "*", configured by the program's ".log.ini" file.
#include <atomic>
#include <climits>
#include <istream>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace zorel {

// Levels, and the flags that name several of them at once.
constexpr int log_level_error = 0;
constexpr int log_level_warning = 1;
constexpr int log_level_info = 2;
constexpr int log_flag_error = 1;
constexpr int log_flag_warning = 2;
constexpr int log_flag_info = 4;

// The level a channel built from flags takes: error before warning before information.
int log_level_from_flags(int flags);

struct LogSettings {
  // Entries are tested without the log lock, so the fields are atomics.
  std::atomic<int> suspend{0};
  std::atomic<int> maximum[3];

  LogSettings();
  LogSettings(const LogSettings& other);
  LogSettings& operator=(const LogSettings& other);

  bool allows(int level, int value) const {
    return suspend.load(std::memory_order_relaxed) <= 0 &&
           maximum[level].load(std::memory_order_relaxed) >= value;
  }
  // The settings file's rule for one number: raise, set to 0, or lower.
  void apply(int level, int value);
  // Lowers the maximum to at most value - 1.
  void lower_below(int level, int value);
};

class LogSettingsTable {
 public:
  LogSettings& global() { return global_; }
  LogSettings& defaults() { return defaults_; }
  // The record of a channel name, made from the defaults when new. The reference stays
  // valid for the table's life.
  LogSettings& record(const std::string& name);
  LogSettings* find(const std::string& name);
  void copy_defaults_to_records();

  // Reads settings text. A line that cannot be understood is skipped; the returned list
  // says which and why ("line 3: ...").
  std::vector<std::string> read(std::istream& in);

 private:
  LogSettings global_;
  LogSettings defaults_;
  std::unordered_map<std::string, LogSettings> records_;
};

// The process-wide table and the log lock that guards it and the start of every entry.
LogSettingsTable& log_settings();
std::recursive_mutex& log_lock();

}  // namespace zorel
