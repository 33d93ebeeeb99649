#pragma once
// Stand-in for a playing sound until the audio is built (the stand-in manager hands none
// out). The audio replaces this file.

namespace Nimb {

class DSoundInstance {
 public:
  virtual ~DSoundInstance() = default;
  virtual void SetPan(int /*pan*/) {}
  virtual bool Play(bool /*looping*/, bool /*autoRelease*/) { return false; }
};

}  // namespace Nimb
