/*
 * Grows, draws and hands over the products of one plant. load_config_ builds the nodes and
 * weighted choices of the owner's kind; add_product picks a free node, draws a name and puts the
 * product both in that node's slot and in the product list. update runs the appear animation,
 * while draw, hit_test and gather work from the slots. Slots, nodes and node states share one
 * index, so they are resized together. The appear map is keyed by raw product pointers, so single
 * products are taken off through remove_product, which keeps slot, list and map in step.
 */
#include "game/farm/ProductOnVegetation.h"

#include <cmath>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/io/RefsIo.h"
#include "core/lumora/config/ConfigKeys.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "engine/base/Random15.h"
#include "engine/base/Transform.h"
#include "engine/gfx/Check3D.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "game/farm/Farm.h"
#include "game/farm/ProductStorage.h"
#include "game/farm/WaterStorage.h"
#include "game/farm/Vegetation.h"
#include "game/farm/Items.h"
#include "game/progress/TutorialManager.h"
#include "game/state/Game.h"
#include "game/state/GameServices.h"
#include "game/state/SavedContainers.h"

namespace zorel {
namespace green_vale {

namespace {

constexpr int64_t node_state_bytes = 4 * 5;


// The click distance of the field: Euclidean, truncated to an integer.
int click_distance(const math::Point2I& a, const math::Point2I& b) {
  // The fraction is dropped: differences of 3 and 4 give 5, and a distance of 24.9 gives 24, which
  // still lies within a radius of 25, while exactly 25 does not.
  const double dx = a.x() - b.x(), dy = a.y() - b.y();
  return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

math::Point2I shifted(const math::Point2I& point, const math::Vector2I& by) {
  return math::Point2I(point.x() + by.x(), point.y() + by.y());
}

std::shared_ptr<lumora::LumoraPropertyHolder> holder_on(const std::string& path) {
  return std::make_shared<lumora::LumoraPropertyHolder>(path, true);
}

}  // namespace

// No configuration is bound here, so there are no places and add_product does nothing until reload
// or read has run.
ProductOnVegetation::ProductOnVegetation(Vegetation* owner) : owner_(owner) {}

ProductOnVegetation::ProductOnVegetation(const ProductOnVegetation& other, Vegetation* owner)
    : owner_(owner),
      products_(other.products_),
      node_states_(other.node_states_),
      slots_(other.slots_),
      appearing_(other.appearing_),
      clock_(other.clock_) {
  // The places' and choices' handlers call this object: the source's would outlive nothing here.
  if (other.nodes_properties_) load_config_();
}

ProductOnVegetation::~ProductOnVegetation() = default;

void ProductOnVegetation::reload() {
  reset();
  load_config_();
}

// The node states stay: set_nodes_count_ fits their number to the new kind, and add_product
// rewrites a state when something grows there.
void ProductOnVegetation::reset() {
  available_products_.clear();
  nodes_.clear();
  products_.clear();
  slots_.clear();
  appearing_.clear();
}

// The appear map's keys are raw pointers that update dereferences, so it must be emptied together
// with the products.
void ProductOnVegetation::clear() {
  products_.clear();
  appearing_.clear();
  for (auto& slot : slots_) slot.reset();
}

void ProductOnVegetation::load_config_() {
  const std::string root = std::string("root/vegetations/") + owner_->name();
  // The handlers rebuild what depends on the count, at once and on every later change.
  nodes_properties_ = holder_on(root + "/nodes");
  const std::string nodes_path = root + "/nodes";
  nodes_properties_->get_int("nodes_count", 0,
                             properties::make_property_value_updater<int>(
                                 [this, nodes_path](int count) { set_nodes_count_(count, nodes_path); }));
  products_properties_ = holder_on(root + "/products");
  const std::string products_path = root + "/products";
  products_properties_->get_int("available_products", 0,
                                properties::make_property_value_updater<int>([this, products_path](int count) {
                                  set_available_products_(count, available_products_, products_path);
                                }));
}

// Rebuilds every node from the configuration but keeps the products in slots that still exist,
// which lets read load the products first and the configuration afterwards. A negative count is
// taken as zero.
void ProductOnVegetation::set_nodes_count_(int count, const std::string& path) {
  if (count < 0) count = 0;
  node_states_.resize(static_cast<size_t>(count));
  nodes_.clear();
  for (int i = 1; i <= count; ++i) {
    auto node = std::make_shared<ProductNode>();
    const std::string node_path = path + "/node_" + std::to_string(i);
    node->properties = holder_on(node_path);
    // The node owns the holder that keeps these handlers, so they take a raw pointer; a shared one
    // would make the node keep itself alive.
    ProductNode* raw = node.get();
    node->properties->get_int("available_products", 0,
                              properties::make_property_value_updater<int>([this, raw, node_path](int n) {
                                set_available_products_(n, raw->available_products, node_path);
                              }));
    node->properties->get_offset("offset", math::Vector2I(0, 0), properties::make_value_updater(&raw->offset));
    node->properties->get_float("base_angle", 0.0f, properties::make_value_updater(&raw->base_angle));
    nodes_.push_back(node);
  }
  // Products beyond the new count must leave the list and the appear map too, not just the slots:
  // with five slots and three nodes, those at indices 3 and 4 are removed before the resize cuts
  // their slots off.
  if (slots_.size() > nodes_.size()) {
    for (size_t i = nodes_.size(); i < slots_.size(); ++i)
      if (slots_[i]) remove_product(slots_[i].get());
  }
  slots_.resize(nodes_.size());
}

void ProductOnVegetation::set_available_products_(int count, Choice& list, const std::string& path) {
  list.clear();
  for (int j = 1; j <= count; ++j) {
    auto entry = std::make_shared<AvailableProduct>();
    entry->properties = holder_on(path + "/product_" + std::to_string(j));
    entry->properties->get_float("probability", 1.0f, properties::make_value_updater(&entry->probability));
    entry->properties->get_value("product", "", properties::make_value_updater(&entry->product));
    list.push_back(entry);
  }
}

// Tries the slots in random order, striking out each occupied one, so every free slot can come up.
// It uses one random number per try and returns -1 when no slot is free or there are none.
int ProductOnVegetation::choose_free_node_() const {
  std::vector<int> candidates;
  for (size_t i = 0; i < slots_.size(); ++i) candidates.push_back(static_cast<int>(i));
  while (!candidates.empty()) {
    const size_t pick = static_cast<size_t>(Nimb::Rand15()) % candidates.size();
    if (!slots_[static_cast<size_t>(candidates[pick])]) return candidates[pick];
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  return -1;
}

// Weights need not add up to 1: each entry covers a stretch as long as its weight. With weights 1
// and 3 the total is 4, and a fraction of 0.5 gives x = 2, which falls in the second stretch, from
// 1 up to 4.
std::string ProductOnVegetation::draw_name_(const Choice& choice) const {
  float total = 0;
  for (const auto& entry : choice) total += entry->probability;
  const float x = Nimb::Rand15Fraction() * total;
  float s = 0;
  std::string name;
  for (const auto& entry : choice) {
    if (s <= x && x < s + entry->probability) {
      name = entry->product;
      break;
    }
    s += entry->probability;
  }
  // Covers an x that rounding leaves outside every stretch, weights that are all zero, and a drawn
  // entry without a product name; the last entry is then used.
  if (name.empty() && !choice.empty()) name = choice.back()->product;
  return name;
}

void ProductOnVegetation::add_product(const std::string& forced_name) {
  const int b = choose_free_node_();
  if (b < 0) return;
  const ProductNode& node = *nodes_[static_cast<size_t>(b)];
  const Choice& choice = node.available_products.empty() ? available_products_ : node.available_products;
  std::string name = draw_name_(choice);
  if (!forced_name.empty()) name = forced_name;
  if (name.empty()) return;

  auto product = std::make_shared<Product>();
  product->set_name(name);
  Game* game = owner_->game();
  // The first product of a name becomes its prototype: "have_items" and saves know it then.
  if (game && !GameServices::get().has_item(*game, name)) GameServices::get().register_prototype(*game, *product);
  const math::Point2I picture = shifted(owner_->base_point() + Product::placement_offset(name), node.offset);
  if (product->is_shooting()) {
    // A shooting product does not take the slot: a fresh clone is handed to the owner to drop, and
    // the place stays free.
    auto fallen = std::static_pointer_cast<Product>(product->clone());
    owner_->drop_product(picture, fallen);
    if (game) game->get_event_listeners().fire_product_appear(owner_, fallen.get());
  } else {
    slots_[static_cast<size_t>(b)] = product;
    // Starts at a fifth of full size; update adds five times dt, so the product is full grown once
    // the dt values total 0.16.
    appearing_[product.get()] = 0.2f;
    products_.push_back(product);
    Nimb::Image* image = Product::image(name);
    const int w = image ? image->GetWidth() : 0, h = image ? image->GetHeight() : 0;
    // The stored position is the picture's centre: a 30 by 40 picture at (100, 50) gives (115,
    // 70). Without a picture it is the corner itself.
    product->set_offset(math::Point2I(picture.x() + w / 2, picture.y() + h / 2));
    if (game) game->get_event_listeners().fire_product_appear(owner_, product.get());
  }
  NodeState& state = node_states_[static_cast<size_t>(b)];
  // draw fetches a picture only while this is null, so the previous product's picture must be
  // dropped here.
  state.image = nullptr;
  state.min_angle = product->orientation_min();
  state.max_angle = product->orientation_max();
  const float r1 = Nimb::Rand15Fraction();
  const float r2 = Nimb::Rand15Fraction();
  state.angle = node.base_angle + state.min_angle + r1 * (state.max_angle - state.min_angle);
  state.spin = -(3 + 5 * r2);
  state.node = b;
}

void ProductOnVegetation::update(float dt) {
  for (auto it = appearing_.begin(); it != appearing_.end();) {
    it->second += dt * 5;
    if (it->second < 1.0f) {
      ++it;
      continue;
    }
    if (Game* game = owner_->game()) {
      const std::string group = "farm_" + owner_->farm()->location();
      TutorialManager& tutorials = game->get_tutorial_manager();
      const bool queued = tutorials.queue(group, "flower");
      // The step waiting already points at its own flower, the one its plant gives.
      if (queued) tutorials.set_position(group, "flower", it->first->offset());
      GameServices::get().set_user_flag(game->get_session(), "first_flower");
      if (queued && owner_->ridge()) game->set_tutorial_object(owner_);
    }
    it = appearing_.erase(it);
  }
  for (NodeState& state : node_states_) state.previous_angle = state.angle;
}

float ProductOnVegetation::appear_progress(Product* product) const {
  auto found = appearing_.find(product);
  return found == appearing_.end() ? 1.0f : found->second;
}

math::Point2I ProductOnVegetation::node_point_(size_t i, const math::Point2I& base) const {
  return shifted(base, nodes_[i]->offset);
}

void ProductOnVegetation::draw(Nimb::Graphics* g, const math::Point2I& base) {
  const long long ms = clock_.elapsed_ms();
  // The scale swings by 2.5 percent either way: at 314 ms the sine's argument is 1.57 and the
  // pulse about 0.025. The remainder keeps the argument below 50.
  const float pulse = std::sin(static_cast<float>(ms % 10000) / 200.0f) * 0.025f;
  const bool transforms = Nimb::Check3D(g->mDestImage);
  for (size_t i = 0; i < slots_.size() && i < nodes_.size(); ++i) {
    Product* product = slots_[i].get();
    if (!product) continue;
    NodeState& state = node_states_[i];
    if (!state.image) state.image = Product::image(product->name());
    Nimb::Image* image = state.image;
    if (!image) continue;
    const math::Point2I point = node_point_(i, base);
    const math::Point2I o = Product::placement_offset(product->name());
    const float scale = appear_progress(product) + pulse;
    const int w = image->GetWidth(), h = image->GetHeight();
    // Without 3D there is no turning, only stretching about the picture's centre: at width 40 and
    // scale 0.5 the drawn width is 20 and the left edge moves in by 10.
    if (!transforms) {
      if (scale == 1.0f) {
        g->DrawImage(image, point.x() + o.x(), point.y() + o.y());
      } else {
        const int sw = static_cast<int>(scale * w + 0.5f), sh = static_cast<int>(scale * h + 0.5f);
        g->DrawImageStretched(image, point.x() + o.x() + (w - sw) / 2, point.y() + o.y() + (h - sh) / 2, sw, sh);
      }
      continue;
    }
    // Scaled and turned about the node point; the unturned picture's top-left at point + o.
    const size_t named = static_cast<size_t>(state.node) < nodes_.size() ? static_cast<size_t>(state.node) : i;
    // Translating first makes the offset scale and turn along with the picture, so the product
    // grows out of its node. The image is drawn around its own centre, hence half the width and
    // height.
    Nimb::Transform t;
    t.Translate(static_cast<float>(o.x()) + w / 2.0f, static_cast<float>(o.y()) + h / 2.0f);
    t.Scale(scale, scale);
    // The angle comes from the node number kept in the state. A number outside the present nodes
    // falls back to i, and so does a negative one, which turns huge as size_t.
    t.RotateDeg(product->orientation_to_zero() + nodes_[named]->base_angle);
    g->DrawImageTransformF(image, t, static_cast<float>(point.x()), static_cast<float>(point.y()));
  }
}

int ProductOnVegetation::pick_radius_(const Product& product) const { return Product::info(product.name()); }

int ProductOnVegetation::hit_test(const math::Point2I& p, const math::Point2I& base) const {
  for (size_t i = 0; i < slots_.size() && i < nodes_.size(); ++i) {
    if (!slots_[i]) continue;
    if (click_distance(p, node_point_(i, base)) < pick_radius_(*slots_[i])) return 2;
  }
  return 0;
}

bool ProductOnVegetation::gather(const math::Point2I& p, const math::Point2I& base) {
  bool result = false;
  Game* game = owner_->game();
  if (!game) return false;
  Farm* farm = owner_->farm();
  for (size_t i = 0; i < slots_.size() && i < nodes_.size(); ++i) {
    std::shared_ptr<Product> product = slots_[i];
    if (!product || click_distance(p, node_point_(i, base)) >= pick_radius_(*product)) continue;
    apply_product_bonuses(*game, product->bonuses());
    // Full storage ends the pass only at a product without bonuses. Products taken earlier in the
    // same pass stay taken, so the result may already be true.
    if (product->bonuses().empty() && farm->product_storage().is_full()) {
      game->get_event_listeners().fire_no_room(owner_, product.get());
      return result;
    }
    game->get_event_listeners().fire_product_harvest(owner_, product.get());
    if (std::string(owner_->name()) == "idol_tree") {
      game->set_mark("mega_fruit");
      remove_product(product.get());
      return true;
    }
    game->add_item(product);
    farm->product_storage().refresh();
    remove_product(product.get());
    result = true;
  }
  return result;
}

// The pointer is only compared, never dereferenced, so it may already be freed when the appear
// entry is erased. That entry has to go, as update reads through its key.
void ProductOnVegetation::remove_product(Product* product) {
  products_.remove_if([product](const std::shared_ptr<Product>& held) { return held.get() == product; });
  for (auto& slot : slots_)
    if (slot.get() == product) {
      slot.reset();
      break;
    }
  appearing_.erase(product);
}

bool ProductOnVegetation::has_free_node() const {
  for (const auto& slot : slots_)
    if (!slot) return true;
  return false;
}

bool ProductOnVegetation::has_plain_product() const {
  for (const auto& product : products_)
    if (product->bonuses().empty()) return true;
  return false;
}

bool ProductOnVegetation::has_product(const std::string& name) const {
  for (const auto& product : products_)
    if (name == product->name()) return true;
  return false;
}

std::set<std::string> ProductOnVegetation::choice_names() const {
  std::set<std::string> names;
  for (const auto& choice : available_products_) names.insert(choice->product);
  for (const auto& node : nodes_)
    for (const auto& choice : node->available_products) names.insert(choice->product);
  // An entry configured without a product has an empty name, which is no kind.
  names.erase(std::string());
  return names;
}

void ProductOnVegetation::write(io::OStream& out) const {
  write_int32(out, 1);
  write_int32(out, static_cast<int32_t>(products_.size()));
  for (const auto& product : products_) io::write_ref(out, product);
  write_int32(out, static_cast<int32_t>(slots_.size()));
  // Empty slots are written too, since a slot's position is its node index. A product stands in
  // both lists and must read back as one object, because remove_product matches by pointer.
  for (const auto& slot : slots_) io::write_ref(out, slot);
  write_int32(out, static_cast<int32_t>(node_states_.size()));
  for (const NodeState& state : node_states_) {
    write_int32(out, 1);
    write_int32(out, state.angle);
    write_int32(out, state.min_angle);
    write_int32(out, state.max_angle);
    write_int32(out, state.node);
  }
}

void ProductOnVegetation::read(io::IStream& in) {
  int32_t version = 0;
  read_int32(in, version);
  products_.clear();
  int32_t count = io::read_container_count(in, io::ref_record_bytes);
  for (int32_t i = 0; i < count && !in.failed(); ++i) {
    std::shared_ptr<Product> product;
    io::read_ref(in, product);
    if (!in.failed() && product) products_.push_back(product);
  }
  slots_.clear();
  count = io::read_container_count(in, io::ref_record_bytes);
  for (int32_t i = 0; i < count && !in.failed(); ++i) {
    std::shared_ptr<Product> product;
    io::read_ref(in, product);
    // Null is kept here, unlike in the list above: it marks a free place and holds the following
    // slots at their index.
    if (!in.failed()) slots_.push_back(product);
  }
  node_states_.clear();
  if (version >= 1) {
    // The shortest state record, version 0, has no node field: 20 - 4 = 16 bytes.
    count = io::read_container_count(in, node_state_bytes - 4);
    for (int32_t i = 0; i < count && !in.failed(); ++i) {
      NodeState state;
      int32_t state_version = 0;
      read_int32(in, state_version);
      read_int32(in, state.angle);
      read_int32(in, state.min_angle);
      read_int32(in, state.max_angle);
      if (state_version >= 1) read_int32(in, state.node);
      state.previous_angle = state.angle;
      if (!in.failed()) node_states_.push_back(state);
    }
  }
  if (in.failed()) return;
  // The configuration resizes the places and states to the kind's node count.
  load_config_();
}

}  // namespace green_vale
}  // namespace zorel
