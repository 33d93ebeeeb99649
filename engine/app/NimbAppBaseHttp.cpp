// The HTTP transfers' results in the demo stream: recorded as they change, and read back in
// the same update during playback, where no socket is opened.
#include "engine/app/NimbAppBase.h"

namespace Nimb {

bool NimbAppBase::IsPlayingBackDemo() const { return mPlayingDemoBuffer; }

bool NimbAppBase::ReplayHTTPResult(int32_t theId, int& theResult, std::string& theContent) {
  if (!mPlayingDemoBuffer || !ReadDemoTimingBlock()) return false;
  if (mDemoIsShortCmd || mDemoCmdNum != DEMO_HTTP_RESULT) return false;
  // Id, result and the content's length must be there before anything is taken.
  if (DemoBytesLeft() < 4 + 1 + 2) {
    DemoPlaybackFailed("the recording is cut short");
    return false;
  }
  int64_t start = mDemoBuffer.GetReadPos();
  if (mDemoBuffer.ReadLong() != theId) {
    mDemoBuffer.SetReadPos(start);  // the command belongs to another transfer
    return false;
  }
  theResult = mDemoBuffer.ReadByte();
  theContent = mDemoBuffer.ReadString();
  mDemoNeedsCommand = true;
  return true;
}

bool NimbAppBase::RecordHTTPResult(int32_t theId, int theResult, const std::string& theContent) {
  if (!mRecordingDemoBuffer) return false;
  WriteDemoCommandHeader(false, DEMO_HTTP_RESULT);
  mDemoBuffer.WriteLong(static_cast<uint32_t>(theId));
  mDemoBuffer.WriteByte(static_cast<uint8_t>(theResult & 0xFF));
  mDemoBuffer.WriteString(theContent);
  return true;
}

}  // namespace Nimb
