#pragma once

namespace Nimb {

// Told of clicks on a list's lines, of its removal and of hover changes.
class ListListener {
public:
  virtual ~ListListener() = default;
  virtual void ListClicked(int theId, int theIdx, int theClickCount) {
    (void)theId;
    (void)theIdx;
    (void)theClickCount;
  }
  virtual void ListClosed(int theId) { (void)theId; }
  virtual void ListHiliteChanged(int theId, int theOldIdx, int theNewIdx) {
    (void)theId;
    (void)theOldIdx;
    (void)theNewIdx;
  }
};

}  // namespace Nimb
