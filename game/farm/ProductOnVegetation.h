#pragma once
// The products of one plant: the fixed product places ("nodes") of its kind, the product
// growing on each, the weighted choice of what grows, the short appear animation, the
// drawing of the products on the plant and the player's gathering of them. Each plant owns
// one, rebuilt on every kind change from "root/vegetations/<kind>/nodes" and ".../products".
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Stopwatch.h"
#include "core/math/Point2.h"
#include "core/math/Vector2.h"

namespace Nimb {
class Graphics;
class Image;
}  // namespace Nimb

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io
namespace lumora {
class LumoraPropertyHolder;
}

namespace green_vale {

class Product;
class Vegetation;

class ProductOnVegetation {
 public:
  struct AvailableProduct {
    float probability = 1.0f;  // weight
    std::string product;
    std::shared_ptr<lumora::LumoraPropertyHolder> properties;
  };
  using Choice = std::vector<std::shared_ptr<AvailableProduct>>;

  struct ProductNode {
    Choice available_products;  // the node's own choice; empty: the plant-wide one
    math::Vector2I offset{0, 0};  // from the plant picture's top-left
    float base_angle = 0;       // degrees
    std::shared_ptr<lumora::LumoraPropertyHolder> properties;
  };

  struct NodeState {
    float previous_angle = 0;
    float angle = 0;
    float min_angle = -25;
    float max_angle = 25;
    float spin = 0;
    int node = 0;
    Nimb::Image* image = nullptr;  // cached picture of the product on the node, not owned
  };

  using ProductList = std::list<std::shared_ptr<Product>>;

  explicit ProductOnVegetation(Vegetation* owner);
  // The other plant's products (shared), places and their states, for the owner's copy; the
  // owner's kind (already copied) is bound again, to this one.
  ProductOnVegetation(const ProductOnVegetation& other, Vegetation* owner);
  ~ProductOnVegetation();
  ProductOnVegetation(const ProductOnVegetation&) = delete;
  ProductOnVegetation& operator=(const ProductOnVegetation&) = delete;

  // reset, then the configuration of the owner's kind.
  void reload();
  // Empties the choices, the nodes, the products, the places and the appear animations.
  void reset();
  // Takes every product off; the number of places stays.
  void clear();
  // One product attempt on a free place; a non-empty name replaces the drawn one.
  void add_product(const std::string& forced_name);
  void update(float dt);
  // base: the plant picture's top-left (ridge centre + image offset).
  void draw(Nimb::Graphics* g, const math::Point2I& base);
  // 2 when p lies within the pick radius of a product on the plant, else 0.
  int hit_test(const math::Point2I& p, const math::Point2I& base) const;
  // Gathers every product whose pick radius covers p; true when one was taken.
  bool gather(const math::Point2I& p, const math::Point2I& base);
  void remove_product(Product* product);

  bool has_free_node() const;
  bool has_products() const { return !products_.empty(); }
  bool has_plain_product() const;
  bool has_product(const std::string& name) const;
  // Every product the places can choose from, theirs and the plant-wide ones.
  std::set<std::string> choice_names() const;
  ProductList& products() { return products_; }
  const std::vector<std::shared_ptr<Product>>& slots() const { return slots_; }
  const std::vector<NodeState>& node_states() const { return node_states_; }
  const std::vector<std::shared_ptr<ProductNode>>& nodes() const { return nodes_; }
  // The appear progress of a product still growing in (0.2 to 1), or 1.
  float appear_progress(Product* product) const;

  // Version 1: products, places, node states.
  void write(io::OStream& out) const;
  void read(io::IStream& in);

 private:
  void load_config_();
  void set_nodes_count_(int count, const std::string& path);
  void set_available_products_(int count, Choice& list, const std::string& path);
  int choose_free_node_() const;
  std::string draw_name_(const Choice& choice) const;
  int pick_radius_(const Product& product) const;
  math::Point2I node_point_(size_t i, const math::Point2I& base) const;

  Vegetation* owner_;  // not owned
  ProductList products_;
  std::vector<NodeState> node_states_;
  Choice available_products_;
  std::vector<std::shared_ptr<ProductNode>> nodes_;
  std::vector<std::shared_ptr<Product>> slots_;
  std::map<Product*, float> appearing_;
  std::shared_ptr<lumora::LumoraPropertyHolder> nodes_properties_;
  std::shared_ptr<lumora::LumoraPropertyHolder> products_properties_;
  // The pulse's clock: a stopwatch, so that a replayed demo pulses as its recording did.
  Stopwatch clock_;
};

}  // namespace green_vale
}  // namespace zorel
