// Media services of the application: the registry of memory images, sound samples, the music
// and sound volumes with their mute counting, the clipboard and the memory figures.
#include "engine/app/NimbAppBase.h"
#include "engine/gfx/DDInterface.h"
#include "engine/res/SoundInstance.h"
#include "engine/res/SoundManager.h"
#include "engine/res/MusicInterface.h"
#include "platform/Clipboard.h"
#include "platform/MemoryStatus.h"
#include "platform/Text.h"

namespace Nimb {

void NimbAppBase::AddMemoryImage(MemoryImage* theImage) { mMemoryImageSet.insert(theImage); }

void NimbAppBase::RemoveMemoryImage(MemoryImage* theImage) {
  mMemoryImageSet.erase(theImage);
  if (mDDInterface) mDDInterface->Remove3DData(theImage);
}

// The images' display data is dropped and rebuilt with the graphics core's images; until
// they exist there is nothing to drop.
void NimbAppBase::DeleteNativeImageData() {}

void NimbAppBase::DeleteExtraImageData() {}

void NimbAppBase::ReInitImages() {}

void NimbAppBase::PurgeSharedImages() { mCleanSharedImages = false; }

void NimbAppBase::PlaySample(int theSoundNum, int thePan) {
  if (!mSoundManager) return;
  SoundInstance* instance = mSoundManager->GetSoundInstance(static_cast<unsigned int>(theSoundNum));
  if (!instance) return;
  instance->SetPan(thePan);
  instance->Play(false, true);
}

void NimbAppBase::PlaySample(int theSoundNum) {
  if (!mSoundManager) return;
  SoundInstance* instance = mSoundManager->GetSoundInstance(static_cast<unsigned int>(theSoundNum));
  if (instance) instance->Play(false, true);
}

double NimbAppBase::GetMasterVolume() { return mSoundManager ? mSoundManager->GetMasterVolume() : 0.0; }

double NimbAppBase::GetMusicVolume() { return mMusicVolume; }

double NimbAppBase::GetSfxVolume() { return mSfxVolume; }

bool NimbAppBase::IsMuted() { return mMuteCount > 0; }

void NimbAppBase::SetMasterVolume(double theVolume) {
  mSfxVolume = theVolume;
  if (mSoundManager) mSoundManager->SetMasterVolume(theVolume);
}

void NimbAppBase::SetMusicVolume(double theVolume) {
  mMusicVolume = theVolume;
  if (mMusicInterface) mMusicInterface->SetVolume(mMuteCount > 0 ? 0.0 : theVolume);
}

void NimbAppBase::SetSfxVolume(double theVolume) {
  mSfxVolume = theVolume;
  if (mSoundManager) mSoundManager->SetVolume(mMuteCount > 0 ? 0.0 : theVolume);
}

void NimbAppBase::Mute(bool autoMute) {
  mMuteCount++;
  if (autoMute) mAutoMuteCount++;
  SetMusicVolume(mMusicVolume);
  SetSfxVolume(mSfxVolume);
}

void NimbAppBase::Unmute(bool autoMute) {
  if (mMuteCount > 0) {
    mMuteCount--;
    if (autoMute) mAutoMuteCount--;
  }
  SetMusicVolume(mMusicVolume);
  SetSfxVolume(mSfxVolume);
}

void NimbAppBase::SetClipboard(const std::string& theString) {
  // A playback never touches the user's clipboard.
  if (mPlayingDemoBuffer) return;
  platform::SetClipboardText(platform::WideToUtf8(platform::CodePageToWide(theString)));
}

std::string NimbAppBase::GetClipboard() {
  std::string text;
  if (!mPlayingDemoBuffer) text = platform::WideToCodePage(platform::Utf8ToWide(platform::GetClipboardText()));
  DemoSyncString(&text);
  return text;
}

int NimbAppBase::GetMemoryUsageMB() { return static_cast<int>(platform::ProcessMemoryBytes() >> 20); }

int NimbAppBase::GetPeakMemoryUsageMB() { return static_cast<int>(platform::ProcessPeakMemoryBytes() >> 20); }

int NimbAppBase::GetAvailablePhysicalMemoryMB() {
  return static_cast<int>(platform::AvailablePhysicalMemoryBytes() / 1024 / 1024);
}

}  // namespace Nimb
