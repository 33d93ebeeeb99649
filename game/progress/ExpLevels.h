#pragma once
// The experience table: cumulative thresholds read from the skills document's "exp_levels",
// each step scaled by the difficulty's experience factor. Level L starts at t[L-1].
#include <vector>

namespace zorel {
namespace lumora {
namespace xml {
class Document;
}
}  // namespace lumora

namespace green_vale {

class ExpLevels {
 public:
  // From the skills configuration, scaled by the current difficulty's exp_k (1.0 while no
  // difficulty is current).
  ExpLevels();
  // exp_k multiplies every step (truncated toward zero).
  ExpLevels(const lumora::xml::Document& skills, float exp_k);

  // Past the table the last step repeats; a last step of 0 leaves every experience past the
  // table at the table's own length.
  int level_for(int experience) const;
  // 0 for level 0 or less; past the table the last step repeats (0 with fewer than two steps).
  int threshold_of(int level) const;

  const std::vector<int>& thresholds() const { return thresholds_; }

 private:
  std::vector<int> thresholds_;
};

}  // namespace green_vale
}  // namespace zorel
