#pragma once
// A control shown as a popup while the cursor rests on the control that owns it: a content
// control framed by a nine-piece border image. The frame is a small 3-D animation scene of nine
// textured quads cut from the image and stretched to the tooltip's size, so that it scales and
// mirrors like any scene.
#include <memory>
#include <string>

#include "core/lumora/gui/Control.h"
#include "core/math/Matrix.h"

namespace Nimb {
class Image;
}

namespace zorel {
namespace lumora {

namespace a3d {
class Animation;
}

class Tooltip : public Control {
 public:
  Tooltip();
  Tooltip(const std::string& path, const std::string& manager_id);
  Tooltip(const std::string& path, std::shared_ptr<Control> content, const std::string& manager_id);
  ~Tooltip() override;

  void set_content(std::shared_ptr<Control> content);
  Control* content() const;
  // Replaces the frame image and rebuilds the pieces; null leaves the tooltip without a frame.
  void set_image(std::shared_ptr<Nimb::Image> image);
  // Sizes the tooltip around its content.
  void layout();
  void flip_hor();
  void flip_ver();
  bool is_flipped_hor() const;
  bool is_flipped_ver() const;

  // Subtracted from the position the screen system computes when it shows the tooltip.
  math::Point2I offset() const { return offset_; }
  void set_offset(const math::Point2I& offset) { offset_ = offset; }
  // Not null: the screen system shows the tooltip centred above this control, anchor_gap pixels
  // clear of its top edge, instead of at the pointer (a name over a person's head, not across
  // the face the pointer rests on). Not owned: the control that owns the tooltip.
  static constexpr int anchor_gap = 4;
  void set_anchor(const Control* over) { anchor_ = over; }
  const Control* anchor() const { return anchor_; }

  float border_left() const;
  float border_top() const;
  float border_right() const;
  float border_bottom() const;
  int padding_left() const;
  int padding_top() const;
  int padding_right() const;
  int padding_bottom() const;

  // Puts the tail corner at the anchor (parent coordinates), distance pixels in from the tail side.
  void place_at(const math::Point2I& anchor, int distance);
  void on_draw(Nimb::Graphics* g) override;
  // The screen system dropped the tooltip.
  virtual void on_hide() {}

  // The pieces scene (null without a frame image) and the transform it is drawn with, after
  // the frame is brought up to date.
  a3d::Animation* prepared_pieces();
  const math::Matrix4x4& frame_transform() const;

 protected:
  // Extra space around the content inside the padding (a text tooltip's margins); kept by
  // every layout, including the one a draw runs when the content moved or changed size.
  void set_content_margins(int left, int top, int right, int bottom);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  math::Point2I offset_{0, 0};
  const Control* anchor_ = nullptr;
  math::Point2I content_position_{0, 0};
  math::Dimensions2I content_size_{0, 0};

  void build_pieces_();
  void prepare_frame_();
};

}  // namespace lumora
}  // namespace zorel
