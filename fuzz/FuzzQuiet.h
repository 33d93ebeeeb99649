#pragma once
// Fuzz targets of the maker's layers keep their logs and message boxes quiet: a damaged file
// is expected on every run, and its log lines or boxes would only slow the fuzzer down.
#include "core/Log.h"
#include "platform/MessageBox.h"

namespace fuzzing {

inline void QuietMakerOnce() {
  static const bool quiet = [] {
    zorel::configure_logs(zorel::log_flag_error | zorel::log_flag_warning | zorel::log_flag_info, -2147483647);
    platform::SetMessageBoxHandler([](const platform::MessageBoxRequest&) { return 1; });
    return true;
  }();
  (void)quiet;
}

}  // namespace fuzzing
