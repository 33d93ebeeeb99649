#pragma once
// The weather's factors on three timings of a farm: the time a plant needs for a new product,
// the time a plant stays watered and the delay before the next group of pests. Indexed by the
// weather (0 normal, 1 sun, 2 rain), read from "root/common/whether/..." and bound to it.
#include <memory>
#include <string>
#include <vector>

namespace zorel {
namespace lumora {
class LumoraPropertyHolder;
}

namespace green_vale {

class WhetherTable {
 public:
  WhetherTable();
  ~WhetherTable();
  WhetherTable(const WhetherTable&) = delete;
  WhetherTable& operator=(const WhetherTable&) = delete;

  // A weather outside 0..2 throws std::out_of_range.
  float product_k(int weather) const { return product_k_.at(static_cast<size_t>(weather)); }
  float hungry_k(int weather) const { return hungry_k_.at(static_cast<size_t>(weather)); }
  float bug_arrive_k(int weather) const { return bug_arrive_k_.at(static_cast<size_t>(weather)); }

  // The factors of "product", "hungry" or "bug_arrive"; any other name throws
  // std::invalid_argument "Unknown whether k type".
  std::vector<float>& factors(const std::string& name);

 private:
  std::vector<float> product_k_, hungry_k_, bug_arrive_k_;
  std::unique_ptr<lumora::LumoraPropertyHolder> rain_, sun_, normal_;
};

}  // namespace green_vale
}  // namespace zorel
