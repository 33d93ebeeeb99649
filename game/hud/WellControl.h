#pragma once
// The farm's well: a pail on the field that fills with water over time and gives it to the
// player when clicked. It is drawn in depth order with the field's objects and receives the
// mouse as a control.
#include <memory>
#include <string>

#include "core/lumora/gui/Control.h"
#include "game/pests/VisualObject.h"

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io
namespace green_vale {

class ChangeCapacityObject;
class Farm;

class WellControl : public VisualObject, public lumora::Control {
 public:
  WellControl(Farm* farm, const std::string& pail, int delay, int fill_time, int capacity, int pail_height);
  // An empty well that load() completes.
  explicit WellControl(Farm* farm);
  ~WellControl() override;

  const std::string& pail_name() const { return pail_; }
  // Ready water: fill / fill_time x capacity, rounded half up.
  int available_water() const;
  float fill() const { return fill_; }
  float cooldown() const { return cooldown_; }
  int delay() const { return delay_; }
  int fill_time() const { return fill_time_; }
  int capacity() const { return capacity_; }
  int pail_height() const { return pail_height_; }
  // The picture's share of water, 0..1.
  float fraction() const;
  ChangeCapacityObject* picture() const { return picture_.get(); }

  // Seconds: the delay runs out first, then the well fills.
  void update(float dt);
  // A new day starts with a full well.
  void fill_up();
  // Gives the ready water, as far as the water storage has room; false when nothing moved.
  bool use();

  void save(io::OStream& out) const;
  void load(io::IStream& in);

  int draw_order() override;
  void draw(Nimb::Graphics* g) override;
  lumora::EventAcceptResult accept_event(lumora::events::Event& event) override;
  lumora::EventProcessResult process_event(lumora::events::Event& event) override;

 private:
  void rebuild_picture_();
  void show_fraction_();

  Farm* farm_;
  std::string pail_;
  int delay_ = 0;
  int fill_time_ = 0;
  int capacity_ = 0;
  int pail_height_ = 0;
  float cooldown_ = 0.0f;
  float fill_ = 0.0f;
  bool hover_ = false;
  std::unique_ptr<ChangeCapacityObject> picture_;
};

}  // namespace green_vale
}  // namespace zorel
