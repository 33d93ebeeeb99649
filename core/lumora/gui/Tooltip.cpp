/*
 * Frames a content control with nine textured quads cut from one image. Borders and paddings come
 * from skin properties; build_pieces_ cuts the image along the borders, and layout sizes the
 * tooltip from content, paddings and margins. Changes mostly just raise dirty flags in Impl, and
 * prepare_frame_ settles them before a draw: first the cutting, then the layout, then the mirror
 * transform and the placing of the quads. That order matters, since each step reads what the one
 * before it wrote.
 */
#include "core/lumora/gui/Tooltip.h"

#include <algorithm>

#include "core/Profiler.h"
#include "core/animation/Animation.h"
#include "core/animation/SceneMatrices.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "engine/res/ResourceManager.h"

namespace zorel {
namespace lumora {

namespace {

// The order is shared by piece_names, the rectangle list in build_pieces_ and the corner test
// there, which relies on the four corners coming last.
enum Piece { left, top, right, bottom, center, left_top, right_top, left_bottom, right_bottom, piece_count };
const char* const piece_names[piece_count] = {"left",   "top",       "right",       "bottom",      "center",
                                              "left_top", "right_top", "left_bottom", "right_bottom"};

// Rounds halves up for values from zero: 2.4 gives 2 and 2.5 gives 3.
int nearest(float v) { return static_cast<int>(v + 0.5f); }

// The common skin's image resource whose id is the tooltip's path, or none. The resource
// manager owns the image; the pointer holds a reference of the manager's so that the frame
// stays valid while the tooltip lives, even after the group is released.
std::shared_ptr<Nimb::Image> skin_frame_image(const std::string& path) {
  Skin* common = common_skin();
  if (!common || path.empty()) return nullptr;
  Nimb::Image* image = common->find_image(path);
  if (!image) return nullptr;
  Nimb::ResourceManager* resources = common->resource_manager();
  Nimb::SharedImageRef ref = resources->GetImage(path);
  // The deleter frees nothing; it only carries the captured reference, which goes away with the
  // pointer's control block.
  return std::shared_ptr<Nimb::Image>(image, [ref](Nimb::Image*) {});
}

struct SourceRect {
  float x = 0, y = 0, w = 0, h = 0;
};

// A quad centred on the object's origin with the source rectangle's texture coordinates.
std::shared_ptr<a3d::Object> make_piece(const std::string& name, const SourceRect& r, float image_w, float image_h,
                                        const std::shared_ptr<Nimb::Image>& image, const math::Vector3F& position) {
  auto o = std::make_shared<a3d::Object>();
  o->set_name(name);
  o->set_kind(a3d::Object::static_mesh);
  const float hw = r.w / 2, hh = r.h / 2;
  // Pixels become fractions of the image: a piece at x 20, 40 wide, in an image 80 wide spans 0.25
  // to 0.75.
  const float u0 = r.x / image_w, v0 = r.y / image_h, u1 = (r.x + r.w) / image_w, v1 = (r.y + r.h) / image_h;
  const uint32_t white = 0xFFFFFFFFu;
  // Two triangles (0, 2, 1) and (3, 5, 4); the y scale of -1 turns the rows downwards.
  o->mesh().set_vertices({{-hw, -hh, 0, u0, v0, white},
                          {hw, -hh, 0, u1, v0, white},
                          {-hw, hh, 0, u0, v1, white},
                          {hw, -hh, 0, u1, v0, white},
                          {hw, hh, 0, u1, v1, white},
                          {-hw, hh, 0, u0, v1, white}});
  o->mesh().set_indices({0, 2, 1, 3, 5, 4});
  a3d::Material& m = o->material();
  m.map1().set_image(image);
  m.set_alpha(1);
  m.set_diffuse_color(Nimb::Color(255, 255, 255, 255));
  m.set_draw_mode(0);
  m.set_two_sided(true);
  g::TransformationController& t = o->transformation();
  math::Matrix4x4 identity;
  identity.set_identity();
  t.set_base_matrix(identity);
  t.set_rotation(math::QuaternionF(0, 0, 0, 0));
  t.set_scale(math::Vector3F(1, -1, 1));
  t.set_position(position);
  return o;
}

}  // namespace

// The four-element arrays run left, top, right, bottom. Property updaters keep pointers into this
// struct, so it must stay at one address while the holders live.
struct Tooltip::Impl {
  float border[4] = {0, 0, 0, 0};
  int padding[4] = {0, 0, 0, 0};
  int margins[4] = {0, 0, 0, 0};
  std::shared_ptr<Nimb::Image> image;
  std::shared_ptr<Control> content;
  std::string path;
  bool flipped_hor = false;
  bool flipped_ver = false;
  math::Matrix4x4 transform;
  SourceRect rects[piece_count];
  // Stale quad positions and scales; border_dirty instead means the image must be cut again, and
  // layout_dirty that the size around the content must be recomputed.
  bool pieces_dirty = true;
  bool border_dirty = true;
  bool layout_dirty = true;
  std::shared_ptr<a3d::Animation> pieces;
  std::unique_ptr<LumoraPropertyHolder> border_holder;
  std::unique_ptr<LumoraPropertyHolder> padding_holder;
};

Tooltip::Tooltip() : impl_(new Impl) { impl_->transform.set_identity(); }

Tooltip::Tooltip(const std::string& path, const std::string& manager_id)
    : Control(path, manager_id), impl_(new Impl) {
  Impl& d = *impl_;
  d.transform.set_identity();
  d.path = path;
  d.border_holder.reset(new LumoraPropertyHolder(path + "/border", manager_id));
  d.padding_holder.reset(new LumoraPropertyHolder(path + "/padding", manager_id));
  const char* sides[4] = {"left", "top", "right", "bottom"};
  // Borders are read before paddings because a padding the skin lacks defaults to the rounded
  // border of its side. A later border change only raises the flag, and the next prepare_frame_
  // rebuilds the pieces.
  for (int i = 0; i < 4; ++i)
    d.border[i] = d.border_holder->get_float(sides[i], 0.0f, properties::make_value_updater(&d.border[i], [this] {
                                                impl_->border_dirty = true;
                                              }));
  for (int i = 0; i < 4; ++i) {
    // A flipped tooltip stores each side's padding on the opposite side.
    auto setter = [this, i](int value) {
      int side = i;
      // 2 - side exchanges left (0) and right (2), and 4 - side exchanges top (1) and bottom (3),
      // matching the swaps done by flip_hor and flip_ver.
      if (impl_->flipped_hor && (side == 0 || side == 2)) side = 2 - side;
      if (impl_->flipped_ver && (side == 1 || side == 3)) side = 4 - side;
      impl_->padding[side] = value;
      impl_->layout_dirty = true;
    };
    d.padding[i] = d.padding_holder->get_int(sides[i], nearest(d.border[i]),
                                             properties::make_property_value_updater<int>(setter));
  }
  d.image = skin_frame_image(path);
  if (d.border_dirty) build_pieces_();
}

Tooltip::Tooltip(const std::string& path, std::shared_ptr<Control> content, const std::string& manager_id)
    : Tooltip(path, manager_id) {
  set_content(std::move(content));
}

Tooltip::~Tooltip() = default;

// The child list gets a bare pointer; the shared pointer in Impl keeps the content alive. Null
// content is allowed and leaves a size made of paddings, margins and borders.
void Tooltip::set_content(std::shared_ptr<Control> content) {
  if (content) add_child(content.get());
  impl_->content = std::move(content);
  layout();
}

Control* Tooltip::content() const { return impl_->content.get(); }

void Tooltip::set_image(std::shared_ptr<Nimb::Image> image) {
  impl_->image = std::move(image);
  build_pieces_();
}

void Tooltip::build_pieces_() {
  Impl& d = *impl_;
  if (!d.image) {
    d.pieces.reset();
    d.border_dirty = false;
    return;
  }
  d.pieces = std::make_shared<a3d::Animation>();
  const float W = static_cast<float>(d.image->mWidth), H = static_cast<float>(d.image->mHeight);
  const float L = d.border[0], T = d.border[1], R = d.border[2], B = d.border[3];
  // Corners keep the border sizes and the other pieces take what remains: an 80 by 80 image with
  // borders of 20 gives a 40 by 40 centre at (20, 20).
  const SourceRect rects[piece_count] = {
      {0, T, L, H - T - B},     {L, 0, W - L - R, T},         {W - R, T, R, H - T - B},
      {L, H - B, W - L - R, B}, {L, T, W - L - R, H - T - B}, {0, 0, L, T},
      {W - R, 0, R, T},         {0, H - B, L, B},             {W - R, H - B, R, B},
  };
  for (int p = 0; p < piece_count; ++p) {
    d.rects[p] = rects[p];
    // Placeholder positions; pieces_dirty, raised below, makes prepare_frame_ replace them before
    // anything is rendered.
    const float provisional = p >= left_top ? 30.0f : 100.0f;
    d.pieces->objects().push_back(make_piece(piece_names[p], rects[p], W, H, d.image,
                                             math::Vector3F(provisional, provisional, 0)));
  }
  d.pieces_dirty = true;
  d.border_dirty = false;
}

// The size never falls below the two opposite borders together, so that the corners do not
// overlap. With paddings of 10, no margins and content 120 by 20, the inner size is 140 by 40;
// borders of 30 raise the height to 60 and leave the width at 140.
void Tooltip::layout() {
  Impl& d = *impl_;
  math::Dimensions2I content_size(0, 0);
  if (d.content) {
    d.content->set_position(math::Point2I(d.padding[0] + d.margins[0], d.padding[1] + d.margins[1]));
    content_size = d.content->dimensions();
  }
  const int inner_w = d.padding[0] + d.padding[2] + d.margins[0] + d.margins[2] + content_size.width();
  const int inner_h = d.padding[1] + d.padding[3] + d.margins[1] + d.margins[3] + content_size.height();
  const int w = std::max(inner_w, nearest(d.border[0] + d.border[2]));
  const int h = std::max(inner_h, nearest(d.border[1] + d.border[3]));
  set_dimensions(math::Dimensions2I(w, h));
  d.pieces_dirty = true;
  d.layout_dirty = true;
}

// Only stores the values; they count from the next layout, so call this before set_content.
void Tooltip::set_content_margins(int left, int top, int right, int bottom) {
  int* m = impl_->margins;
  m[0] = left;
  m[1] = top;
  m[2] = right;
  m[3] = bottom;
}

// Swapping the paddings keeps each one with its border once the frame is mirrored; the new layout
// then moves the content to match.
void Tooltip::flip_hor() {
  Impl& d = *impl_;
  std::swap(d.padding[0], d.padding[2]);
  d.flipped_hor = !d.flipped_hor;
  d.pieces_dirty = true;
  if (d.content) layout();
}

void Tooltip::flip_ver() {
  Impl& d = *impl_;
  std::swap(d.padding[1], d.padding[3]);
  d.flipped_ver = !d.flipped_ver;
  d.pieces_dirty = true;
  if (d.content) layout();
}

bool Tooltip::is_flipped_hor() const { return impl_->flipped_hor; }
bool Tooltip::is_flipped_ver() const { return impl_->flipped_ver; }
float Tooltip::border_left() const { return impl_->border[0]; }
float Tooltip::border_top() const { return impl_->border[1]; }
float Tooltip::border_right() const { return impl_->border[2]; }
float Tooltip::border_bottom() const { return impl_->border[3]; }
int Tooltip::padding_left() const { return impl_->padding[0]; }
int Tooltip::padding_top() const { return impl_->padding[1]; }
int Tooltip::padding_right() const { return impl_->padding[2]; }
int Tooltip::padding_bottom() const { return impl_->padding[3]; }

// The tail corner is bottom right when unflipped, and each flip moves it to the opposite side. For
// a 200 by 80 tooltip, anchor (500, 300) and distance 20, the position is (320, 220), or (480,
// 220) when flipped horizontally.
void Tooltip::place_at(const math::Point2I& anchor, int distance) {
  const math::Dimensions2I size = dimensions();
  const int w = size.width(), h = size.height();
  const Impl& d = *impl_;
  int dx, dy;
  if (d.flipped_hor && d.flipped_ver) {
    dx = distance;
    dy = 0;
  } else if (d.flipped_hor) {
    dx = distance;
    dy = h;
  } else if (d.flipped_ver) {
    dx = w - distance;
    dy = 0;
  } else {
    dx = w - distance;
    dy = h;
  }
  set_position(math::Point2I(anchor.x() - dx, anchor.y() - dy));
}

void Tooltip::prepare_frame_() {
  Impl& d = *impl_;
  if (d.border_dirty) build_pieces_();
  if (!d.pieces) return;
  if (d.content) {
    const math::Point2I p = d.content->position();
    const math::Dimensions2I s = d.content->dimensions();
    // Compares with the values seen at the last draw, which catches content that was moved or
    // resized without a call to the tooltip.
    if (p.x() != content_position_.x() || p.y() != content_position_.y() || s.width() != content_size_.width() ||
        s.height() != content_size_.height()) {
      content_position_ = p;
      content_size_ = s;
      d.pieces_dirty = true;
      d.layout_dirty = true;
    }
  }
  if (d.layout_dirty && d.content) {
    layout();
    // Cleared after the call because layout raises the flag itself; otherwise every draw would lay
    // out again.
    d.layout_dirty = false;
  }
  const math::Dimensions2I size = dimensions();
  const float Wt = static_cast<float>(size.width()), Ht = static_cast<float>(size.height());
  d.transform.set_identity();
  if (d.flipped_hor || d.flipped_ver) {
    // Shifting by half the size and back puts the mirror axis through the tooltip's middle, so the
    // frame stays within its own area.
    d.transform = a3d::translation_matrix(-Wt / 2, -Ht / 2, 0);
    if (d.flipped_hor) d.transform = math::multiply(d.transform, a3d::scale_matrix(-1, 1, 1));
    if (d.flipped_ver) d.transform = math::multiply(d.transform, a3d::scale_matrix(1, -1, 1));
    d.transform = math::multiply(d.transform, a3d::translation_matrix(Wt / 2, Ht / 2, 0));
  }
  if (d.pieces_dirty || (d.layout_dirty && d.content)) {
    const float L = d.border[0], T = d.border[1], R = d.border[2], B = d.border[3];
    const float rtw = d.rects[right_top].w, lbh = d.rects[left_bottom].h;
    struct Place {
      float x, y, sx, sy;
    };
    // A border of 0 gives pieces without width or height; they get scale 0 instead of a division
    // by zero.
    auto ratio = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    Place places[piece_count];
    places[left_top] = {0, 0, 1, 1};
    places[right_top] = {Wt - rtw, 0, 1, 1};
    places[left_bottom] = {0, Ht - lbh, 1, 1};
    places[right_bottom] = {Wt - rtw, Ht - lbh, 1, 1};
    places[left] = {0, T, ratio(L, d.rects[left].w), ratio(Ht - T - B, d.rects[left].h)};
    places[top] = {L, 0, ratio(Wt - L - R, d.rects[top].w), ratio(T, d.rects[top].h)};
    places[right] = {Wt - R, T, ratio(R, d.rects[right].w), ratio(Ht - T - B, d.rects[right].h)};
    places[bottom] = {L, Ht - B, ratio(Wt - L - R, d.rects[bottom].w), ratio(B, d.rects[bottom].h)};
    places[center] = {L, T, ratio(Wt - L - R, d.rects[center].w), ratio(Ht - T - B, d.rects[center].h)};
    for (int p = 0; p < piece_count; ++p) {
      const Place& pl = places[p];
      // Quads are centred on their origin, so half the stretched size is added to the corner. A 40
      // by 40 centre piece with borders of 20 in a 200 by 120 tooltip gets scales 4 and 2 and its
      // middle at (100, 60).
      const float x = pl.x + pl.sx * d.rects[p].w / 2, y = pl.y + pl.sy * d.rects[p].h / 2;
      std::vector<std::shared_ptr<a3d::Object>> found;
      d.pieces->find_objects(piece_names[p], found);
      for (const auto& o : found) {
        o->transformation().set_position(math::Vector3F(x, -y, 0));
        o->transformation().set_scale(math::Vector3F(pl.sx, -pl.sy, 1));
      }
    }
    d.pieces_dirty = false;
    d.pieces->invalidate();
  }
}

// Call this before frame_transform, which returns the matrix as last prepared.
a3d::Animation* Tooltip::prepared_pieces() {
  prepare_frame_();
  return impl_->pieces.get();
}

const math::Matrix4x4& Tooltip::frame_transform() const { return impl_->transform; }

void Tooltip::on_draw(Nimb::Graphics* g) {
  ProfileScope scope("Tooltip::on_draw");
  if (!impl_->pieces || !g) return;
  prepare_frame_();
  // Checked again because preparing may rebuild the pieces, and that drops them when there is no
  // image.
  if (!impl_->pieces) return;
  impl_->pieces->render(*g, impl_->transform, 0, Nimb::Color(255, 255, 255, 255), -1, -1);
}

}  // namespace lumora
}  // namespace zorel
