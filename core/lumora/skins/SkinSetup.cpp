/*
 * Keeps one shared set of skin settings and two owning slots, one for the main skin and one for
 * the common skin. create_skin and create_common_skin read their file paths from the settings as
 * they run, so the paths must be set first, and a later change waits for the next creation.
 * Callers get raw pointers from skin() and common_skin(), which go stale once the slot is refilled
 * or released. Nothing here takes a lock.
 */
#include "core/lumora/skins/SkinSetup.h"

#include <memory>

#include "core/lumora/properties/ValueConversion.h"
#include "core/lumora/skins/Skin.h"

namespace zorel {
namespace lumora {
namespace {

struct Setup {
  std::string skin_file, common_skin_file, language, text_file;
  std::string resource_manifest = "properties/resources.xml";
  std::string language_manifest;
  std::string data_folder = "data/";
  math::Dimensions2I screen_dimensions{0, 0};
  bool load_on_demand = false;
};

// A function-local static is built on first use, so a setter may run even from another file's
// static initialiser.
Setup& setup() {
  static Setup value;
  return value;
}

std::unique_ptr<Skin>& main_slot() {
  static std::unique_ptr<Skin> slot;
  return slot;
}

std::unique_ptr<Skin>& common_slot() {
  static std::unique_ptr<Skin> slot;
  return slot;
}

}  // namespace

void set_skin_file(const std::string& path) { setup().skin_file = path; }
// The getters hand out references into the shared settings, so a held reference shows later
// changes, including those of reset_skin_setup.
const std::string& skin_file() { return setup().skin_file; }
void set_common_skin_file(const std::string& path) { setup().common_skin_file = path; }
const std::string& common_skin_file() { return setup().common_skin_file; }
void set_skin_language(const std::string& language) { setup().language = language; }
const std::string& skin_language() { return setup().language; }
void set_text_file(const std::string& path) { setup().text_file = path; }
const std::string& text_file() { return setup().text_file; }
void set_resource_manifest(const std::string& path) { setup().resource_manifest = path; }
const std::string& resource_manifest() { return setup().resource_manifest; }
void set_language_manifest(const std::string& path) { setup().language_manifest = path; }
const std::string& language_manifest() { return setup().language_manifest; }

void set_data_folder(const std::string& folder) {
  std::string value = folder;
  // The empty check must come first, since back() on an empty string is undefined. "skins" becomes
  // "skins/", "skins\" is left alone and an empty folder stays empty.
  if (!value.empty() && value.back() != '/' && value.back() != '\\') value += '/';
  setup().data_folder = value;
}

const std::string& data_folder() { return setup().data_folder; }

void set_screen_dimensions(int width, int height) { setup().screen_dimensions = math::Dimensions2I(width, height); }
math::Dimensions2I& screen_dimensions() { return setup().screen_dimensions; }
void set_load_on_demand(bool on) { setup().load_on_demand = on; }
bool load_on_demand() { return setup().load_on_demand; }

void create_skin(Nimb::ResourceManager* resources) {
  // The old skin goes first, so its caches are released before the new one fills its own.
  release_skin();
  // The skin enters the slot only once it is built, so skin() is still null while its constructor
  // runs.
  main_slot().reset(new Skin(resources, skin_file(), text_file()));
  // Font properties name the main skin's fonts.
  properties::set_font_finder([](const std::string& id) { return skin() ? skin()->find_font(id) : nullptr; });
}

void create_common_skin(Nimb::ResourceManager* resources) {
  common_slot().reset();
  common_slot().reset(new Skin(resources, common_skin_file(), std::string(), true));
}

void create_skin_and_load(Nimb::ResourceManager* resources, const std::string& group) {
  create_skin(resources);
  // The pointer needs no check: create_skin either fills the slot or leaves by an exception.
  skin()->load_resources(group);
}

void create_common_skin_and_load(Nimb::ResourceManager* resources, const std::string& group) {
  create_common_skin(resources);
  common_skin()->load_resources(group);
}

Skin* skin() { return main_slot().get(); }
Skin* common_skin() { return common_slot().get(); }
// A path without a text comes back from the skin as the path itself, so a missing entry shows up
// on screen instead of vanishing.
std::wstring skin_text(const std::string& path) {
  Skin* main = skin();
  return main != nullptr ? main->text(path) : std::wstring();
}
std::wstring skin_text(const std::string& path, const TextParams& params) {
  Skin* main = skin();
  return main != nullptr ? main->format_text(path, params) : std::wstring();
}
void release_skin() {
  properties::set_font_finder(nullptr);
  main_slot().reset();
}
void release_common_skin() { common_slot().reset(); }

void shut_down_skins(bool use_patches) {
  if (skin()) skin()->clear_image_cache();
  if (common_skin()) common_skin()->clear_image_cache();
  if (!use_patches && skin()) skin()->save_text_file();
}

// The slots are not touched: existing skins live on, and only the settings return to their start
// values.
void reset_skin_setup() { setup() = Setup(); }

}  // namespace lumora
}  // namespace zorel
