// The engine's settings in the registry (our typed key store). Every access takes part in demo
// recording: a recorded run writes each access with its outcome, and a replay answers from the
// recording without touching the store, so it sees exactly the settings the recorded run saw.
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/app/NimbAppBase.h"
#include "engine/base/LittleEndian.h"
#include "platform/RegistryStore.h"
#include "platform/Text.h"

namespace Nimb {

namespace {

// The key path of a value name: everything before its last backslash is a sub-key.
void SplitValueName(const std::string& regKey, const std::string& root, const std::string& valueName,
                    std::string& keyPath, std::string& name) {
  // The path is built in two steps: with regKey "Acme\Game" and the value name "Sound\Volume", it
  // starts as root\SOFTWARE\Acme\Game, then gains \Sound, and the name becomes Volume.
  keyPath = root + "\\SOFTWARE\\" + regKey;
  // Searching from the right leaves nested sub-keys whole: "A\B\C" splits into the path part "A\B"
  // and the name "C".
  size_t slash = valueName.rfind('\\');
  if (slash == std::string::npos) {
    name = valueName;
  } else {
    keyPath += "\\" + valueName.substr(0, slash);
    name = valueName.substr(slash + 1);
  }
}

// Lays the value out lowest byte first, whatever the machine's own order, so 258 becomes 02 01 00
// 00. Going through uint32_t lets negative values keep their bit pattern: -1 becomes four FF
// bytes, and the cast in RegistryReadInteger turns them back into -1.
std::string DwordBytes(int value) {
  uint32_t v = static_cast<uint32_t>(value);
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return bytes;
}

}  // namespace

// During playback the bytes passed in are ignored and the recorded outcome bit is returned.
// Otherwise the value goes to the store under the current user's root, and a recording run then
// adds one command with one bit for the outcome.
bool NimbAppBase::RegistryWrite(const std::string& theValueName, uint32_t theType, const uint8_t* theValue,
                                uint32_t theLength) {
  // With no key nothing is stored, recorded or taken from a recording. Playback must reach this
  // test with the same empty or non-empty key as the recorded run, or its reads fall out of step
  // with the commands.
  if (mRegKey.empty()) return false;
  if (mPlayingDemoBuffer) {
    // Once the user has closed the window the recording is read no further, so the write reports
    // success without taking an answer. RegistryRead reports a missing value in the same case.
    if (mManualShutdown) return true;
    bool ok = false;
    return ReadDemoAnswer(DEMO_REGISTRY_WRITE, ok) && ok;
  }

  std::string keyPath, name;
  SplitValueName(mRegKey, kHKeyCurrentUser, theValueName, keyPath, name);
  std::string data(reinterpret_cast<const char*>(theValue), theLength);
  // The store's answer is the write's outcome: a value that did not reach the disk is a
  // failed write, and is recorded as one.
  bool ok = mRegistryStore && mRegistryStore->SetValue(keyPath, name, theType, data);
  if (mRecordingDemoBuffer) {
    // The header comes first and the outcome bit second, which is the order in which playback
    // takes them.
    WriteDemoCommandHeader(false, DEMO_REGISTRY_WRITE);
    mDemoBuffer.WriteNumBits(ok ? 1 : 0, 1);
  }
  return ok;
}

// On entry theLength holds the room in theValue, and on success the size of the data. In a live
// read a value larger than the room counts as not found, leaves all outputs untouched and is
// recorded as a failure.
bool NimbAppBase::RegistryRead(const std::string& theValueName, uint32_t* theType, uint8_t* theValue,
                               uint32_t* theLength, const std::string& theRoot) {
  if (mRegKey.empty()) return false;
  if (mPlayingDemoBuffer) {
    if (mManualShutdown) return false;
    bool found = false;
    if (!ReadDemoAnswer(DEMO_REGISTRY_READ, found) || !found) return false;
    // Two 32-bit numbers follow a successful answer, the type and the length, hence 8 bytes.
    if (DemoBytesLeft() < 8) {
      DemoPlaybackFailed("the recording is cut short");
      return false;
    }
    *theType = static_cast<uint32_t>(mDemoBuffer.ReadLong());
    uint32_t recorded = static_cast<uint32_t>(mDemoBuffer.ReadLong());
    // The length comes from the recording, so it is checked against what remains before any byte
    // is copied or skipped.
    if (recorded > DemoBytesLeft()) {
      DemoPlaybackFailed("a recorded setting is longer than the recording");
      return false;
    }
    // The caller's room has to be saved here, because the next line overwrites it with the
    // recorded size.
    uint32_t room = *theLength;
    *theLength = recorded;
    if (room >= recorded) {
      mDemoBuffer.ReadBytes(theValue, recorded);
      return true;
    }
    // Data that does not fit is still consumed, so that the next command is read from its own
    // start. The caller gets false, with the recorded size left in theLength.
    for (uint32_t i = 0; i < recorded; ++i) mDemoBuffer.ReadByte();
    return false;
  }

  std::string keyPath, name;
  SplitValueName(mRegKey, theRoot, theValueName, keyPath, name);
  uint32_t type = 0;
  std::string data;
  bool ok = mRegistryStore && mRegistryStore->QueryValue(keyPath, name, type, data) && data.size() <= *theLength;
  if (ok) {
    *theType = type;
    *theLength = static_cast<uint32_t>(data.size());
    std::copy(data.begin(), data.end(), theValue);
  }
  if (mRecordingDemoBuffer) {
    WriteDemoCommandHeader(false, DEMO_REGISTRY_READ);
    mDemoBuffer.WriteNumBits(ok ? 1 : 0, 1);
    // A failed read leaves only its bit in the recording; playback returns on that bit before
    // looking for a type or length.
    if (ok) {
      mDemoBuffer.WriteLong(type);
      mDemoBuffer.WriteLong(static_cast<uint32_t>(data.size()));
      mDemoBuffer.WriteBytes(data.data(), data.size());
    }
  }
  return ok;
}

bool NimbAppBase::RegistryWriteString(const std::string& theValueName, const std::string& theString) {
  // The stored length is the text alone, without a terminating zero.
  return RegistryWrite(theValueName, platform::REG_SZ, reinterpret_cast<const uint8_t*>(theString.data()),
                       static_cast<uint32_t>(theString.size()));
}

bool NimbAppBase::RegistryWriteInteger(const std::string& theValueName, int theValue) {
  std::string bytes = DwordBytes(theValue);
  return RegistryWrite(theValueName, platform::REG_DWORD, reinterpret_cast<const uint8_t*>(bytes.data()), 4);
}

bool NimbAppBase::RegistryWriteBoolean(const std::string& theValueName, bool theValue) {
  return RegistryWriteInteger(theValueName, theValue ? 1 : 0);
}

// On failure theValue is left as it was, so a caller can preset a default and ignore a missing
// setting.
bool NimbAppBase::RegistryReadInteger(const std::string& theValueName, int* theValue) {
  uint32_t type = 0;
  uint8_t bytes[4] = {};
  uint32_t length = 4;
  if (!RegistryRead(theValueName, &type, bytes, &length, kHKeyCurrentUser)) return false;
  // A value of another type under the name counts as absent.
  if (type != platform::REG_DWORD || length != 4) return false;
  *theValue = static_cast<int>(Nimb::LoadU32(bytes));
  return true;
}

bool NimbAppBase::RegistryReadBoolean(const std::string& theValueName, bool* theValue) {
  int value = 0;
  if (!RegistryReadInteger(theValueName, &value)) return false;
  *theValue = value != 0;
  return true;
}

bool NimbAppBase::RegistryReadCurrentUser(const std::string& theValueName, uint32_t* theType, uint8_t* theValue,
                                          uint32_t* theLength) {
  return RegistryRead(theValueName, theType, theValue, theLength, kHKeyCurrentUser);
}

void NimbAppBase::ReadFromRegistry() {
  mReadFromRegistry = true;
  // The key is settled before the first access, since every path is built from it.
  mRegKey = Narrow(GetString("RegistryKey", platform::CodePageToWide(mRegKey)));
  if (mRegKey.empty()) return;

  // Values come from a file anyone can edit: each is held to the range it is written in.
  int value = 0;
  bool flag = false;
  // Volumes are stored as percentages: 85 gives 0.85, while 250 is held to 1.0 and -5 to 0.0.
  if (RegistryReadInteger("MusicVolume", &value)) mMusicVolume = std::clamp(value / 100.0, 0.0, 1.0);
  if (RegistryReadInteger("SfxVolume", &value)) mSfxVolume = std::clamp(value / 100.0, 0.0, 1.0);
  // Whatever non-zero number is stored, the run starts with a single mute, so one unmute is enough
  // to undo it.
  if (RegistryReadInteger("Muted", &value)) mMuteCount = value != 0 ? 1 : 0;
  if (RegistryReadInteger("PreferredX", &value)) mPreferredX = value;
  if (RegistryReadInteger("PreferredY", &value)) mPreferredY = value;
  if (RegistryReadInteger("CustomCursors", &value)) EnableCustomCursors(value != 0);
  if (RegistryReadBoolean("WaitForVSync", &flag)) mWaitForVSync = flag;
  RegistryReadInteger("InProgress", &value);
  // The mark is set to 1 here and back to 0 by WriteToRegistry, so it stays at 1 if a run ends
  // without saving its settings.
  if (!IsScreenSaver()) RegistryWriteInteger("InProgress", 1);
}

// Playback matches answers to accesses by their order, so adding, removing or moving a write here
// changes what an existing recording must contain. The &= does not short-circuit: after one failed
// write the others are still tried.
void NimbAppBase::WriteToRegistry() {
  bool ok = true;
  ok &= RegistryWriteInteger("MusicVolume", static_cast<int>(mMusicVolume * 100));
  ok &= RegistryWriteInteger("SfxVolume", static_cast<int>(mSfxVolume * 100));
  // Mutes the application applied by itself are subtracted: a count of 1 with 1 automatic saves 0,
  // and 2 with 1 automatic saves 1.
  ok &= RegistryWriteInteger("Muted", mMuteCount - mAutoMuteCount > 0 ? 1 : 0);
  ok &= RegistryWriteInteger("PreferredX", mPreferredX);
  ok &= RegistryWriteInteger("PreferredY", mPreferredY);
  ok &= RegistryWriteInteger("CustomCursors", mCustomCursorsEnabled ? 1 : 0);
  ok &= RegistryWriteInteger("InProgress", 0);
  ok &= RegistryWriteBoolean("WaitForVSync", mWaitForVSync);
  // An empty key makes every write return false by design, and playback only repeats recorded
  // outcomes, so neither is reported as an error.
  if (!ok && !mRegKey.empty() && !mPlayingDemoBuffer) {
    std::fprintf(stderr, "[settings] error: the settings could not be saved\n");
  }
}

}  // namespace Nimb
