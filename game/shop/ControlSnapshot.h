#pragma once
// A picture of a control and its children at full size, drawn into memory: what the pop-up
// animations stretch while the real control is hidden.
#include <memory>

namespace Nimb {
class MemoryImage;
}

namespace zorel {
namespace lumora {
class Control;
}

namespace green_vale {

std::shared_ptr<Nimb::MemoryImage> snapshot_control(lumora::Control& control);

}  // namespace green_vale
}  // namespace zorel
