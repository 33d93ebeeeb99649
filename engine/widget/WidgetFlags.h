#pragma once
// The flag words that steer the update, draw and hit passes through the widget tree.
// A flag word starts at the manager and is modified on the way down by every node's
// FlagsMod, and behind the top modal widget by the manager's below-modal FlagsMod.

namespace Nimb {

struct WidgetFlags {
  enum : int {
    Update = 0x01,      // call Update / UpdateF
    MarkDirty = 0x02,   // mark the node dirty on every update pass
    Draw = 0x04,        // call Draw
    Clip = 0x08,        // clip to the node's rectangle where the node's clip is set
    AllowMouse = 0x10,  // the node and its subtree can be hit
    AllowFocus = 0x20,  // read by the manager's modal handling
  };
};

struct FlagsMod {
  int addFlags = 0;
  int removeFlags = 0;
};

inline int GetModFlags(int flags, const FlagsMod& mod) {
  return (flags | mod.addFlags) & ~mod.removeFlags;
}

struct ModalFlags {
  int overFlags = 0;
  int underFlags = 0;
  // Turns true when a pass reaches the base modal widget and stays true for the rest of it.
  bool isOver = false;

  int GetFlags() const { return isOver ? overFlags : underFlags; }
};

}  // namespace Nimb
