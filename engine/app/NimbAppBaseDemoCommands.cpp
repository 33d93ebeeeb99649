// The command stream of a demo, written and read in one place: per command a 4-bit update
// delta, a form bit (1 short), a 1- or 5-bit kind and its payload, packed least significant
// bit first. Input is recorded from the window messages the update cycle handles, and played
// back by turning each input command into the window message it was recorded from and handing
// that to the same handler (NimbAppBaseMessages.cpp). Data blocks (file reads, buffers) are
// recorded and read back by their owners at the same point of the same update.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/NimbAppBase.h"
#include "engine/widget/WidgetManager.h"

namespace Nimb {

using namespace platform;

namespace {

// Bits each fixed payload needs, by form and kind; -1 for kinds whose owners read them.
int PayloadBits(bool shortForm, int kind) {
  if (shortForm) return kind == DEMO_MOUSE_SMALL_MOVE ? 12 : 4;
  switch (kind) {
    case DEMO_MOUSE_POSITION: return 24;
    case DEMO_ACTIVATE_APP: return 1;
    case DEMO_SIZE: return 8;
    case DEMO_KEY_DOWN:
    case DEMO_KEY_UP: return 8;
    case DEMO_KEY_CHAR: return 9;  // at least the width bit and 8 bits
    case DEMO_CLOSE:
    case DEMO_MOUSE_ENTER:
    case DEMO_MOUSE_EXIT:
    case DEMO_LOADING_COMPLETE:
    case DEMO_IDLE: return 0;
    case DEMO_MOUSE_WHEEL: return 8;
    case DEMO_VIDEO_DATA: return 16;
    default: return -1;
  }
}

bool IsOwnerKind(int kind) {
  return kind == DEMO_REGISTRY_READ || kind == DEMO_REGISTRY_WRITE || kind == DEMO_FILE_READ ||
         kind == DEMO_HTTP_RESULT || kind == DEMO_SYNC;
}

// The mouse message a button command was recorded from; 0 for numbers no message makes.
uint32_t MessageOfButton(bool down, int button) {
  static const uint32_t kMessages[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
                                       WM_RBUTTONUP,   WM_RBUTTONDBLCLK, WM_MBUTTONDOWN, WM_MBUTTONUP};
  for (uint32_t msg : kMessages) {
    bool d = false;
    int b = 0;
    if (MouseButtonOfMessage(msg, d, b) && d == down && b == button) return msg;
  }
  return 0;
}

}  // namespace

// ---- Timing and headers ----

void NimbAppBase::WriteDemoTimingBlock() {
  while (mUpdateCount - mLastDemoUpdateCnt > 15) {
    mDemoBuffer.WriteNumBits(15, 4);
    mLastDemoUpdateCnt += 15;
    mDemoBuffer.WriteNumBits(0, 1);
    mDemoBuffer.WriteNumBits(DEMO_IDLE, 5);
  }
  mDemoBuffer.WriteNumBits(mUpdateCount - mLastDemoUpdateCnt, 4);
  mLastDemoUpdateCnt = mUpdateCount;
}

void NimbAppBase::WriteDemoCommandHeader(bool shortForm, int kind) {
  WriteDemoTimingBlock();
  mDemoBuffer.WriteNumBits(shortForm ? 1 : 0, 1);
  mDemoBuffer.WriteNumBits(kind, shortForm ? 1 : 5);
}

void NimbAppBase::RecordDemoCommand(int kind) { WriteDemoCommandHeader(false, kind); }

bool NimbAppBase::ReadDemoTimingBlock() {
  if (mDemoNeedsCommand) {
    if (mDemoEnded) return false;
    int64_t bitsLeft = mDemoBuffer.GetDataLen() * 8 - mDemoBuffer.GetReadPos();
    // The zero bits that fill the recording's last byte are not a command.
    if (bitsLeft < 6) {
      mDemoEnded = true;
      return false;
    }
    int64_t headerStart = mDemoBuffer.GetReadPos();
    int delta = mDemoBuffer.ReadNumBits(4, false);
    bool shortForm = mDemoBuffer.ReadNumBits(1, false) == 1;
    int kindBits = shortForm ? 1 : 5;
    if (bitsLeft < 5 + kindBits) {
      mDemoBuffer.SetReadPos(headerStart);
      mDemoEnded = true;
      return false;
    }
    mLastDemoUpdateCnt += delta;
    mDemoIsShortCmd = shortForm;
    mDemoCmdNum = mDemoBuffer.ReadNumBits(kindBits, false);
    mDemoNeedsCommand = false;
  }
  return mUpdateCount == mLastDemoUpdateCnt;
}

bool NimbAppBase::ReadDemoCommandOfKind(int theKind) {
  bool due = ReadDemoTimingBlock();
  if (mDemoEnded) {
    DemoPlaybackFailed("the recording ends where this run reads more of it");
    return false;
  }
  if (!due || mDemoIsShortCmd || mDemoCmdNum != theKind) {
    DemoPlaybackFailed("the recording and this run have parted at update " + std::to_string(mUpdateCount));
    return false;
  }
  return true;
}

bool NimbAppBase::ReadDemoAnswer(int theKind, bool& theFlag) {
  if (!ReadDemoCommandOfKind(theKind)) return false;
  mDemoNeedsCommand = true;
  if (mDemoBuffer.GetDataLen() * 8 - mDemoBuffer.GetReadPos() < 1) {
    DemoPlaybackFailed("the recording is cut short");
    return false;
  }
  theFlag = mDemoBuffer.ReadNumBits(1, false) != 0;
  return true;
}

int64_t NimbAppBase::DemoBytesLeft() const {
  int64_t bits = mDemoBuffer.GetDataLen() * 8 - mDemoBuffer.GetReadPos();
  return bits > 0 ? bits / 8 : 0;
}

bool NimbAppBase::ReadDemoBytes(Buffer& theTarget, int64_t theCount) {
  if (theCount < 0 || theCount > DemoBytesLeft()) return false;
  theTarget.Clear();
  std::vector<uint8_t> bytes(static_cast<size_t>(theCount));
  if (theCount > 0) mDemoBuffer.ReadBytes(bytes.data(), bytes.size());
  theTarget.WriteBytes(bytes.data(), bytes.size());
  return true;
}

// ---- Input: window messages to commands ----

void NimbAppBase::RecordDeferredMessage(const MessageRecord& theMsg) {
  const uint32_t msg = theMsg.message;
  if (msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONUP) {
    // In drawing-area coordinates already (ProcessDeferredMessages maps them).
    int x = LowWordSigned(theMsg.lParam), y = HighWordSigned(theMsg.lParam);
    int dx = x - mLastDemoMouseX, dy = y - mLastDemoMouseY;
    if (dx > 31 || dx < -31 || dy > 31 || dy < -31) {
      WriteDemoCommandHeader(false, DEMO_MOUSE_POSITION);
      mDemoBuffer.WriteNumBits(x, 12);
      mDemoBuffer.WriteNumBits(y, 12);
    } else {
      // Every mouse message moves the widgets' mouse when it is handled, even to where it
      // already was; a move of no distance is recorded too, so a replay makes the same calls.
      WriteDemoCommandHeader(true, DEMO_MOUSE_SMALL_MOVE);
      mDemoBuffer.WriteNumBits(dx, 6);
      mDemoBuffer.WriteNumBits(dy, 6);
    }
    mLastDemoMouseX = x;
    mLastDemoMouseY = y;
    bool down = false;
    int button = 0;
    if (MouseButtonOfMessage(msg, down, button)) {
      WriteDemoCommandHeader(true, DEMO_MOUSE_BUTTON);
      mDemoBuffer.WriteNumBits(down ? 1 : 0, 1);
      mDemoBuffer.WriteNumBits(button, 3);
    }
    return;
  }
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      WriteDemoCommandHeader(false, DEMO_KEY_DOWN);
      mDemoBuffer.WriteNumBits(static_cast<int32_t>(theMsg.wParam), 8);
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      WriteDemoCommandHeader(false, DEMO_KEY_UP);
      mDemoBuffer.WriteNumBits(static_cast<int32_t>(theMsg.wParam), 8);
      break;
    case WM_CHAR:
      WriteDemoCommandHeader(false, DEMO_KEY_CHAR);
      mDemoBuffer.WriteNumBits(1, 1);  // always wide
      mDemoBuffer.WriteNumBits(static_cast<int32_t>(theMsg.wParam), 16);
      break;
    case WM_MOUSEWHEEL:
      WriteDemoCommandHeader(false, DEMO_MOUSE_WHEEL);
      mDemoBuffer.WriteNumBits(HighWordSigned(static_cast<intptr_t>(theMsg.wParam)) / WHEEL_DELTA, 8);
      break;
    case WM_SIZE:
      WriteDemoCommandHeader(false, DEMO_SIZE);
      mDemoBuffer.WriteBoolean(theMsg.wParam == SIZE_MINIMIZED);
      break;
    case WM_CLOSE:
      if (IsAppWindow(theMsg.window)) RecordDemoCommand(DEMO_CLOSE);
      break;
    case WM_ACTIVATEAPP:
      if (theMsg.window == mHWnd) {
        WriteDemoCommandHeader(false, DEMO_ACTIVATE_APP);
        mDemoBuffer.WriteNumBits(theMsg.wParam != 0 ? 1 : 0, 1);
      }
      break;
    default:
      break;
  }
}

void NimbAppBase::RecordVideoData() {
  WriteDemoCommandHeader(false, DEMO_VIDEO_DATA);
  mDemoBuffer.WriteBoolean(mIsWindowed);
  mDemoBuffer.WriteByte(static_cast<uint8_t>(mSyncRefreshRate));
}

// ---- Playback: commands to window messages ----

void NimbAppBase::ProcessDemo() {
  // The recording stands still while the player works one of its dialogs.
  while (mPlayingDemoBuffer && !mShutdown && !mPlayerDialog) {
    if (mUpdateCount != mLastDemoUpdateCnt) break;
    if (mDemoEnded) break;
    if (!ReadDemoTimingBlock()) break;
    mDemoNeedsCommand = true;
    ProcessDemoCommand();
  }
  // The recorded input ends where the bytes end; the quiet updates after the last command go
  // on to the end update the recording was saved at, and there the replay is over. (A stream
  // whose last command stands past the header's end update ends with that command.)
  if (mPlayingDemoBuffer && mDemoEnded && !mShutdown && !mPlayerDialog && mUpdateCount >= mLastDemoUpdateCnt &&
      mUpdateCount >= mDemoLength) {
    std::fprintf(stderr, "[demo] playback reached the recording's end at update %d\n", mUpdateCount);
    mManualShutdown = true;
    Shutdown();
  }
}

void NimbAppBase::ProcessDemoCommand() {
  const bool shortForm = mDemoIsShortCmd;
  const int kind = mDemoCmdNum;
  if (!shortForm && IsOwnerKind(kind)) {
    // Its owner reads such a command during the update it belongs to; reaching it here
    // means the run no longer asks what the recording answered.
    DemoPlaybackFailed("the recording and this run have parted at update " + std::to_string(mUpdateCount));
    return;
  }
  int need = PayloadBits(shortForm, kind);
  if (need < 0) {
    DemoPlaybackFailed("unknown command " + std::to_string(kind) + " at update " + std::to_string(mUpdateCount));
    return;
  }
  int64_t bitsLeft = mDemoBuffer.GetDataLen() * 8 - mDemoBuffer.GetReadPos();
  if (bitsLeft < need) {
    DemoPlaybackFailed("the recording is cut short");
    return;
  }
  MessageRecord input;
  if (DecodeDemoCommand(shortForm, kind, input)) HandleDeferredMessage(input);
}

bool NimbAppBase::DecodeDemoCommand(bool shortForm, int kind, MessageRecord& out) {
  Buffer& b = mDemoBuffer;
  out = MessageRecord{mHWnd, 0, 0, 0};
  if (shortForm) {
    if (kind == DEMO_MOUSE_SMALL_MOVE) {
      mLastDemoMouseX += b.ReadNumBits(6, true);
      mLastDemoMouseY += b.ReadNumBits(6, true);
      return DecodeMouseMessage(out);
    }
    bool down = b.ReadNumBits(1, false) != 0;
    int button = b.ReadNumBits(3, true);
    out.message = MessageOfButton(down, button);
    out.lParam = MakeLParam(mLastDemoMouseX, mLastDemoMouseY);
    return out.message != 0;  // no message makes other numbers: nothing to hand on
  }
  switch (kind) {
    case DEMO_MOUSE_POSITION:
      // Read back with their sign: a captured pointer outside the window has negative
      // coordinates, written as 12-bit two's complement.
      mLastDemoMouseX = b.ReadNumBits(12, true);
      mLastDemoMouseY = b.ReadNumBits(12, true);
      return DecodeMouseMessage(out);
    case DEMO_ACTIVATE_APP:
      out.message = WM_ACTIVATEAPP;
      out.wParam = b.ReadNumBits(1, false) != 0 ? 1 : 0;
      return true;
    case DEMO_SIZE:
      out.message = WM_SIZE;
      out.wParam = b.ReadBoolean() ? SIZE_MINIMIZED : SIZE_RESTORED;
      return true;
    case DEMO_KEY_DOWN:
    case DEMO_KEY_UP:
      out.message = kind == DEMO_KEY_DOWN ? WM_KEYDOWN : WM_KEYUP;
      out.wParam = static_cast<uintptr_t>(b.ReadNumBits(8, false));
      return true;
    case DEMO_KEY_CHAR: {
      int bits = (b.ReadNumBits(1, false) + 1) * 8;
      if (b.GetDataLen() * 8 - b.GetReadPos() < bits) {
        DemoPlaybackFailed("the recording is cut short");
        return false;
      }
      out.message = WM_CHAR;
      out.wParam = static_cast<uint16_t>(b.ReadNumBits(bits, false));
      return true;
    }
    case DEMO_CLOSE:
      out.message = WM_CLOSE;
      return true;
    case DEMO_MOUSE_ENTER:
      MouseEnteredWindow();
      return false;
    case DEMO_MOUSE_EXIT:
      MouseLeftWindow(mLastDemoMouseX, mLastDemoMouseY);
      return false;
    case DEMO_LOADING_COMPLETE:
      mDemoLoadingComplete = true;
      return false;
    case DEMO_MOUSE_WHEEL:
      out.message = WM_MOUSEWHEEL;
      out.wParam = static_cast<uintptr_t>(MakeLParam(0, b.ReadNumBits(8, true) * WHEEL_DELTA));
      return true;
    case DEMO_VIDEO_DATA:
      mIsWindowed = b.ReadBoolean();
      mSyncRefreshRate = b.ReadByte();
      return false;
    default:  // the filler
      return false;
  }
}

bool NimbAppBase::DecodeMouseMessage(MessageRecord& out) {
  out.message = WM_MOUSEMOVE;
  out.lParam = MakeLParam(mLastDemoMouseX, mLastDemoMouseY);
  // A button message was recorded as a move followed, in the same update, by its button: the
  // two are one message again, so the widgets get the calls the live run made.
  const int64_t start = mDemoBuffer.GetReadPos();
  if (mDemoBuffer.GetDataLen() * 8 - start >= 6 + 4 && mDemoBuffer.ReadNumBits(4, false) == 0 &&
      mDemoBuffer.ReadNumBits(1, false) == 1 && mDemoBuffer.ReadNumBits(1, false) == DEMO_MOUSE_BUTTON) {
    bool down = mDemoBuffer.ReadNumBits(1, false) != 0;
    uint32_t msg = MessageOfButton(down, mDemoBuffer.ReadNumBits(3, true));
    if (msg != 0) {
      out.message = msg;
      return true;
    }
  }
  mDemoBuffer.SetReadPos(start);
  return true;
}

// ---- Data blocks ----

void NimbAppBase::DemoSyncBuffer(Buffer* theBuffer) {
  if (mPlayingDemoBuffer) {
    if (mManualShutdown) return;
    if (!ReadDemoCommandOfKind(DEMO_SYNC)) return;
    mDemoNeedsCommand = true;
    if (DemoBytesLeft() < 4) {
      DemoPlaybackFailed("the recording is cut short");
      return;
    }
    int64_t length = static_cast<uint32_t>(mDemoBuffer.ReadLong());
    if (!ReadDemoBytes(*theBuffer, length)) DemoPlaybackFailed("a data block is longer than the recording");
  } else if (mRecordingDemoBuffer) {
    WriteDemoCommandHeader(false, DEMO_SYNC);
    mDemoBuffer.WriteLong(static_cast<uint32_t>(theBuffer->GetDataLen()));
    if (theBuffer->GetDataLen() > 0) mDemoBuffer.WriteBytes(theBuffer->GetDataPtr(), static_cast<size_t>(theBuffer->GetDataLen()));
  }
}

void NimbAppBase::DemoSyncString(std::string* theString) {
  Buffer block;
  block.WriteString(*theString);
  DemoSyncBuffer(&block);
  block.SeekFront();
  *theString = block.ReadString();
}

bool NimbAppBase::ReplayFileRead(const std::string& /*thePath*/, bool& ok, std::vector<uint8_t>& theData) {
  if (!mPlayingDemoBuffer) return false;
  ok = false;
  if (mManualShutdown) return true;
  bool read = false;
  if (!ReadDemoAnswer(DEMO_FILE_READ, read) || !read) return true;
  if (DemoBytesLeft() < 4) {
    DemoPlaybackFailed("the recording is cut short");
    return true;
  }
  int64_t length = static_cast<uint32_t>(mDemoBuffer.ReadLong());
  if (length > DemoBytesLeft()) {
    DemoPlaybackFailed("a recorded file is longer than the recording");
    return true;
  }
  theData.resize(static_cast<size_t>(length));
  if (length > 0) mDemoBuffer.ReadBytes(theData.data(), theData.size());
  ok = true;
  return true;
}

void NimbAppBase::RecordFileRead(const std::string& /*thePath*/, bool ok, const std::vector<uint8_t>& theData) {
  if (!mRecordingDemoBuffer) return;
  WriteDemoCommandHeader(false, DEMO_FILE_READ);
  mDemoBuffer.WriteNumBits(ok ? 1 : 0, 1);
  if (!ok) return;
  mDemoBuffer.WriteLong(static_cast<uint32_t>(theData.size()));
  if (!theData.empty()) mDemoBuffer.WriteBytes(theData.data(), theData.size());
}

}  // namespace Nimb
