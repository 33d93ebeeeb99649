#pragma once
// Small look-ups the front-end dialogs share: their buttons' style and the size a dialog takes
// by default (its background picture's, else the whole window's).
#include <string>

#include "core/math/Dimensions2.h"

namespace zorel {
namespace lumora {
class BasicScreen;
}
namespace green_vale {

// The style of every front-end dialog's plain buttons.
inline constexpr const char* kNormalButtonStyle = "root/button_styles/normal";

// The root control's background picture's size, else 800 by 600.
math::Dimensions2I default_dialog_size(lumora::BasicScreen& screen);

}  // namespace green_vale
}  // namespace zorel
