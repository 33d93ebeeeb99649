/*
 * Shows one picture on the farm, chosen by the game's marks, and keeps its rectangle blocked on
 * the walk grid. update finds the entry and passes it to show_entry, which fetches the image and
 * moves the blocked rectangle. current_ is the entry selected, blocked_ the one whose rectangle
 * the grid holds; keeping them apart lets a picture be fetched again without blocking twice.
 * Entries must be in place before an index can be shown.
 */
#include "game/farm/MarksObstacleObject.h"

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/lumora/xml/Document.h"
#include "core/lumora/xml/Node.h"
#include "engine/base/StringUtil.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/GameResourceManager.h"
#include "game/farm/Farm.h"
#include "game/farm/Obstacle.h"
#include "game/state/Game.h"

namespace zorel {
namespace green_vale {

MarksObstacleObject::MarksObstacleObject(Farm* farm, const std::string& name) : farm_(farm), name_(name) {}

MarksObstacleObject::~MarksObstacleObject() = default;

int MarksObstacleObject::draw_order() {
  if (!image_ || current_ < 1 || current_ >= static_cast<int>(entries_.size())) return 0;
  return field_sum(entries_[current_].position.y(), image_->GetHeight() / 2);
}

void MarksObstacleObject::update(float) {
  // The last entry whose mark is set wins; showing only that one keeps the walk grid from
  // churning through the earlier ones every frame.
  int shown = -1;
  Game* game = farm_ ? farm_->game() : nullptr;
  for (size_t i = 0; game && i < entries_.size(); ++i) {
    if (game->has_mark(entries_[i].mark)) shown = static_cast<int>(i);
  }
  // With no mark set, the current entry stays as it is. If entry 0 is the last one marked,
  // show_entry(0) takes the picture away.
  if (shown >= 0) show_entry(shown);
  on_updated();
}

void MarksObstacleObject::draw(Nimb::Graphics* g) {
  if (!g || entries_.empty() || !image_ || current_ < 1 || current_ >= static_cast<int>(entries_.size())) return;
  g->DrawImage(image_.get(), entries_[current_].position.x(), entries_[current_].position.y());
}

void MarksObstacleObject::write(io::OStream& out) const {
  io::write_int32(out, 0);
  io::write_int32(out, current_);
}

// Restores the index alone; load then takes care of the entries, the picture and blocked_.
void MarksObstacleObject::read(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  io::read_int32(in, current_);
}

void MarksObstacleObject::clear() {
  // Must come before entries_ is emptied, because block_ looks up the rectangle to free there.
  block_(blocked_, -1);
  blocked_ = 0;
  current_ = 0;
  entries_.clear();
  image_.reset();
}

void MarksObstacleObject::add_entry(const std::string& mark, const math::Point2I& position,
                                    const math::Dimensions2I& dimensions, const std::string& image) {
  entries_.push_back(Entry{mark, position, dimensions, image});
}

// Into an empty list, the first complete child becomes entry 0, the one that is never drawn or
// blocked. Saves store the index, so reordering the document's elements changes which picture a
// save refers to.
void MarksObstacleObject::add_entries(const lumora::xml::Node& element) {
  for (const lumora::xml::NodePtr& child : element.children) {
    const lumora::xml::Attribute* mark = child->attribute("mark");
    int x = 0, y = 0, w = 0, h = 0;
    if (!mark || !read_pair(*child, "position", x, y) || !read_pair(*child, "dimensions", w, h)) continue;
    const lumora::xml::Attribute* image = child->attribute("image");
    add_entry(Nimb::WStringToString(mark->value()), math::Point2I(x, y), math::Dimensions2I(w, h),
              image ? Nimb::WStringToString(image->value()) : std::string());
  }
}

// Only the sign of delta counts. Index 0 is ignored, so callers can pass blocked_ without testing
// whether anything is blocked.
void MarksObstacleObject::block_(int index, int delta) {
  if (!farm_ || index < 1 || index >= static_cast<int>(entries_.size())) return;
  const Entry& entry = entries_[index];
  if (delta > 0) {
    farm_->way_map().add_rect(entry.position, entry.dimensions);
  } else {
    farm_->way_map().remove_rect(entry.position, entry.dimensions);
  }
}

void MarksObstacleObject::show_entry(int index) {
  current_ = index;
  const bool in_range = index >= 1 && index < static_cast<int>(entries_.size());
  if (!in_range) {
    // Nothing shown: also a saved index that the document no longer has.
    image_.reset();
    block_(blocked_, -1);
    blocked_ = 0;
    return;
  }
  lumora::Skin* skin = lumora::skin();
  image_ = skin ? skin->shared_image(entries_[index].image) : nullptr;
  // The image is fetched before this test because load drops it while blocked_ already equals the
  // index.
  if (blocked_ == index) return;
  // The old rectangle goes first, so where the two overlap its removal cannot undo the new one.
  block_(blocked_, -1);
  block_(index, +1);
  blocked_ = index;
}

void MarksObstacleObject::refresh() {
  if (!entries_.empty()) show_entry(current_);
  on_refreshed();
}

// Setting blocked_ before show_entry keeps the rectangle from being added twice. With four
// entries, a saved index 2 gives blocked_ 2, and show_entry(2) only fetches the image; a saved
// index 5 gives blocked_ 0 and shows nothing.
void MarksObstacleObject::load(io::IStream& in) {
  current_ = 0;
  entries_.clear();
  image_.reset();
  read(in);
  if (farm_) {
    if (lumora::xml::NodePtr element = location_config(farm_->location()).find_node("farm/marks_obstacle")) {
      add_entries(*element);
    }
  }
  // The saved walk grid holds the rectangle of the entry that was shown.
  blocked_ = current_ >= 1 && current_ < static_cast<int>(entries_.size()) ? current_ : 0;
  if (!entries_.empty()) {
    show_entry(current_);
    on_refreshed();
  }
}

Nimb::Image* MarksObstacleObject::image() const { return image_.get(); }

// Unlike drawing, this accepts index 0 and returns that entry's own position.
math::Point2I MarksObstacleObject::current_position() const {
  if (current_ < 0 || current_ >= static_cast<int>(entries_.size())) return math::Point2I(0, 0);
  return entries_[current_].position;
}

}  // namespace green_vale
}  // namespace zorel
