#pragma once
// The persons of a town who give quests: a small picture at each one's place in the town,
// and one of them shown large as a talker. Both fade in and out, take clicks only on opaque
// pixels while fully shown, and switch the cursor to "talk" over those pixels.
#include <functional>
#include <memory>
#include <string>

#include "core/lumora/gui/Control.h"
#include "game/road/TownScreen.h"

namespace Nimb {
class Image;
class MemoryImage;
}  // namespace Nimb

namespace zorel {
namespace green_vale {

// What both holder controls share: the picture, its opaque pixels, the fade and the input.
class HolderPicture : public lumora::Control {
 public:
  using SelectAction = std::function<void(const std::string&)>;
  HolderPicture(TownScreen* screen, const std::string& name, SelectAction select);
  ~HolderPicture() override;

  lumora::EventAcceptResult accept_event(lumora::events::Event& event) override;
  lumora::EventProcessResult process_event(lumora::events::Event& event) override;
  void on_draw(Nimb::Graphics* g) override;

  // alpha += speed x seconds, kept within 0 and 1.
  void update(float seconds);
  const std::string& name() const { return name_; }
  float alpha() const { return alpha_; }
  void set_alpha(float alpha);
  void clear_alpha() { alpha_ = 0.0f; }
  float fade_speed() const { return speed_; }
  Nimb::Image* image() const { return image_; }
  // The person's name as their hover tooltip, standing above the picture.
  std::shared_ptr<lumora::Tooltip> make_name_tag() const;

 protected:
  void set_picture_(Nimb::Image* image);
  void set_speed_sign_(bool positive);

 private:
  bool on_opaque_pixel_(const math::Point2I& point);

  std::string name_;
  SelectAction select_;
  Nimb::Image* image_ = nullptr;
  float speed_ = 1.0f;
  float alpha_ = 1.0f;
  TownScreen* screen_;
  std::shared_ptr<Nimb::MemoryImage> hit_mask_;
};

class TownScreen::QuestHolderControl : public HolderPicture {
 public:
  // Placed and pictured by "root/locations/<location>/quest_holders/<holder>".
  QuestHolderControl(TownScreen* screen, const std::string& location, const std::string& holder,
                     SelectAction select);
  void fade_in();
  void fade_out();

 private:
  void set_image_(const std::string& location, const std::string& image_name);
};

class TownScreen::LargeQuestHolderControl : public HolderPicture {
 public:
  // The talker picture "data/game/towns/quests/talkers/<holder>", placed by
  // "root/town_screen/large_quest_holder".
  LargeQuestHolderControl(TownScreen* screen, const std::string& location, const std::string& holder,
                          SelectAction select);
  bool is_shown() const;
  void fade_in() { set_speed_sign_(true); }
  void fade_out() { set_speed_sign_(false); }
};

// Whether the first holder stands higher on the screen than the second.
bool holder_y_less(const std::shared_ptr<TownScreen::QuestHolderControl>& a,
                   const std::shared_ptr<TownScreen::QuestHolderControl>& b);

}  // namespace green_vale
}  // namespace zorel
