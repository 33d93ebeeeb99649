/*
 * Keeps level definitions and one gauge picture for each installed level, and shows how far the
 * farm's items of one kind fill them. The two lists share their indices; level_ is the index of
 * the last installed level, -1 for none. Definitions must be present before levels are installed,
 * as installing is clamped to their number. Changing the level rebuilds the pictures with the
 * stored fill_, while refresh computes a new fill from the inventory and spreads it over them.
 */
#include "game/farm/LevelStorage.h"

#include <algorithm>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/lumora/xml/Document.h"
#include "game/app/GameResourceManager.h"
#include "game/app/TextLists.h"
#include "game/farm/ChangeCapacityObject.h"
#include "game/farm/Farm.h"
#include "game/items/InventoryManager.h"
#include "game/state/Game.h"
#include "game/state/SavedContainers.h"
#include "platform/Text.h"

namespace zorel {
namespace green_vale {

namespace {

// An old level record of version 0 files: read and discarded.
constexpr int64_t old_level_bytes = 4 + 4 + 4 * 5;

// Only the stream position matters here: the fields must be consumed in exactly this order, or the
// fill that follows the old records would be read from the wrong place.
void skip_old_level(io::IStream& in) {
  int32_t number = 0;
  std::string object;
  read_int32(in, number);
  in.read_string(object);
  for (int i = 0; i < 5; ++i) read_int32(in, number);
}

}  // namespace

// With fill 0.5 and n = 3 the pictures share 1.5: picture 0 shows 1, picture 1 shows 0.5, and
// picture 2 gets -0.5, clamped to 0.
float storage_picture_fill(float fill, int i, int n) {
  const float shown = static_cast<float>(n) * fill - static_cast<float>(i);
  return std::min(1.0f, std::max(0.0f, shown));
}

LevelStorage::LevelStorage(Farm* farm, const Style& style) : farm_(farm), style_(style) {}

LevelStorage::~LevelStorage() = default;

void LevelStorage::clear_levels() {
  level_ = -1;
  levels_.clear();
  pictures_.clear();
}

void LevelStorage::add_level_definition(const std::string& object, const math::Point2I& position,
                                        int progress_height, int capacity, int price) {
  levels_.push_back(StorageLevel{object, position, progress_height, capacity, price});
}

void LevelStorage::add_definitions_from(const lumora::xml::Node& element) {
  static const char* const needed[] = {"object", "position", "progress_height", "capacity", "price"};
  for (const lumora::xml::NodePtr& child : element.children) {
    if (!child) continue;
    bool complete = true;
    for (const char* name : needed) complete = complete && child->attribute(name) != nullptr;
    // A skipped child takes no index, so level numbers count complete elements only.
    if (!complete) continue;
    std::vector<int32_t> numbers;
    parse_numbers(numbers, platform::WideToCodePage(child->attribute("position")->value()).c_str());
    math::Point2I position(0, 0);
    // Anything but exactly two numbers leaves the level at (0, 0); the level is still added.
    if (numbers.size() == 2) position = math::Point2I(numbers[0], numbers[1]);
    add_level_definition(platform::WideToCodePage(child->attribute("object")->value()), position,
                         child->attribute("progress_height")->as_int(), child->attribute("capacity")->as_int(),
                         child->attribute("price")->as_int());
  }
}

void LevelStorage::add_level() {
  // Past the last definition there is nothing to install: the installed levels stay shown.
  if (!can_add_level()) return;
  if (level_ >= 0 && level_ < level_count()) hide_level_obstacle_(levels_[static_cast<size_t>(level_)].object);
  ++level_;
  rebuild_();
  farm_->inventory().notify_changed();
}

// With three definitions, n = 5 gives level_ 2, and n = 0 gives -1 and no pictures.
void LevelStorage::set_level(int n) {
  // A negative count installs no level, as a count of 0 does.
  level_ = std::max(-1, std::min(n - 1, level_count() - 1));
  rebuild_();
  // Taken after rebuild_, because capacity() counts by the pictures. With 12 items held and a new
  // capacity of 10, two are removed.
  const int excess = held_count_() - capacity();
  if (excess > 0) remove_excess_(excess);
  farm_->inventory().notify_changed();
}

// With 15 items held and a capacity of 20 the fill is 0.75.
void LevelStorage::refresh() {
  const int c = capacity();
  const float held = static_cast<float>(held_count_());
  // A storage without capacity shows nothing: its fill is kept at 0 rather than 0 / 0.
  float fill = c > 0 ? held / static_cast<float>(c) : 0.0f;
  // Without this clamp fill_ can exceed 1 when more is held than fits; the single pictures stay
  // within [0, 1] either way, through storage_picture_fill.
  if (style_.clamp_fill) fill = std::min(1.0f, std::max(0.0f, fill));
  fill_ = fill;
  spread_fill_();
}

// Sums over the pictures, not up to level_, so a new level counts only once rebuild_ has made its
// picture.
int LevelStorage::capacity() const {
  int sum = 0;
  for (size_t i = 0; i < pictures_.size() && i < levels_.size(); ++i) sum += levels_[i].capacity;
  return sum;
}

int LevelStorage::max_level() const { return std::min(level_count(), max_levels_); }

int LevelStorage::next_level_price() const { return can_add_level() ? levels_[static_cast<size_t>(level_ + 1)].price : 0; }

float LevelStorage::fill_of(int i) {
  refresh();
  if (i < 0 || i >= installed_count()) return 0.0f;
  return pictures_[static_cast<size_t>(i)]->get_progress();
}

math::Dimensions2I LevelStorage::top_size() const {
  if (pictures_.empty()) return math::Dimensions2I(0, 0);
  return math::Dimensions2I(pictures_.back()->get_width(), pictures_.back()->get_height());
}

int LevelStorage::draw_order() {
  if (pictures_.empty()) return 0;
  return pictures_.back()->get_position().y() + pictures_.back()->get_height();
}

void LevelStorage::draw(Nimb::Graphics* g) {
  for (const auto& picture : pictures_) picture->draw(*g);
}

// The definitions are not saved, only the index of the last installed level, which read applies to
// the levels the location document has at that time.
void LevelStorage::write(io::OStream& out) const {
  write_int32(out, 2);
  write_int32(out, level_);
  write_int32(out, fill_);
  write_int32(out, max_levels_);
}

// Version 0 has a list of old level records between level and fill, version 1 goes straight on to
// the fill, and from version 2 the level limit follows. Older files leave the current limit in
// place.
void LevelStorage::read(io::IStream& in) {
  int32_t version = 0, level = -1;
  read_int32(in, version);
  read_int32(in, level);
  if (version == 0) {
    const int32_t count = io::read_container_count(in, old_level_bytes);
    for (int32_t i = 0; i < count && !in.failed(); ++i) skip_old_level(in);
  }
  float fill = 0;
  read_int32(in, fill);
  int32_t max_levels = max_levels_;
  if (version >= 2) read_int32(in, max_levels);
  // Members are assigned only after the whole record has been read, so a failed stream leaves the
  // storage as it was.
  if (in.failed()) return;
  level_ = level;
  fill_ = fill;
  max_levels_ = max_levels;
  levels_.clear();
  pictures_.clear();
  if (lumora::xml::NodePtr element =
          location_config(farm_->location()).find_node(std::string("farm/") + style_.document_element))
    add_definitions_from(*element);
  after_read_();
  rebuild_();
}

int LevelStorage::held_count_() const {
  InventoryGroup* group = farm_->inventory().find_group(style_.item_kind);
  // A kind without a group in the inventory counts as nothing held.
  return group ? group->total_count() : 0;
}

// Items are only marked inside the loops, and the purge waits until both are done, so the group is
// not changed while it is being walked. Once excess reaches 0, the remaining names are passed over
// without marking anything.
void LevelStorage::remove_excess_(int excess) {
  InventoryGroup* group = farm_->inventory().find_group(style_.item_kind);
  if (!group) return;
  for (const auto& entry : group->items())
    for (const auto& item : entry.second) {
      if (excess <= 0) break;
      item->mark_removed();
      --excess;
    }
  farm_->game()->purge_inventories();
}

void LevelStorage::rebuild_() {
  // Guards the indexing below. A saved level can lie beyond a document that now has fewer levels;
  // after a read the pictures are then empty, since read has just cleared them.
  if (level_ >= level_count()) return;
  pictures_.clear();
  for (int i = 0; i <= level_; ++i) {
    show_level_obstacle_(levels_[static_cast<size_t>(i)].object);
    pictures_.push_back(make_level_picture(i));
  }
  spread_fill_();
}

// Image names are joined from the style and the level: image_root "root/product_storage/", an
// object "crate" and background "storage" give "root/product_storage/crate/storage". The mask name
// is the same for every style.
std::unique_ptr<ChangeCapacityObject> LevelStorage::make_level_picture(int i) const {
  const StorageLevel& level = levels_.at(static_cast<size_t>(i));
  const std::string root = style_.image_root + level.object + "/";
  lumora::Skin* skin = lumora::skin();
  auto picture = std::make_unique<ChangeCapacityObject>(skin->image(root + style_.background),
                                                        skin->image(root + style_.fill), skin->image(root + "mask"),
                                                        level.progress_height);
  picture->set_position(level.position);
  return picture;
}

void LevelStorage::spread_fill_() {
  const int n = installed_count();
  for (int i = 0; i < n; ++i) pictures_[static_cast<size_t>(i)]->set_progress(storage_picture_fill(fill_, i, n));
}

void LevelStorage::show_level_obstacle_(const std::string& name) { farm_->show_obstacle(name); }

void LevelStorage::hide_level_obstacle_(const std::string& name) { farm_->hide_obstacle(name); }

}  // namespace green_vale
}  // namespace zorel
