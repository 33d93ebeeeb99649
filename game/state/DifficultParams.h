#pragma once
// The multipliers of each difficulty (prices paid and received, pest life, waterings needed,
// experience thresholds), read from the common property tree and bound to it, so that an edit
// of a value takes effect at once.
#include <memory>
#include <vector>

namespace zorel {
namespace lumora {
class LumoraPropertyHolder;
}

namespace green_vale {

// Stored as an int in saves and slot records.
enum class Difficult : unsigned { casual = 0, hardcore = 1 };

// "casual", "hardcore", or "unknown" for any other value.
const char* difficulty_name(unsigned difficulty);

class DifficultParams {
 public:
  DifficultParams();
  ~DifficultParams();
  DifficultParams(const DifficultParams&) = delete;
  DifficultParams& operator=(const DifficultParams&) = delete;

  void set_difficulty(unsigned difficulty) { selected_ = difficulty; }
  unsigned get_difficulty() const { return selected_; }

  // The multipliers of the selected difficulty; 1.0 for a difficulty without an entry.
  float get_buy_price_k() const { return pick_(buy_price_); }
  float get_sell_price_k() const { return pick_(sell_price_); }
  float get_bug_life_k() const { return pick_(bug_life_); }
  float get_pour_count_k() const { return pick_(pour_count_); }
  float get_exp_k() const { return pick_(exp_k_); }

  // The instance the rules ask while the main loop runs; null outside it.
  static DifficultParams* current();
  static void make_current(DifficultParams* params);

 private:
  float pick_(const std::vector<float>& table) const { return selected_ < table.size() ? table[selected_] : 1.0f; }

  unsigned selected_ = 0;
  // One entry per difficulty; the bound updaters write into them, so they never grow.
  std::vector<float> buy_price_, sell_price_, bug_life_, pour_count_, exp_k_;
  std::vector<std::shared_ptr<lumora::LumoraPropertyHolder>> holders_;
};

}  // namespace green_vale
}  // namespace zorel
