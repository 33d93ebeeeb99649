// Demo recording and playback. A demo holds everything that can make a run differ (the random
// seed, every input, focus and window change, the refresh rate, when loading finished, and
// the results of registry, file, clipboard and HTTP reads), each stamped with the update count
// at which it took effect, so that a replay with the same program repeats the run exactly.
//
// File layout (little-endian): signature, version, seed, 16-bit length + product version,
// (version > 1) 32-bit length + marker block, end update, then the command stream: per
// command a 4-bit update delta, a form bit (1 short), a 1- or 5-bit kind and its payload,
// packed least significant bit first. This file keeps the file, the player's keys and jumps;
// the command stream is written and read in NimbAppBaseDemoCommands.cpp, the player's dialogs
// are NimbAppBaseDemoDialogs.cpp.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/app/SystemInfo.h"
#include "engine/app/NimbAppBase.h"
#include "engine/base/LittleEndian.h"
#include "engine/widget/WidgetManager.h"
#include "platform/CoreFiles.h"
#include "platform/FileWrite.h"
#include "platform/Folders.h"
#include "platform/RegistryStore.h"
#include "platform/Text.h"

namespace Nimb {

namespace {

// A recording bigger than this is not one of ours.
constexpr long kMaxDemoFileBytes = 512L * 1024 * 1024;

// The marker block (versions above 1): its byte count, then the count of markers and each
// one's name and update. False when the block reaches the end of the file or holds fewer
// markers than it says; remaining loses the bytes read.
bool ReadDemoMarkers(ByteReader& in, int64_t& remaining, std::list<std::pair<std::string, int>>& markers) {
  uint32_t markerBytes = 0;
  if (!in.U32(markerBytes)) return false;
  remaining -= 4;
  if (static_cast<int64_t>(markerBytes) >= remaining) return false;
  Buffer block;
  block.WriteBytes(in.Here(), markerBytes);
  in.Skip(markerBytes);
  int32_t count = block.ReadLong();
  int32_t read = 0;
  while (read < count && !block.AtEnd()) {
    std::string name = block.ReadString();
    int update = block.ReadLong();
    markers.emplace_back(name, update);
    ++read;
  }
  if (read < count) return false;
  remaining -= markerBytes;
  return true;
}

}  // namespace

bool NimbAppBase::ReadDemoBuffer(std::string& theError) {
  FILE* f = platform::OpenRegularStream(mDemoFileName, "rb");
  if (!f) {
    theError = "Demo file not found: " + mDemoFileName;
    return false;
  }
  std::string data;
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof(chunk), f)) > 0) {
    data.append(chunk, n);
    if (data.size() > static_cast<size_t>(kMaxDemoFileBytes)) break;
  }
  bool readFailed = std::ferror(f) != 0;
  std::fclose(f);
  if (readFailed || data.size() > static_cast<size_t>(kMaxDemoFileBytes)) {
    theError = "Invalid demo file.";
    return false;
  }
  return ParseDemoFile(data, theError);
}

bool NimbAppBase::ParseDemoFile(const std::string& data, std::string& theError) {
  const std::string kInvalid = "Invalid demo file.";
  ByteReader in(data);
  uint32_t signature = 0, version = 0, seed = 0;
  if (!in.U32(signature) || signature != kDemoSignature || !in.U32(version) || !in.U32(seed)) {
    theError = kInvalid;
    return false;
  }
  // Versions 1 and 2 are the ones ever written; any other may lay out its header differently
  // and would replay as nonsense.
  if (version < 1 || version > kDemoVersion) {
    theError = kInvalid;
    return false;
  }
  mRandSeed = seed;
  SeedRandom(mRandSeed);

  uint16_t storedLength = 0;
  if (!in.U16(storedLength)) {
    theError = kInvalid;
    return false;
  }
  const size_t length = std::min<size_t>(storedLength, 255);
  std::string fileVersion(length, '\0');
  if (!in.Bytes(fileVersion.data(), length)) {
    theError = kInvalid;
    return false;
  }
  if (fileVersion != mProductVersion) {
    theError = "This demo file appears to be for '" + fileVersion + "'";
    return false;
  }

  int64_t remaining = static_cast<int64_t>(in.Left());
  mDemoMarkerList.clear();
  if (version > 1 && !ReadDemoMarkers(in, remaining, mDemoMarkerList)) {
    theError = kInvalid;
    return false;
  }

  uint32_t demoLength = 0;
  if (!in.U32(demoLength)) {
    theError = kInvalid;
    return false;
  }
  mDemoLength = static_cast<int32_t>(demoLength);
  remaining -= 4;
  if (remaining < 1) {
    theError = kInvalid;
    return false;
  }
  mDemoBuffer.Clear();
  mDemoBuffer.WriteBytes(in.Here(), in.Left());
  mDemoBuffer.SeekFront();
  mDemoNeedsCommand = true;
  mDemoEnded = false;
  mLastDemoUpdateCnt = 0;
  return true;
}

void NimbAppBase::WriteDemoBuffer() {
  if (!mRecordingDemoBuffer) return;
  // A name left relative means no user folder was known to put it in; the working folder is
  // the program's own, which is never written.
  if (mDemoFileName.empty() || mDemoFileName[0] != '/') {
    UserFilePath(std::string(), mDemoFileName, "the demo recording");
    return;
  }
  std::string out;
  ByteWriter<std::string> put(out);
  put.U32(kDemoSignature).U32(kDemoVersion).U32(mRandSeed);
  std::string version = mProductVersion.substr(0, 0xFFFF);
  put.U16(static_cast<uint32_t>(version.size())).Append(version.data(), version.size());
  Buffer markers;
  markers.WriteLong(static_cast<uint32_t>(mDemoMarkerList.size()));
  for (const auto& marker : mDemoMarkerList) {
    markers.WriteString(marker.first);
    markers.WriteLong(static_cast<uint32_t>(marker.second));
  }
  put.U32(static_cast<uint32_t>(markers.GetDataLen()));
  put.Append(markers.GetDataPtr(), static_cast<size_t>(markers.GetDataLen()));
  put.U32(static_cast<uint32_t>(mUpdateCount));
  put.Append(mDemoBuffer.GetDataPtr(), static_cast<size_t>(mDemoBuffer.GetDataLen()));

  // Written beside the old file and renamed over it, so a failed write loses nothing.
  size_t slash = mDemoFileName.rfind('/');
  if (slash != std::string::npos && slash > 0) platform::MakeFolders(mDemoFileName.substr(0, slash));
  if (!platform::WriteFileReplacing(mDemoFileName, out.data(), out.size()))
    std::fprintf(stderr, "[demo] error: cannot write %s\n", mDemoFileName.c_str());
}

void NimbAppBase::DemoPlaybackFailed(const std::string& theReason) {
  if (!mPlayingDemoBuffer) return;
  std::fprintf(stderr, "[demo] error: playback stopped: %s\n", theReason.c_str());
  mFastForwardToUpdateNum = 0;
  mFastForwardToMarker = false;
  if (mDemoMute) {
    mDemoMute = false;
    Unmute(true);
  }
  // Nothing more is read from the recording; the run ends as when its window is closed.
  mManualShutdown = true;
  mDemoEnded = true;
  mExitStatus = 1;
  MsgBox("The demo cannot be played on: " + theReason + ".", std::string("Demo"), platform::MB_ICONWARNING);
  Shutdown();
}

bool NimbAppBase::ReadFileToBuffer(const std::string& thePath, Buffer& theBuffer, bool noDemo) {
  return ::Nimb::ReadFileToBuffer(thePath, theBuffer, noDemo ? nullptr : this);
}

void NimbAppBase::TogglePlaybackVolume() {
  // Only what this toggle silenced is given back, so a volume is never left at 0 by it.
  if (!mDemoMusicMuted && GetMusicVolume() != 0) {
    mDemoMusicVolume = mMusicVolume;
    SetMusicVolume(0);
    mDemoMusicMuted = true;
  } else if (mDemoMusicMuted) {
    SetMusicVolume(mDemoMusicVolume);
    mDemoMusicMuted = false;
  }
  if (!mDemoSfxMuted && GetSfxVolume() != 0) {
    mDemoSfxVolume = mSfxVolume;
    SetSfxVolume(0);
    mDemoSfxMuted = true;
  } else if (mDemoSfxMuted) {
    SetSfxVolume(mDemoSfxVolume);
    mDemoSfxMuted = false;
  }
}

void NimbAppBase::DemoPlayerKey(wchar_t theChar) {
  static const int kBeforeEnd[] = {120000, 90000, 60000, 30000, 10000, 5000};
  switch (theChar) {
    case L'+': mUpdateMultiplier *= 1.5; break;
    case L'-': mUpdateMultiplier /= 1.5; break;
    case L'=': mUpdateMultiplier = 1.0; break;
    case L'0': mFastForwardToUpdateNum = mDemoLength; break;
    case L'4':
    case L'5':
    case L'6':
    case L'7':
    case L'8':
    case L'9':
      mFastForwardToUpdateNum = mDemoLength - kBeforeEnd[theChar - L'4'] / mFrameTime;
      break;
    case L'J':
    case L'j': ShowJumpToTimeDialog(); break;
    case L'L':
    case L'l': ShowMarkerListDialog(); break;
    case L'M':
    case L'm': mFastForwardToMarker = true; break;
    case L'N':
    case L'n':
      mFastForwardToUpdateNum = mUpdateCount + 1;
      mFastForwardStep = true;
      break;
    case L'P':
    case L'p':
      mPaused = !mPaused;
      mLastTimeCheck = TimeGetTime();
      mUpdateFTimeAcc = 0;
      break;
    case L'S':
    case L's': TogglePlaybackVolume(); break;
    default: break;
  }
}

void NimbAppBase::JumpToTime(const std::string& theTime) {
  if (mRegistryStore && !mRegKey.empty()) {
    mRegistryStore->SetValue(DemoSettingsKey(), "DemoJumpTime", platform::REG_SZ, theTime + std::string(1, '\0'));
  }
  int64_t total = 0;
  size_t pos = 0;
  for (;;) {
    size_t colon = theTime.find(':', pos);
    std::string part = theTime.substr(pos, colon == std::string::npos ? std::string::npos : colon - pos);
    total = total * 60 + std::atoi(part.c_str());
    if (colon == std::string::npos) break;
    pos = colon + 1;
  }
  total += 1;
  mFastForwardToUpdateNum = static_cast<int>(mDemoLength - total * 1000 / mFrameTime);
}

std::list<std::pair<std::wstring, int>> NimbAppBase::MarkerListLines() {
  std::list<std::pair<std::wstring, int>> lines;
  for (const auto& marker : mDemoMarkerList) {
    if (marker.second <= mUpdateCount) continue;
    int seconds = static_cast<int>(static_cast<int64_t>(mDemoLength - marker.second) * mFrameTime / 1000);
    char time[48];
    std::snprintf(time, sizeof(time), " (%02d:%02d:%02d)", seconds / 3600, (seconds / 60) % 60, seconds % 60);
    lines.emplace_back(platform::CodePageToWide(marker.first) + platform::CodePageToWide(time), marker.second);
  }
  return lines;
}

void NimbAppBase::JumpToMarker(int theUpdateCount) {
  if (theUpdateCount > mUpdateCount) mFastForwardToUpdateNum = theUpdateCount;
}

}  // namespace Nimb
