#pragma once
// The look of the program as data: the values of one skin file (by element path, "/@" and
// attribute name), the resource groups of the engine's manifest, the language texts (main
// skin), and caches of images, sprite frame data and 3-D animations loaded by path. Every
// value read through a skin can be overridden in the property store, which takes precedence
// over the file and records what the file gave.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/lumora/skins/PathParams.h"
#include "core/lumora/skins/TextParams.h"
#include "core/lumora/xml/Document.h"
#include "core/math/Dimensions2.h"
#include "core/math/Point2.h"
#include "core/math/Vector2.h"
#include "engine/gfx/Color.h"

namespace Nimb {
class Font;
class Image;
class ImageFont;
class MemoryImage;
class ResourceManager;
}  // namespace Nimb

namespace zorel {
namespace lumora {

class AnimationData;
struct ParticleInfo;
namespace a3d {
class Animation;
class AnimationRender;
}

using SkinValues = std::map<std::string, std::wstring>;
using SharedImage = std::shared_ptr<Nimb::MemoryImage>;
using SharedAnimationData = std::shared_ptr<AnimationData>;
using SharedA3dAnimation = std::shared_ptr<a3d::Animation>;

class Skin {
 public:
  // The main skin: parses the resource manifest and its language variant, then the files.
  Skin(Nimb::ResourceManager* resources, const std::string& skin_file, const std::string& text_file);
  // Without manifests (the common skin).
  Skin(Nimb::ResourceManager* resources, const std::string& skin_file, const std::string& text_file, bool common);
  ~Skin();
  Skin(const Skin&) = delete;
  Skin& operator=(const Skin&) = delete;

  bool is_common() const { return common_; }
  const SkinValues& values() const { return values_; }
  Nimb::ResourceManager* resource_manager() const { return resources_; }

  // Resource groups and resources by id (owned by the resource manager).
  // Raises with the manager's error text (also logged) when the group fails to load.
  void load_resources(const std::string& group);
  void unload_resources(const std::string& group);
  // Never null: raises "Image resource not found: <id>".
  Nimb::Image* image(const std::string& id);
  Nimb::Image* find_image(const std::string& id);
  // Never null: raises "Font resource not found: <id>".
  Nimb::Font* font(const std::string& id);
  Nimb::Font* find_font(const std::string& id);
  // The ids asked for (image or font) that the manifest declares in a group not loaded at the
  // time: a screen built before its pictures were there. Each is also logged as an error.
  std::vector<std::string> unloaded_requests() const;

  // Caches by path, each under its process-wide lock. A path that could not be loaded is
  // cached empty (unless do_not_cache) and not looked for again.
  SharedImage get_image(const std::string& path, bool do_not_cache = false);
  SharedImage shared_image(const std::string& path, bool do_not_cache = false) { return get_image(path, do_not_cache); }
  SharedA3dAnimation get_a3d_animation(const std::string& path, bool do_not_cache = false);
  // Frame data of a sprite image: its "_anim.dat" companion, else the image's grid.
  SharedAnimationData animation_data(Nimb::Image* image, bool do_not_cache = false);
  SharedAnimationData animation_data_by_name(const std::string& path, bool do_not_cache = false);
  SharedAnimationData animation_data_with_frames(const std::string& name, const math::Dimensions2I& frame_size,
                                                 const math::Dimensions2I& frame_grid, bool do_not_cache = false);
  void clear_image_cache();

  // A playing instance of the 3-D animation named by the element's "path" under the data
  // folder, loaded afresh (not from the cache); a render without an animation when nothing
  // loads.
  std::shared_ptr<a3d::AnimationRender> animation_render(const std::string& element);

  void clear_a3d_cache();
  // The language-local variant of the descriptor when it exists, else the path itself;
  // empty when neither exists.
  std::shared_ptr<Nimb::ImageFont> load_image_font(const std::string& path);

  // Existence of a value in the store or the file; a file value found is recorded in the
  // store. Raises for a path without '@'.
  bool value_exist(const std::string& path);
  bool attribute_exist(const std::string& element, const std::string& attribute);
  bool try_value(const std::string& element, const std::string& attribute, std::string& out);

  // Typed readers: the store first, then the file (recorded into the store).
  std::string value(const std::string& element, const std::string& attribute, const std::string& default_value);
  bool bool_value(const std::string& element, const std::string& attribute, bool default_value);
  // Raise the cast error for a text that is not a number (a file text only without default).
  float float_value(const std::string& element, const std::string& attribute);
  float float_value(const std::string& element, const std::string& attribute, float default_value);
  int int_value(const std::string& element, const std::string& attribute);
  int int_value(const std::string& element, const std::string& attribute, int default_value);
  math::Point2I position(const std::string& element);
  math::Dimensions2I dimensions(const std::string& element);
  math::Vector2I offset(const std::string& element);
  Nimb::Color color(const std::string& element);
  // The data folder followed by the "path" value after the replacements.
  std::string image_path(const std::string& element, const PathParams& params = PathParams());
  SharedImage image_by_path(const std::string& element, const PathParams& params = PathParams(),
                            bool do_not_cache = false);
  SharedImage image_by_path(const std::string& element, bool do_not_cache) {
    return image_by_path(element, PathParams(), do_not_cache);
  }
  // Null for an empty "id"; raises through font() for an id that is not loaded.
  Nimb::Font* font_by_path(const std::string& element);

  // Language texts: never fail; a missing text reads as its own path.
  std::wstring text(const std::string& path);
  std::wstring format_text(const std::string& path, const TextParams& params);
  void set_text(const std::string& path, const std::wstring& text);
  bool text_exist(const std::string& path) const;
  bool attribute_text_exist(const std::string& element, const std::string& attribute) const;
  void remove_text_attribute(const std::string& element, const std::string& attribute);
  // Writes the language document back to its file (result ignored, as a failed save keeps
  // the old file).
  void save_text_file();
  bool set_fallback_text_file(const std::string& path);
  const std::string& text_file() const { return text_file_; }
  xml::Document& texts() { return texts_; }

  // Particles: the record named by the element's "psi" attribute, read from the data folder.
  ParticleInfo particle_info(const std::string& element);

  std::string xml_value_(const std::string& element, const std::string& attribute, const std::string& default_value) const;
  static std::string element_path_(const std::string& path);
  static std::string attribute_name_(const std::string& path);

 private:
  void load_files_(const std::string& skin_file, const std::string& text_file);
  // The two-source rule: true with the store's text, else false with the file's (or the
  // default); the caller records what it converted.
  bool raw_value_(const std::string& element, const std::string& attribute, const std::string& default_value,
                  std::string& out);
  float float_variator_(const std::string& element, const std::string& attribute, bool has_default,
                        float default_value);
  std::string path_value_(const std::string& element, const PathParams& params);
  SharedAnimationData load_animation_data_(const std::string& key, const std::string& data_path,
                                           bool do_not_cache, Nimb::Image* image);
  std::wstring lookup_text_(const std::string& path, bool format, const TextParams* params);
  bool find_text_(const std::string& path, std::wstring& out) const;
  void inherit_from_fallback_(const std::string& path);
  // Notes an id that gave nothing although the manifest declares it: its group is not loaded.
  void note_unloaded_(const std::string& id);

  bool common_ = false;
  std::string text_file_;
  SkinValues values_;
  xml::Document texts_;
  std::unique_ptr<xml::Document> fallback_texts_;
  Nimb::ResourceManager* resources_ = nullptr;
  std::map<std::string, SharedImage> image_cache_;
  std::map<std::string, SharedAnimationData> animation_data_cache_;
  std::map<std::string, SharedA3dAnimation> a3d_cache_;
  mutable std::mutex unloaded_lock_;  // screens may be built on a loading thread too
  std::vector<std::string> unloaded_requests_;
};

}  // namespace lumora
}  // namespace zorel
