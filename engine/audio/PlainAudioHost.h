#pragma once
// A stand-in for the application's side of AudioHost: a fixed data folder, the platform's
// tick count (or a clock set by hand) and problems kept in memory and written to stderr.
#include <string>
#include <vector>

#include "engine/audio/AudioHost.h"

namespace Nimb {

class PlainAudioHost : public AudioHost {
 public:
  explicit PlainAudioHost(std::string appDataFolder = std::string()) : appDataFolder_(std::move(appDataFolder)) {}

  std::string GetAppDataFolder() const override { return appDataFolder_; }
  uint32_t TickCount() const override;
  void LogProblem(const std::string& message) override;

  void SetAppDataFolder(const std::string& folder) { appDataFolder_ = folder; }
  // From then on TickCount answers this value instead of the platform's clock.
  void SetFixedTicks(uint32_t ticks) {
    fixedTicks_ = ticks;
    useFixedTicks_ = true;
  }
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  const std::vector<std::string>& Problems() const { return problems_; }

 private:
  std::string appDataFolder_;
  uint32_t fixedTicks_ = 0;
  bool useFixedTicks_ = false;
  bool quiet_ = false;
  std::vector<std::string> problems_;
};

}  // namespace Nimb
