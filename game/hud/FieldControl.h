#pragma once
// The control that shows one farm: the location's picture and weather, then every object of
// the field in depth order; it turns the mouse into farm actions and owns the hint layer
// that shows floating texts and hearts over the field.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/lumora/gui/Control.h"

namespace Nimb {
class Image;
class Rect;
}  // namespace Nimb

namespace zorel {
namespace green_vale {

class DrawFootprint;
class Farm;
class FarmWell;
class HintLayer;
class Vegetation;
class VisualObject;
class WellControl;

class FieldControl : public lumora::Control {
 public:
  FieldControl(lumora::Control* parent, Farm* farm);
  // Leaves the game's events before the hint layer goes.
  ~FieldControl() override;

  Farm* farm() const { return farm_; }
  HintLayer& hint_layer() { return *hint_layer_; }
  // Shows the farm's well where the skin places its pail, or no well.
  void show_well(FarmWell* well);
  WellControl* well_control() const { return well_.get(); }
  // The well's picture follows the well; the farm calls it each frame after the well's step.
  void update_well();
  // Shows the thirst hearts of a plant.
  void show_vegetation_hunger(Vegetation* vegetation);
  // Advances what every field object shows, in collection order; the farm calls it each frame.
  void update_objects(float dt);
  // Marks for drawing the pixels whose look changed since the last call: where an object (or
  // a prize, or the hint layer) draws otherwise than it did, where one came and where one
  // went. A still field marks nothing; the first call marks every object. With a debug view
  // shown the whole field is marked.
  void mark_changes();
  // The field's objects in collection order (the well, obstacles, ridges with their plants,
  // flying products, pests, prizes below the top layer, effects, the helper, the storages,
  // the power-ups and the marks obstacle).
  std::vector<VisualObject*> collect_objects() const;
  int cursor_mode() const { return cursor_mode_; }
  Nimb::Image* background() const { return background_; }
  Nimb::Image* weather_overlay() const { return weather_overlay_.get(); }
  bool shows_obstacles() const { return show_obstacles_; }
  bool shows_way_map() const { return show_way_map_; }
  bool shows_paths() const { return show_paths_; }

  // How many drawers the last draw ran: in a changed part, only those whose pixels meet it.
  int drawers_drawn() const { return drawers_drawn_; }

  lumora::EventAcceptResult accept_event(lumora::events::Event& event) override;
  lumora::EventProcessResult process_event(lumora::events::Event& event) override;
  void on_draw(Nimb::Graphics* g) override;

 private:
  void on_key_(int key);
  void draw_debug_(Nimb::Graphics* g);
  // Everything the field draws over its pictures, one drawer at a time in drawing order, each
  // with what identifies it from frame to frame.
  template <typename Visit>
  void visit_drawers_(Visit&& visit);

  // What a drawer drew the last time the changes were marked.
  struct Look {
    bool empty = true;
    int x = 0, y = 0, width = 0, height = 0;
    uint64_t digest = 0;
    // It left the drawing context as it found it: leaving it out changes no other drawer.
    bool keeps_state = false;
  };
  // Whether the weather's picture, drawn as the context stands, hides the whole background.
  bool overlay_hides_background_(const Nimb::Graphics& g) const;
  // Whether a drawer, as last marked, puts no pixel in `part` (the field's coordinates).
  bool misses_(const void* drawer, const Nimb::Rect& part) const;
  std::unordered_map<const void*, Look> looks_;
  std::unique_ptr<DrawFootprint> footprint_;

  Farm* farm_;
  Nimb::Image* background_ = nullptr;
  std::unique_ptr<Nimb::Image> weather_overlay_;
  int cursor_mode_ = 0;
  std::unique_ptr<HintLayer> hint_layer_;
  std::unique_ptr<WellControl> well_;
  bool show_obstacles_ = false;
  bool show_way_map_ = false;
  bool show_paths_ = false;
  int drawers_drawn_ = 0;
  // No input but moves reached the field since the looks were noted, whichever control took
  // it: a press changes drawers (a plant watered, a pest swatted, a power-up used) before the
  // next update notes them.
  bool looks_current_ = false;
};

}  // namespace green_vale
}  // namespace zorel
