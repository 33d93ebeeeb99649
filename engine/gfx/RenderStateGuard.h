#pragma once
// Sets a render state for the life of a scope and puts the previous value back at its end.
#include <cstdint>

#include "platform/Device3D.h"

namespace Nimb {

class RenderStateGuard {
 public:
  RenderStateGuard(platform::Device3D* device, uint32_t state, uint32_t value) : mDevice(device), mState(state) {
    if (mDevice) {
      mDevice->GetRenderState(mState, &mValue);
      mDevice->SetRenderState(mState, value);
    }
  }
  ~RenderStateGuard() {
    if (mDevice) mDevice->SetRenderState(mState, mValue);
  }
  RenderStateGuard(const RenderStateGuard&) = delete;
  RenderStateGuard& operator=(const RenderStateGuard&) = delete;

 private:
  platform::Device3D* mDevice;
  uint32_t mState;
  uint32_t mValue = 0;
};

}  // namespace Nimb
