#pragma once
// An image spot placed by a property node whose "image" property names its picture (taken
// from the game's image cache in the given group).
#include <memory>
#include <string>

#include "core/lumora/gui/ImageSpot.h"

namespace zorel {
namespace lumora {
class Control;
class PropertySpotHolder;
}  // namespace lumora
namespace green_vale {

class ImageSpotProp {
 public:
  ImageSpotProp(lumora::Control* parent, const std::string& path, const std::string& group);
  ~ImageSpotProp();
  ImageSpotProp(const ImageSpotProp&) = delete;
  ImageSpotProp& operator=(const ImageSpotProp&) = delete;

  lumora::ImageSpot& spot() { return *spot_; }
  void draw(Nimb::Graphics* g) { spot_->draw(g); }

 private:
  std::string group_;
  std::shared_ptr<lumora::ImageSpot> spot_;
  std::unique_ptr<lumora::PropertySpotHolder> holder_;
};

}  // namespace green_vale
}  // namespace zorel
