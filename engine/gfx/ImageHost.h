#pragma once
// What images ask of the application they belong to: registration of memory images (so that the
// application can drop or rebuild their display data at once), the display's pixel format and
// texture read-back, the image-link cache's texture references and the shared-image clean-up
// flag. The application object implements it; until one is published the null host below
// answers: nothing is registered, the display is 32-bit software, no texture exists.
#include "engine/gfx/NativeDisplay.h"

namespace Nimb {

class Image;
class MemoryImage;

class ImageHost {
 public:
  virtual ~ImageHost() = default;

  virtual void AddMemoryImage(MemoryImage* /*image*/) {}
  // Also drops the image's textures (through RemoveImageFromDisplay).
  virtual void RemoveMemoryImage(MemoryImage* /*image*/) {}
  virtual void RemoveImageFromDisplay(MemoryImage* /*image*/) {}

  virtual bool Is3DAccelerated() { return false; }
  virtual const NativeDisplay& GetNativeDisplay();
  // Copies the image's texture into its pixels; true only when the texture is current.
  virtual bool CopyTextureToBits(MemoryImage* /*image*/) { return false; }

  // The image-link cache's count on a shared texture: a copy of a linked image takes one more,
  // a destroyed image holding one gives it back.
  virtual void AddTextureReference(Image* /*texture*/) {}
  virtual void ReleaseTexture(Image* /*texture*/) {}

  // The last reference to a shared image went away; the application purges it later.
  virtual void SetSharedImagesNeedCleanup() {}

  // A quiet moment after much was freed (the screen under the modal ones changed): pictures
  // give up the copies of their pixels made for a software read, textures not drawn lately go,
  // and freed heap pages go back to the system.
  virtual void ReleaseSpareMemory() {}
};

// The published host, or the null host when none is published.
ImageHost* GetImageHost();
// Publishes the application's host; null goes back to the null host.
void SetImageHost(ImageHost* host);

}  // namespace Nimb
