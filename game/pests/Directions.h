#pragma once
// The direction from one point to another as a code 0 to 8 (screen coordinates, y down), by
// which pests and the helper choose their walking and attacking animations.
namespace zorel {
namespace green_vale {

// 0 left, 1 right, 2 up, 3 down, 4 left_up, 5 right_up, 6 left_down, 7 right_down, 8 the
// same point.
int direction_code(int x1, int y1, int x2, int y2);
// The name of codes 0 to 7; "" for any other code.
const char* direction_name(int code);

}  // namespace green_vale
}  // namespace zorel
