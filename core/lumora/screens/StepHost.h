#pragma once
// What the screen system asks of the application it runs in: the length of one calculate
// step. The maker's application answers it; the screens never include the application.
#include <cstdint>

namespace zorel {
namespace lumora {

class StepHost {
 public:
  virtual ~StepHost() = default;
  virtual int64_t update_step_ms() const = 0;
};

}  // namespace lumora
}  // namespace zorel
