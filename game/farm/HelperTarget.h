#pragma once
// The one task the helper is busy with: fight a pest, pick up a product lying on the field,
// gather a plant's ripe products, water a thirsty plant, stroll, or walk home. A task owns
// the helper's route to its place, says how fast the helper walks on it and when it is
// done, and acts once the helper has arrived.
#include <memory>

#include "game/pests/WayMap.h"

namespace Nimb {
class Image;
}

namespace zorel {
namespace green_vale {

class Bug;
class Farm;
class Helper;
class Product;
class Ridge;
class Vegetation;

class HelperTarget {
 public:
  virtual ~HelperTarget() = default;
  virtual void update(float) {}
  virtual bool is_finished() const { return false; }
  virtual float speed_k() const { return 1.0f; }
  // The icon drawn over the helper's head; null for none.
  virtual Nimb::Image* target() const { return nullptr; }

  // Front: the next node to reach; back: the task's place. Empty once arrived or unreachable.
  WayMap::Path& route() { return route_; }

 protected:
  // A route to a free node near the place (the nearest within 3 nodes); false when no such
  // node is free or no route reaches it.
  bool route_near_(Farm& farm, WayMap::NodeIndex start, WayMap::NodeIndex place);

  WayMap::Path route_;
};

// A task with a place on the farm and an icon over the helper's head while it goes there.
class HelperTargetOnFarm : public HelperTarget {
 public:
  Nimb::Image* target() const override { return icon_; }

 protected:
  // The icon is the helper's picture named `icon` ("attack_icon", "product_icon" ...).
  HelperTargetOnFarm(Farm& farm, const char* icon);

  Farm& farm_;
  Nimb::Image* icon_;
  bool has_route_ = false;
};

class HelperTargetAttackBug : public HelperTargetOnFarm {
 public:
  HelperTargetAttackBug(Farm& farm, Helper& helper, WayMap::NodeIndex start, std::shared_ptr<Bug> bug);
  void update(float dt) override;
  bool is_finished() const override;
  float speed_k() const override;
  const std::shared_ptr<Bug>& bug() const { return bug_; }

 private:
  void make_route_(WayMap::NodeIndex start);

  Helper& helper_;
  std::shared_ptr<Bug> bug_;
  float bug_x_ = 0.0f, bug_y_ = 0.0f;
};

class HelperTargetGatherProduct : public HelperTargetOnFarm {
 public:
  HelperTargetGatherProduct(Farm& farm, WayMap::NodeIndex start, WayMap::NodeIndex place,
                            std::shared_ptr<Product> product, std::shared_ptr<Vegetation> plant);
  void update(float dt) override;
  bool is_finished() const override;
  float speed_k() const override;

 private:
  std::shared_ptr<Product> product_;
  std::shared_ptr<Vegetation> plant_;
};

class HelperTargetGatherProductOnVegetation : public HelperTargetOnFarm {
 public:
  HelperTargetGatherProductOnVegetation(Farm& farm, WayMap::NodeIndex start, std::shared_ptr<Vegetation> plant);
  void update(float dt) override;
  bool is_finished() const override;
  float speed_k() const override;

 private:
  std::shared_ptr<Vegetation> plant_;
};

class HelperTargetPourVegetation : public HelperTargetOnFarm {
 public:
  HelperTargetPourVegetation(Farm& farm, WayMap::NodeIndex start, std::shared_ptr<Ridge> ridge);
  void update(float dt) override;
  bool is_finished() const override;
  float speed_k() const override;

 private:
  std::shared_ptr<Ridge> ridge_;
};

// Strolling when nothing else was taken: to a random free node, done after a second.
class HelperTargetWalk : public HelperTarget {
 public:
  HelperTargetWalk(Farm& farm, WayMap::NodeIndex start);
  void update(float dt) override { timer_ -= dt; }
  bool is_finished() const override { return timer_ <= 0.0f || route_.empty(); }
  void rearm() { timer_ = 1.0f; }

 private:
  float timer_ = 1.0f;
};

// The starved helper leaving the field by the right edge, at the middle row.
class HelperTargetGoHome : public HelperTarget {
 public:
  HelperTargetGoHome(Farm& farm, WayMap::NodeIndex start, Helper& helper);
  void update(float dt) override { timer_ -= dt; }
  bool is_finished() const override { return timer_ <= 0.0f || route_.empty(); }
  void rearm() { timer_ = 1.0f; }
  int home_column() const { return home_column_; }

 private:
  float timer_ = 1.0f;
  int home_column_ = 0;
};

}  // namespace green_vale
}  // namespace zorel
