#pragma once
// The animation record of an animated image: how its cels play and for how long.
#include <vector>

namespace Nimb {

class AnimInfo {
 public:
  enum AnimType { AnimType_None = 0, AnimType_Once = 1, AnimType_PingPong = 2, AnimType_Loop = 3 };

  int mAnimType = AnimType_None;
  int mFrameDelay = 1;
  int mNumCels = 1;
  std::vector<int> mPerFrameDelay;
  std::vector<int> mFrameMap;  // cel index for each frame played
  int mTotalAnimTime = 0;

  // Grows the per-frame delays with zeros as far as needed.
  void SetPerFrameDelay(int frame, int delay);
  // Settles the frame count, the frame map of a ping-pong image and the total time.
  void Compute(int cels, int beginDelay = 0, int endDelay = 0);
};

}  // namespace Nimb
