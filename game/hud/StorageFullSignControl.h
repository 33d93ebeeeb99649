#pragma once
// A sign standing on the farm field with a picture and a caption; it blinks six times when
// started ("no_water_sign", "storage_full_sign").
#include <memory>
#include <string>

#include "core/lumora/gui/Control.h"

namespace Nimb {
class Image;
}  // namespace Nimb

namespace zorel {
namespace lumora {
class PropertyControlHolder;
class TextSpotProp;
}  // namespace lumora
namespace green_vale {

constexpr const char* kNoWaterSign = "no_water_sign";
constexpr const char* kStorageFullSign = "storage_full_sign";

// Makes ready to draw (make_ready_to_draw) the pictures of the location's two signs, loading
// them: the first sign of a day would otherwise read its picture from its file inside a frame.
void make_signs_ready_to_draw(const std::string& location);

class StorageFullSignControl : public lumora::Control {
 public:
  StorageFullSignControl(const std::string& location, const std::string& sign);
  ~StorageFullSignControl() override;

  // Six inversions of the visibility, 0.15 s apart; a running blink starts over.
  void start_blinking();
  void update(float dt);
  bool is_blinking() const { return blinks_left_ > 0 && blink_timer_ != 0.0f; }
  Nimb::Image* image() const { return image_; }

  void on_draw(Nimb::Graphics* g) override;

 private:
  void set_image_(const std::string& name);

  std::unique_ptr<lumora::TextSpotProp> caption_;
  Nimb::Image* image_ = nullptr;
  float blink_period_ = 0.15f;
  float blink_timer_ = 0.0f;
  int blinks_left_ = 0;
  std::unique_ptr<lumora::PropertyControlHolder> placement_;
};

}  // namespace green_vale
}  // namespace zorel
