#pragma once
// The skinned slider over the engine's slider (driven by the widget manager): a thumb image
// dragged along a track image, reported to its handler as a whole percentage.
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/widget/Slider.h"

namespace Nimb {
class Image;
class WidgetContainer;
}  // namespace Nimb

namespace zorel {
namespace lumora {

class Slidebar : public Nimb::Slider {
 public:
  // Thumb "<path>/thumb" (required) and track "<path>/track" (optional) from the language
  // skin, placed by the skin element.
  Slidebar(Nimb::WidgetContainer* container, const std::string& skin_path);
  Slidebar(Nimb::WidgetContainer* container, Nimb::Image* track, Nimb::Image* thumb);
  // Removes itself from its container: the bar must not outlive it.
  ~Slidebar() override;

  void set_value(float value) { SetValue(value); }
  void set_percent(int percent) { SetValue(percent / 100.0); }
  // Rounded: a stored percentage reads back as itself (0.29 * 100 is 28.999...).
  int percent() const { return static_cast<int>(std::lround(value * 100.0)); }
  void set_on_change(std::function<void(int)> handler);
  // The handler, called by the shared listener with the value as a percentage.
  void notify_change_(double value);

  void Draw(Nimb::Graphics* g) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;

  Slidebar(Nimb::WidgetContainer* container, const std::string& skin_path, Nimb::Image* track, Nimb::Image* thumb);
};

}  // namespace lumora
}  // namespace zorel
