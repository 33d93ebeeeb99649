#pragma once
// What a click would do at a point, by the number the field, the shop and the cursor table
// (CursorManager) share; a mode travels as an int.
namespace zorel {
namespace green_vale {

enum CursorMode : int {
  kCursorNone = 0,
  kCursorNormal = 1,
  kCursorGatherProduct = 2,
  kCursorSelect = 3,
  kCursorSelectHelper = 4,
  kCursorPour = 5,
  kCursorAttack = 6,
  kCursorBuy = 7,
  kCursorSell = 8,
  kCursorTalk = 9,
  kCursorHelperPour = 10,
};

}  // namespace green_vale
}  // namespace zorel
