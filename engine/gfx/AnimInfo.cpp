/*
 * Works out how many frames an animation plays and its total time; Compute settles the frame count
 * first, because the per-frame delays are placed and sized by it.
 */
#include "engine/gfx/AnimInfo.h"

#include <cstddef>

namespace Nimb {

void AnimInfo::SetPerFrameDelay(int frame, int delay) {
  if (frame < 0) return;
  if (int(mPerFrameDelay.size()) < frame + 1) mPerFrameDelay.resize(std::size_t(frame) + 1, 0);
  mPerFrameDelay[std::size_t(frame)] = delay;
}

void AnimInfo::Compute(int cels, int beginDelay, int endDelay) {
  mNumCels = cels > 0 ? cels : 1;
  if (mFrameDelay <= 0) mFrameDelay = 1;

  if (mAnimType == AnimType_PingPong && mNumCels > 1) {
    mFrameMap.clear();
    for (int i = 0; i < mNumCels; ++i) mFrameMap.push_back(i);
    // Four cels give 0 1 2 3 2 1, six frames: neither end cel is doubled at a turn.
    for (int i = mNumCels - 2; i >= 1; --i) mFrameMap.push_back(i);
  }
  if (!mFrameMap.empty()) mNumCels = int(mFrameMap.size());

  if (beginDelay > 0) SetPerFrameDelay(0, beginDelay);
  if (endDelay > 0) SetPerFrameDelay(mNumCels - 1, endDelay);

  if (mPerFrameDelay.empty()) {
    mTotalAnimTime = mFrameDelay * mNumCels;
    return;
  }
  mPerFrameDelay.resize(std::size_t(mNumCels), 0);
  mTotalAnimTime = 0;
  // With a frame delay of 10, three frames and beginDelay 50, the total is 50 + 10 + 10 = 70.
  for (int& d : mPerFrameDelay) {
    if (d < 1) d = mFrameDelay;
    mTotalAnimTime += d;
  }
}

}  // namespace Nimb
