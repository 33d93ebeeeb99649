/*
 * Draws the automatic-bouquet level as a picture, a partly filled bar and a frame, or as a single
 * completion picture at the last level. The constructor loads the images and positions from the
 * skin through build_level_ and then calls refresh for the first tooltip. Drawing reads the level
 * object anew each time, while the tooltip is a fixed text, so refresh has to be called after the
 * level or its points change. The level object is not owned and must outlive the control.
 */
#include "game/hud/AutoBouquetLevelControl.h"

#include "core/lumora/gui/TextTooltip.h"
#include "core/lumora/gui/Tooltip.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PropertyControlHolder.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "game/app/GameResourceManager.h"
#include "game/app/TextParameters.h"
#include "game/farm/AutoBouquetLevel.h"

namespace zorel {
namespace green_vale {

namespace {

// An empty name or an absent resource manager gives null instead of a lookup.
Nimb::Image* common_image(const std::string& name) {
  if (name.empty()) return nullptr;
  std::shared_ptr<ResourceManager> cache = ResourceManager::shared_instance();
  return cache ? cache->get_image("common", name) : nullptr;
}

// The image is set first, because the spot's size is then taken from it.
void set_spot_image(lumora::ImageSpot& spot, const std::string& name) {
  spot.set_image(common_image(name));
  spot.set_dimensions(spot.image_size());
}

}  // namespace

// With nothing missing only the level's sentence is returned. Otherwise the count picks the second
// one: 1 uses "count_1", 2 to 4 use "count_2", and 5 or more use "count_less".
std::wstring auto_bouquet_tooltip_text(int level, int missing) {
  std::wstring text = lumora::skin_text("root/tooltips/@auto_bouquet_" + std::to_string(level));
  if (missing <= 0) return text;
  const char* key = missing == 1   ? "root/tooltips/@auto_bouquet_count_1"
                    : missing <= 4 ? "root/tooltips/@auto_bouquet_count_2"
                                   : "root/tooltips/@auto_bouquet_count_less";
  lumora::TextParams params;
  set_text_param(params, L"%count%", missing);
  // Two sentences of one tooltip: a space keeps them apart.
  return text + L" " + lumora::skin_text(key, params);
}

// The three lists get their full size before build_level_ runs, since it stores into them by
// index.
AutoBouquetLevelControl::AutoBouquetLevelControl(AutoBouquetLevel* level) : level_(level) {
  level_pictures_.resize(pictured_levels);
  progress_bars_.resize(pictured_levels);
  frames_.resize(pictured_levels);
  rectangle_ = std::make_unique<lumora::PropertyControlHolder>(this, level_->path() + "/control", true);
  for (int i = 0; i < pictured_levels; ++i) build_level_(i);
  // This holder is local, so the completion image is read once, whereas the holders of the levels
  // are kept.
  lumora::LumoraPropertyHolder complete(level_->path() + "/complete", true);
  set_spot_image(complete_, complete.get_value("image", ""));
  refresh();
}

// Defined here, where the holder types are complete; the header only declares them, and unique_ptr
// cannot delete an incomplete type.
AutoBouquetLevelControl::~AutoBouquetLevelControl() = default;

void AutoBouquetLevelControl::build_level_(int index) {
  auto holder = std::make_unique<lumora::LumoraPropertyHolder>(level_->path() + "/level_" + std::to_string(index), true);
  const std::pair<const char*, std::shared_ptr<lumora::ImageSpot>*> parts[] = {
      {"level_image", &level_pictures_[static_cast<size_t>(index)]},
      {"progress_image", &progress_bars_[static_cast<size_t>(index)]},
      {"frame", &frames_[static_cast<size_t>(index)]},
  };
  for (const auto& part : parts) {
    auto spot = std::make_shared<lumora::ImageSpot>();
    set_spot_image(*spot, holder->get_value(part.first, ""));
    // The updater keeps a plain pointer to the spot. holders_ is declared after the spot lists, so
    // the holders are destroyed before the lists let go of their spots.
    lumora::ImageSpot* raw = spot.get();
    // The position follows edits of its property.
    spot->set_position(holder->get_position(std::string(part.first) == "level_image" ? "level_image_pos"
                                            : std::string(part.first) == "progress_image" ? "progress_image_pos"
                                                                                           : "frame_pos",
                                            math::Point2I(0, 0),
                                            properties::make_property_value_updater<const math::Point2I&>(
                                                [raw](const math::Point2I& p) { raw->set_position(p); })));
    *part.second = spot;
  }
  holders_.push_back(std::move(holder));
}

void AutoBouquetLevelControl::refresh() {
  const int level = level_->level();
  // At the last level the points to the next one are not asked for, and 0 leaves the second
  // sentence out.
  const int missing = level_->is_max_level() ? 0 : level_->points_to_next_level();
  tooltip_text_ = auto_bouquet_tooltip_text(level, missing);
  std::shared_ptr<lumora::Tooltip> tag = lumora::make_text_tooltip("root/tooltip", tooltip_text_);
  // Above the counter, not at the pointer, where the tag hid the counter it describes.
  tag->set_anchor(this);
  set_tooltip(tag);
}

void AutoBouquetLevelControl::on_draw(Nimb::Graphics* g) {
  if (level_->is_max_level()) {
    complete_.draw(g);
    return;
  }
  const size_t l = static_cast<size_t>(level_->level());
  // A level beyond the pictured ones that is not yet the last draws nothing; the size checks keep
  // it from indexing past the lists.
  if (l < level_pictures_.size()) level_pictures_[l]->draw(g);
  if (l < progress_bars_.size() && progress_bars_[l]->image()) {
    lumora::ImageSpot& bar = *progress_bars_[l];
    const math::Dimensions2I size = bar.dimensions();
    // Adding 0.5 before the cast rounds to the nearest pixel: a width of 50 at progress 0.25 is
    // 12.5, which becomes 13. The bar is cut off at that width, not squeezed.
    const int filled = static_cast<int>(static_cast<float>(size.width()) * level_->progress() + 0.5f);
    g->DrawImageSrc(bar.image(), bar.position().x(), bar.position().y(), Nimb::Rect(0, 0, filled, size.height()));
  }
  // The frame comes last so that it lies over the picture and the bar.
  if (l < frames_.size()) frames_[l]->draw(g);
}

}  // namespace green_vale
}  // namespace zorel
