#pragma once
// A farm storage as the shop shows it: one gauge picture per bought level with its fill, and
// the next level on offer, drawn faded at rest and brightened and filled under the pointer.
// The crates and the water barrels of the shop both show themselves with it.
#include <memory>
#include <vector>

#include "core/math/Point2.h"

namespace Nimb {
class Graphics;
class MemoryImage;
}  // namespace Nimb

namespace zorel {
namespace green_vale {

class ChangeCapacityObject;
class LevelStorage;

class StorageOffer {
 public:
  StorageOffer();
  ~StorageOffer();
  StorageOffer(const StorageOffer&) = delete;
  StorageOffer& operator=(const StorageOffer&) = delete;

  // The pictures of the first `shown` levels with their fill and, when offered, the level
  // `shown` empty with its picture drawn full (the buy pop-up's). Without an offer the last
  // picture stays unless keep_picture is false.
  void rebuild(LevelStorage& storage, int shown, bool offered, bool keep_picture);
  // Each bought level's fill from the storage.
  void follow_fill(LevelStorage& storage);
  // The levels, then the offer at the opacity (plainly at 1 and above).
  void draw(Nimb::Graphics& g, float opacity) const;

  // The last level picture whose rectangle holds the point (x <= px < x + w, likewise y);
  // with skip_full, full pictures (progress 1 or more) are passed over. Null for none.
  ChangeCapacityObject* level_at(const math::Point2I& point, bool skip_full) const;
  bool is_over_offer(const math::Point2I& point) const;

  ChangeCapacityObject* offer() const { return offer_.get(); }
  Nimb::MemoryImage* picture() const { return picture_.get(); }
  const std::vector<std::shared_ptr<ChangeCapacityObject>>& levels() const { return levels_; }

 private:
  void make_picture_();

  std::vector<std::shared_ptr<ChangeCapacityObject>> levels_;
  std::unique_ptr<ChangeCapacityObject> offer_;
  std::unique_ptr<Nimb::MemoryImage> picture_;
};

// Whether the rectangle of the picture holds the point, right and bottom edges excluded.
bool picture_contains(const ChangeCapacityObject& picture, const math::Point2I& point);

}  // namespace green_vale
}  // namespace zorel
