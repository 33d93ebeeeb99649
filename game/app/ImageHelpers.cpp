#include "game/app/ImageHelpers.h"

#include "engine/gfx/Graphics.h"
#include "engine/gfx/ImageHost.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/TextureReady.h"

namespace zorel {
namespace green_vale {

bool is_pixel_transparent(Nimb::MemoryImage* image, uint32_t x, uint32_t y) {
  if (image == nullptr) return true;
  if (x >= static_cast<uint32_t>(image->GetWidth()) || y >= static_cast<uint32_t>(image->GetHeight())) return true;
  const uint32_t* bits = image->GetBits();
  if (bits == nullptr) return true;
  const uint32_t pixel = bits[static_cast<size_t>(y) * static_cast<size_t>(image->GetWidth()) + x];
  return (pixel >> 24) < 255;
}

std::unique_ptr<Nimb::MemoryImage> copy_image(Nimb::Image* source) {
  auto copy = std::make_unique<Nimb::MemoryImage>();
  int width = source ? source->GetWidth() : 0, height = source ? source->GetHeight() : 0;
  copy->Create(width, height);
  if (auto* memory = dynamic_cast<Nimb::MemoryImage*>(source)) {
    if (width > 0 && height > 0) copy->SetBits(memory->GetBits(), width, height);
  } else if (source && width > 0 && height > 0) {
    Nimb::Graphics g(copy.get());
    g.DrawImage(source, 0, 0);
  }
  return copy;
}

void draw_image_faded(Nimb::Graphics* g, Nimb::Image* image, int x, int y, float factor, int right_limit,
                      int bottom_limit) {
  if (g == nullptr || image == nullptr || !(factor > 0.0f)) return;
  if (factor >= 1.0f) {
    g->DrawImage(image, x, y);
    return;
  }
  int px = static_cast<int>(static_cast<float>(x) + g->mTransX + 0.5f);
  int py = static_cast<int>(static_cast<float>(y) + g->mTransY + 0.5f);
  Nimb::Rect source(0, 0, image->GetWidth(), image->GetHeight());
  if (px < 0) {
    source.x -= px;
    source.width += px;
    px = 0;
  }
  if (py < 0) {
    source.y -= py;
    source.height += py;
    py = 0;
  }
  if (px + source.width > right_limit) source.width = right_limit - px;
  if (py + source.height > bottom_limit) source.height = bottom_limit - py;
  if (source.width < 1 || source.height < 1) return;
  const int alpha = static_cast<int>(factor * 255.0f + 0.5f);
  // The blit goes through a copy of the context that places nothing again (the position is
  // placed and rounded above) but keeps the context's clip: a pass that draws one changed part
  // of the window must not blend the picture again over what lies around that part, where a
  // faded offer would darken to opaque over the buttons drawn above it.
  Nimb::Graphics placed(*g);
  placed.mTransX = placed.mTransY = 0;
  placed.mScaleX = placed.mScaleY = 1;
  placed.SetColor(Nimb::Color(255, 255, 255, alpha));
  placed.SetColorizeImages(true);
  placed.SetDrawMode(0);
  placed.DrawImageSrc(image, px, py, source);
}

void make_ready_to_draw(Nimb::Image* picture) {
  auto* image = dynamic_cast<Nimb::MemoryImage*>(picture);
  if (image == nullptr || image->mApp == nullptr) return;
  if (image->mApp->Is3DAccelerated()) {
    Nimb::MakeTextureReady(image);
    return;
  }
  image->GetNativeAlphaData(image->mApp->GetNativeDisplay());
  image->DrewFromNative();
}

}  // namespace green_vale
}  // namespace zorel
