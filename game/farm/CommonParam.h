#pragma once
// The constants of a new game (starting gold, water and plants) and the bouquet price factor,
// read from "root/common" of the common property tree and bound to it until released.
#include <memory>
#include <string>
#include <vector>

namespace zorel {
namespace lumora {
class LumoraPropertyHolder;
}

namespace green_vale {

class CommonParam {
 public:
  // Reads and binds the values.
  CommonParam();
  ~CommonParam();
  CommonParam(const CommonParam&) = delete;
  CommonParam& operator=(const CommonParam&) = delete;

  // The game's one instance, built on first use and kept to the end of the program.
  static CommonParam& instance();

  int get_gold_at_start() const { return gold_at_start_; }
  int get_water_at_start() const { return water_at_start_; }
  float get_bouquet_price_k() const { return bouquet_price_k_; }
  const std::vector<std::string>& get_vegetations_at_start() const { return vegetations_at_start_; }

  // Ends the binding; the values keep what they last received.
  void release();

 private:
  void set_vegetations_(const std::string& text);

  int gold_at_start_ = 0;
  std::vector<std::string> vegetations_at_start_;
  int water_at_start_ = 0;
  float bouquet_price_k_ = 1.0f;
  std::unique_ptr<lumora::LumoraPropertyHolder> holder_;
};

}  // namespace green_vale
}  // namespace zorel
