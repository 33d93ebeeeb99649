/*
 * Hands a memory image to the current D3D interface's texture creation, once app, acceleration and
 * device are all found present.
 */
#include "engine/gfx/TextureReady.h"

#include "engine/gfx/D3DHost.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/ImageHost.h"
#include "engine/gfx/MemoryImage.h"

namespace Nimb {

void MakeTextureReady(Image* picture) {
  // The cast gives null for a null picture too, so one test covers both.
  auto* image = dynamic_cast<MemoryImage*>(picture);
  if (image == nullptr || image->mApp == nullptr || !image->mApp->Is3DAccelerated()) return;
  D3DInterface* d3d = GetD3DHost()->CurrentD3DInterface();
  if (d3d != nullptr && d3d->HasDevice()) d3d->CreateImageTexture(image);
}

}  // namespace Nimb
