/*
 * Loads a button's pictures from file paths and swaps them when a path changes. Each setter runs
 * through reload_, which fetches the four state images again and shows the normal one. With a
 * property path, a value updater feeds the normal image's path into the same setter, so a property
 * change and a direct call take one route.
 */
#include "core/lumora/gui/buttons/PropertiesImagePushButton.h"

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/MemoryImage.h"

namespace zorel {
namespace lumora {
namespace {

// The image at the path, kept out of the skin's cache so that the button owns it; empty
// for an empty path or one that names no image.
PropertiesImagePushButton::SharedImage load_image(const std::string& path) {
  Skin* main = skin();
  // No skin gives null just as an empty path does, and is_incomplete then reports the gap.
  if (path.empty() || main == nullptr) return nullptr;
  return main->shared_image(path, true);
}

}  // namespace

PropertiesImagePushButton::PropertiesImagePushButton() = default;

PropertiesImagePushButton::PropertiesImagePushButton(Control* parent, const std::string& path)
    : StateImageButton(parent, path), holder_(new LumoraPropertyHolder(path, common_manager_id)) {
  if (path.empty()) return;
  holder_->get_value("normal_image_path", "",
                     properties::make_property_value_updater<const std::string&>(
                         [this](const std::string& value) { set_normal_image_path(value); }));
}

// Defined here because unique_ptr needs the full type of LumoraPropertyHolder to delete it, and
// the header only declares that class.
PropertiesImagePushButton::~PropertiesImagePushButton() = default;

void PropertiesImagePushButton::set_normal_image_path(const std::string& path) {
  normal_path_ = path;
  reload_();
}
void PropertiesImagePushButton::set_active_image_path(const std::string& path) {
  active_path_ = path;
  reload_();
}
void PropertiesImagePushButton::set_selected_image_path(const std::string& path) {
  selected_path_ = path;
  reload_();
}
void PropertiesImagePushButton::set_disabled_image_path(const std::string& path) {
  disabled_path_ = path;
  reload_();
}

void PropertiesImagePushButton::reload_() {
  normal_ = load_image(normal_path_);
  active_ = load_image(active_path_);
  selected_ = load_image(selected_path_);
  disabled_ = load_image(disabled_path_);
  // Whatever state was showing, the button returns to the normal picture; otherwise current_ would
  // still hold an image loaded earlier.
  current_ = normal_;
}

}  // namespace lumora
}  // namespace zorel
