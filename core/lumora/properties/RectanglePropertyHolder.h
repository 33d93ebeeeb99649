#pragma once
// A holder whose record keeps a rectangle as "position" and "dimensions", answered and
// changed through virtual functions so that the visual holder editor can pick, drag and
// resize any of them without knowing what it belongs to.
#include <string>

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/math/Dimensions2.h"
#include "core/math/Point2.h"

namespace zorel {
namespace lumora {

class RectanglePropertyHolderBase : public LumoraPropertyHolder {
 public:
  RectanglePropertyHolderBase(const std::string& name, bool common) : LumoraPropertyHolder(name, common) {}
  RectanglePropertyHolderBase(const std::string& name, const std::string& manager_id)
      : LumoraPropertyHolder(name, manager_id) {}

  using LumoraPropertyHolder::get_dimensions;
  using LumoraPropertyHolder::get_position;
  virtual math::Point2I get_position() = 0;
  virtual math::Dimensions2I get_dimensions() = 0;
  virtual void set_position(const math::Point2I& position) = 0;
  virtual void set_dimensions(const math::Dimensions2I& dimensions) = 0;
  virtual math::Point2I screen_position() = 0;
  virtual bool is_selectable() = 0;
};

class RectanglePropertyHolder : public RectanglePropertyHolderBase {
 public:
  // Position (0, 0) and size (50, 50) by default.
  RectanglePropertyHolder(const std::string& name, bool common);
  RectanglePropertyHolder(const std::string& name, const std::string& manager_id);
  RectanglePropertyHolder(const std::string& name, const char* manager_id)
      : RectanglePropertyHolder(name, std::string(manager_id ? manager_id : "")) {}
  // A width or height below 1 is replaced by 50.
  RectanglePropertyHolder(const std::string& name, const math::Point2I& position, const math::Dimensions2I& dimensions,
                          bool common);
  RectanglePropertyHolder(const std::string& name, const math::Point2I& position, const math::Dimensions2I& dimensions,
                          const std::string& manager_id);
  ~RectanglePropertyHolder() override;

  using RectanglePropertyHolderBase::get_dimensions;
  using RectanglePropertyHolderBase::get_position;
  // The stored values; the construction defaults when the record or the value is gone.
  math::Point2I get_position() override;
  math::Dimensions2I get_dimensions() override;
  // Sets the text of the value (bound updaters and listeners follow); ignored when gone.
  void set_position(const math::Point2I& position) override;
  void set_dimensions(const math::Dimensions2I& dimensions) override;
  math::Point2I screen_position() override;
  bool is_selectable() override;

  static math::Dimensions2I usable_size(const math::Dimensions2I& dimensions);

 protected:
  const math::Point2I& default_position() const { return default_position_; }
  const math::Dimensions2I& default_dimensions() const { return default_dimensions_; }

 private:
  void init_rect_(const math::Point2I& position, const math::Dimensions2I& dimensions);
  void set_text_(const char* name, const std::string& text);

  math::Point2I default_position_{0, 0};
  math::Dimensions2I default_dimensions_{50, 50};
};

}  // namespace lumora
}  // namespace zorel
