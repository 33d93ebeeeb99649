// Media services of the application: the registry of memory images, sound samples, the music
// and sound volumes with their mute counting, the clipboard and the memory figures.
#include <algorithm>
#include <cctype>
#include <memory>
#include <typeinfo>

#include "engine/app/NimbAppBase.h"
#include "engine/audio/MusicInterface.h"
#include "engine/audio/SoundInstance.h"
#include "engine/audio/SoundManager.h"
#include "engine/base/FolderIndex.h"
#include "engine/swrender/DDInterface.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/res/ImageLib.h"
#include "engine/res/ImageLinkCache.h"
#include "engine/res/ResourceManager.h"
#include "platform/Clipboard.h"
#include "platform/Device3D.h"
#include "platform/MemoryStatus.h"
#include "platform/Text.h"

namespace Nimb {

namespace {

constexpr uint32_t kPlainAlphaColor = 0xFFFFFF;

MemoryImage::PixelSource ReadAgain(const std::string& fileName) {
  return [fileName](uint32_t* bits, int width, int height) {
    std::unique_ptr<ImageLib::Image> again(ImageLib::GetImage(fileName, true));
    if (!again || again->mWidth != width || again->mHeight != height) return false;
    std::copy(again->mBits, again->mBits + size_t(width) * size_t(height), bits);
    return true;
  };
}

}  // namespace

void NimbAppBase::AddMemoryImage(MemoryImage* theImage) {
  std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
  mMemoryImageSet.insert(theImage);
}

void NimbAppBase::RemoveMemoryImage(MemoryImage* theImage) {
  {
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    mMemoryImageSet.erase(theImage);
  }
  // The image is going away: its textures go without their pixels being read back first.
  if (mDDInterface) mDDInterface->Forget3DData(theImage);
}

void NimbAppBase::RemoveImageFromDisplay(MemoryImage* theImage) {
  if (mDDInterface) mDDInterface->Remove3DData(theImage);
}

bool NimbAppBase::CopyTextureToBits(MemoryImage* theImage) {
  return mDDInterface && mDDInterface->CopyTextureToBits(theImage);
}

const NativeDisplay& NimbAppBase::GetNativeDisplay() {
  return mDDInterface ? static_cast<const NativeDisplay&>(*mDDInterface) : ImageHost::GetNativeDisplay();
}

// Under the display lock, like the registration: a loading thread makes a picture's pixels
// while it holds the lock (GetSharedImage), and a picture met half made would get pixels of its
// own here that the loader's then free under it.
void NimbAppBase::DeleteNativeImageData() {
  std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
  for (MemoryImage* image : mMemoryImageSet) image->DeleteNativeData();
}

void NimbAppBase::DeleteExtraImageData() {
  std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
  for (MemoryImage* image : mMemoryImageSet) image->DeleteExtraBuffers();
}

void NimbAppBase::ReInitImages() {
  std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
  for (MemoryImage* image : mMemoryImageSet) image->ReInit();
}

void NimbAppBase::ReleaseSpareMemory() {
  {
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    // Under the display lock, a load that has not begun registers no picture before this pass
    // ends; one under way may still be working on its picture's pixels.
    const bool loadsUnderWay = ResourceManager::IsLoadingAnywhere();
    // Plain memory images only: a surface image keeps its own copies.
    for (MemoryImage* image : mMemoryImageSet) {
      if (typeid(*image) != typeid(MemoryImage)) continue;
      image->DropBitsReadBack();
      if (!loadsUnderWay) image->DropBitsNotDrawn();
    }
    // Textures of pictures no screen drew lately (a village left behind) go: their source
    // makes them again should a screen draw them, at a screen change where loading happens anyway.
    D3DInterface* d3d = mDDInterface ? mDDInterface->GetD3DInterface() : nullptr;
    if (d3d && !loadsUnderWay) d3d->EndDrawingRound();
  }
  platform::ReturnFreedHeapPages();
  if (!mStartingUp) platform::ReleaseGLDriverCodePages();
}

MemoryImage* NimbAppBase::GetImage(const std::string& theFileName, bool commitBits) {
  // The link file, the picture and its companions all lie in one folder: one index serves them.
  const FolderIndex folder = FolderIndex::Of(theFileName);
  if (MemoryImage* linked = ImageLinkCache::Get().GetLinkedImage(theFileName, commitBits, folder)) return linked;
  std::unique_ptr<ImageLib::Image> loaded(ImageLib::GetImage(theFileName, true, folder));
  if (!loaded) return nullptr;
  // The display's images come with the display; a memory image stands in for them. Registered
  // and filled under the display lock, so that the display's passes over every picture never
  // meet it half made.
  std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
  MemoryImage* image = new MemoryImage(this);
  image->mFilePath = theFileName;
  image->SetBits(loaded->GetBits(), loaded->GetWidth(), loaded->GetHeight(), commitBits);
  // The file makes the same pixels again, so a picture only drawn needs no memory copy beside
  // the form it is drawn from. Not a picture made of an alpha companion alone in a colour given
  // for this load: another load may ask another colour.
  if (ImageLib::GetAlphaColor() == kPlainAlphaColor) image->SetPixelSource(ReadAgain(theFileName));
  return image;
}

MemoryImage* NimbAppBase::CopyImageRegion(Image* theImage, const Rect& theRect) {
  MemoryImage* copy = new MemoryImage(this);
  copy->Create(theRect.width, theRect.height);
  Graphics g(copy);
  g.DrawImage(theImage, -theRect.x, -theRect.y);
  copy->CopyAttributes(theImage);
  return copy;
}

MemoryImage* NimbAppBase::CopyImage(Image* theImage) {
  return CopyImageRegion(theImage, Rect(0, 0, theImage->mWidth, theImage->mHeight));
}

void NimbAppBase::AddTextureReference(Image* theTexture) { ImageLinkCache::Get().AddLinkReference(theTexture); }

void NimbAppBase::ReleaseTexture(Image* theTexture) { ImageLinkCache::Get().ReleaseLink(theTexture); }

SharedImageRef NimbAppBase::GetSharedImage(const std::string& theName, const std::string& theVariant, bool* created) {
  std::string name = theName, variant = theVariant;
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (char& c : variant) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The record is made and its picture loaded under one lock, so that another thread
  // asking for the same name never finds the record before its picture is in it.
  std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
  auto key = std::make_pair(name, variant);
  auto it = mSharedImageMap.find(key);
  bool isNew = it == mSharedImageMap.end();
  if (isNew) it = mSharedImageMap.try_emplace(key).first;
  SharedImage* record = &it->second;
  SharedImageRef ref;
  ref = record;
  if (created) *created = isNew;
  if (isNew) {
    // The caller fills a '!' image; any other name is a file to load.
    if (!theName.empty() && theName[0] == '!') record->mImage = new MemoryImage(this);
    else record->mImage = GetImage(theName, false);
  }
  return ref;
}

void NimbAppBase::PurgeSharedImages() {
  std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
  // Cleared before the pass: a reference dropped on another thread meanwhile asks again.
  if (!mCleanSharedImages.exchange(false)) return;
  for (auto it = mSharedImageMap.begin(); it != mSharedImageMap.end();) {
    if (it->second.mRefCount == 0) {
      delete it->second.mImage;
      it = mSharedImageMap.erase(it);
    } else {
      ++it;
    }
  }
}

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
