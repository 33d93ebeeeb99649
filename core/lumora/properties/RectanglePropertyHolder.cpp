/*
 * Keeps a rectangle as two text values in a property record. Every constructor ends in init_rect_,
 * which stores the fallbacks, registers the holder with the visual holder editor and then passes
 * both values to the base class by name. Reads parse the stored text again on each call and writes
 * replace that text, so the record, not a member, holds the current rectangle.
 */
#include "core/lumora/properties/RectanglePropertyHolder.h"

#include "core/lumora/properties/LumoraVisualHoldersManager.h"
#include "core/lumora/properties/ValueText.h"

namespace zorel {
namespace lumora {

// Each side is judged alone: (0, 30) becomes (50, 30), and a negative side counts as too small.
math::Dimensions2I RectanglePropertyHolder::usable_size(const math::Dimensions2I& d) {
  return math::Dimensions2I(d.width() < 1 ? 50 : d.width(), d.height() < 1 ? 50 : d.height());
}

RectanglePropertyHolder::RectanglePropertyHolder(const std::string& name, bool common)
    : RectanglePropertyHolderBase(name, common) {
  // The members already hold their in-class initial values here, so init_rect_ assigns them to
  // themselves and the defaults stay.
  init_rect_(default_position_, default_dimensions_);
}

RectanglePropertyHolder::RectanglePropertyHolder(const std::string& name, const std::string& manager_id)
    : RectanglePropertyHolderBase(name, manager_id) {
  init_rect_(default_position_, default_dimensions_);
}

RectanglePropertyHolder::RectanglePropertyHolder(const std::string& name, const math::Point2I& position,
                                                 const math::Dimensions2I& dimensions, bool common)
    : RectanglePropertyHolderBase(name, common) {
  init_rect_(position, usable_size(dimensions));
}

RectanglePropertyHolder::RectanglePropertyHolder(const std::string& name, const math::Point2I& position,
                                                 const math::Dimensions2I& dimensions,
                                                 const std::string& manager_id)
    : RectanglePropertyHolderBase(name, manager_id) {
  init_rect_(position, usable_size(dimensions));
}

RectanglePropertyHolder::~RectanglePropertyHolder() {
  // The editor's list holds bare pointers, so the holder has to leave it before its memory goes.
  if (LumoraVisualHoldersManager* editor = visual_holders_manager()) editor->remove_holder(this);
}

void RectanglePropertyHolder::init_rect_(const math::Point2I& position, const math::Dimensions2I& dimensions) {
  default_position_ = position;
  default_dimensions_ = dimensions;
  // The fallbacks are stored first, so that both getters have an answer as soon as the editor
  // knows the holder.
  if (LumoraVisualHoldersManager* editor = visual_holders_manager()) editor->add_holder(this);
  LumoraPropertyHolder::get_position("position", position);
  LumoraPropertyHolder::get_dimensions("dimensions", dimensions);
}

math::Point2I RectanglePropertyHolder::get_position() {
  properties::PropertyPtr p = properties() ? properties()->find_property("position") : nullptr;
  if (!p) return default_position_;
  std::vector<int> n = properties::scan_integers(p->value());
  // Two integers are enough and further ones are ignored: "10; 20; 30" gives (10, 20), while "10"
  // alone gives the fallback.
  return n.size() >= 2 ? math::Point2I(n[0], n[1]) : default_position_;
}

math::Dimensions2I RectanglePropertyHolder::get_dimensions() {
  properties::PropertyPtr p = properties() ? properties()->find_property("dimensions") : nullptr;
  if (!p) return default_dimensions_;
  std::vector<int> n = properties::scan_integers(p->value());
  return n.size() >= 2 ? math::Dimensions2I(n[0], n[1]) : default_dimensions_;
}

void RectanglePropertyHolder::set_text_(const char* name, const std::string& text) {
  properties::PropertyPtr p = properties() ? properties()->find_property(name) : nullptr;
  if (p) p->set_value(text);
}

void RectanglePropertyHolder::set_position(const math::Point2I& position) {
  set_text_("position", properties::to_text(position));
}

void RectanglePropertyHolder::set_dimensions(const math::Dimensions2I& dimensions) {
  set_text_("dimensions", properties::to_text(dimensions));
}

// Stored and screen coordinates are the same here; a subclass can override this without changing
// what is stored.
math::Point2I RectanglePropertyHolder::screen_position() { return get_position(); }

bool RectanglePropertyHolder::is_selectable() { return true; }

}  // namespace lumora
}  // namespace zorel
