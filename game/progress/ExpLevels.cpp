/*
 * Turns the configured experience steps into a rising table and answers in both directions: the
 * level for an amount of experience, and the experience at which a level starts. The table is
 * built once in the constructor; both lookups walk or index it and extend it with its last step.
 */
#include "game/progress/ExpLevels.h"

#include <climits>
#include <cstdint>

#include "core/lumora/xml/Document.h"
#include "game/app/GameResourceManager.h"
#include "game/state/DifficultParams.h"

namespace zorel {
namespace green_vale {

namespace {

// Sums and products of configured numbers stay inside int: the data may hold anything.
int clamp_to_int(double value) {
  // Written as a negated test so that NaN, for which every comparison is false, lands here too and
  // becomes 0.
  if (!(value > INT_MIN)) return value != value ? 0 : INT_MIN;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(value);
}

float current_exp_k() {
  const DifficultParams* params = DifficultParams::current();
  return params ? params->get_exp_k() : 1.0f;
}

}  // namespace

ExpLevels::ExpLevels() : ExpLevels(skills_config(), current_exp_k()) {}

ExpLevels::ExpLevels(const lumora::xml::Document& skills, float exp_k) {
  lumora::xml::NodePtr node = skills.find_node("exp_levels");
  if (!node) return;
  int64_t sum = 0;
  for (const lumora::xml::NodePtr& child : node->children) {
    const lumora::xml::Attribute* l = child->attribute("l");
    if (!l) continue;
    // Each step is truncated before it is summed: two steps of 15 at exp_k 1.5 give 22 and 44, not
    // 22 and 45.
    sum += clamp_to_int(static_cast<float>(l->as_int()) * exp_k);
    sum = clamp_to_int(static_cast<double>(sum));
    thresholds_.push_back(static_cast<int>(sum));
  }
}

int ExpLevels::level_for(int experience) const {
  const int n = static_cast<int>(thresholds_.size());
  for (int i = 0; i < n; ++i)
    if (experience < thresholds_[i]) return i;
  if (n == 0) return 0;
  int64_t last = thresholds_[n - 1];
  int64_t step = n == 1 ? last : last - thresholds_[n - 2];
  if (step <= 0) return n;  // no further step is defined
  // With thresholds 100 and 250, experience 600 gives 2 + 350 / 150 = 4, and threshold_of(4) is
  // 250 + 2 * 150 = 550.
  return clamp_to_int(static_cast<double>(n + (experience - last) / step));
}

int ExpLevels::threshold_of(int level) const {
  const int n = static_cast<int>(thresholds_.size());
  if (level <= 0) return 0;
  if (level <= n) return thresholds_[level - 1];
  if (n < 2) return 0;
  int64_t last = thresholds_[n - 1];
  int64_t step = last - thresholds_[n - 2];
  return clamp_to_int(static_cast<double>(last) + static_cast<double>(level - n) * static_cast<double>(step));
}

}  // namespace green_vale
}  // namespace zorel
