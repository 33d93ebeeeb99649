#pragma once
// An image host that routes the images' texture references to the link cache, as the
// application does.
#include "engine/gfx/ImageHost.h"
#include "engine/res/ImageLinkCache.h"

namespace restest {

class LinkHost : public Nimb::ImageHost {
 public:
  void AddTextureReference(Nimb::Image* texture) override { Nimb::ImageLinkCache::Get().AddLinkReference(texture); }
  void ReleaseTexture(Nimb::Image* texture) override { Nimb::ImageLinkCache::Get().ReleaseLink(texture); }
};

}  // namespace restest
