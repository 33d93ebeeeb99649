#include "game/hud/FieldControl.h"

#include "game/app/Options.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/Rect.h"
#include "game/app/App.h"
#include "engine/app/NimbAppBase.h"
#include "game/app/GameResourceManager.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "game/farm/EffectsObject.h"
#include "game/hud/DrawFootprint.h"
#include "game/farm/Farm.h"
#include "game/farm/FarmWell.h"
#include "game/farm/Obstacle.h"
#include "game/farm/ProductStorage.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/farm/WaterStorage.h"
#include "game/hud/HintLayer.h"
#include "game/hud/WellControl.h"
#include "game/items/DroppedItem.h"
#include "game/items/QuestItem.h"
#include "game/pests/Bug.h"
#include "game/pests/BugArriver.h"
#include "game/farm/Helper.h"
#include "game/farm/HelperTarget.h"
#include "game/session/GameRoot.h"

namespace zorel {
namespace green_vale {

namespace {

// Debug keys, by virtual-key code.
enum : int { kKeyB = 66, kKeyF = 70, kKeyO = 79, kKeyP = 80, kKeyT = 84, kKeyV = 86, kKeyW = 87 };

void set_cursor_mode(int mode) {
  if (auto* app = dynamic_cast<App*>(Nimb::gApplication)) app->get_cursor_drawer().set_mode(mode);
}

// The next tree mark: each press adds the mark after the highest one held, and always the first.
void raise_tree_mark(Game& game) {
  for (int level = 5; level >= 1; --level) {
    if (game.has_mark("treemark_" + std::to_string(level))) game.set_mark("treemark_" + std::to_string(level + 1));
  }
  game.set_mark("treemark_1");
}

// A polyline between way-map points, three pixels wide.
void draw_path(Nimb::Graphics* g, const WayMap& map, const WayMap::Path& path) {
  static const int offsets[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  bool first = true;
  math::Point2I last;
  for (const WayMap::NodeIndex& node : path) {
    const math::Point2I p = map.node_to_world(node.column, node.row);
    if (!first)
      for (const auto& o : offsets) g->DrawLine(last.x() + o[0], last.y() + o[1], p.x() + o[0], p.y() + o[1]);
    last = p;
    first = false;
  }
}

}  // namespace

FieldControl::FieldControl(lumora::Control* parent, Farm* farm)
    : lumora::Control(parent, std::string(), lumora::lang_property_manager_id), farm_(farm) {
  set_position(math::Point2I(0, 0));
  if (parent) set_dimensions(parent->dimensions());
  const std::string& location = farm_->location();
  ResourceManager& images = *ResourceManager::shared_instance();
  background_ = images.get_image(location, "data/game/farms/" + location);
  // The overlay follows the weather of the day the field is built for. A whole screen of
  // pixels for each location and weather, it is loaded for the day and goes with the field
  // rather than staying in the cache for the rest of the run.
  if (farm_->weather() == 1) weather_overlay_ = images.load_image("data/game/farms/" + location + "_sun");
  if (farm_->weather() == 2) weather_overlay_ = images.load_image("data/game/farms/" + location + "_rain");
  hint_layer_ = std::make_unique<HintLayer>(this, farm_);
  farm_->game()->get_event_listeners().add_listener(hint_layer_->listener());
  show_well(farm_->well());
}

FieldControl::~FieldControl() {
  farm_->game()->get_event_listeners().remove_listener(hint_layer_->listener());
  hint_layer_.reset();
}

void FieldControl::show_well(FarmWell* well) {
  well_.reset();
  if (well == nullptr) return;
  well_ = std::make_unique<WellControl>(*well);
  if (lumora::Skin* main = lumora::skin(); main && !well->pail_name().empty()) {
    const std::string path = "root/game_screen/well_ctrl/" + well->pail_name();
    well_->set_position(main->position(path));
    well_->set_dimensions(main->dimensions(path));
  }
  add_child(well_.get());
  well_->update();
}

void FieldControl::update_well() {
  if (well_) well_->update();
}

void FieldControl::show_vegetation_hunger(Vegetation* vegetation) { hint_layer_->show_vegetation_hunger(vegetation); }

std::vector<VisualObject*> FieldControl::collect_objects() const {
  std::vector<VisualObject*> objects;
  Farm& farm = *farm_;
  if (well_) objects.push_back(well_.get());
  for (const std::shared_ptr<Obstacle>& obstacle : farm.obstacles()) objects.push_back(obstacle.get());
  for (const std::shared_ptr<Ridge>& ridge : farm.installed_ridges()) {
    if (ridge->obstacle()) objects.push_back(ridge->obstacle().get());
    if (ridge->vegetation()) objects.push_back(ridge->vegetation().get());
  }
  for (const std::shared_ptr<FlyingProduct>& product : farm.flying_products()) objects.push_back(product.get());
  for (const std::shared_ptr<Bug>& bug : farm.bugs()) objects.push_back(bug.get());
  for (const auto& entry : farm.dropped_items())
    if (!entry.second->is_on_top()) objects.push_back(entry.second.get());
  for (const std::shared_ptr<EffectsObject>& effect : farm.effects()) objects.push_back(effect.get());
  if (const std::shared_ptr<Helper>& helper = farm.game()->get_helper()) objects.push_back(helper.get());
  objects.push_back(&farm.water_storage());
  objects.push_back(&farm.product_storage());
  objects.push_back(&farm.owl());
  objects.push_back(&farm.altar());
  objects.push_back(&farm.neptun());
  objects.push_back(&farm.horn());
  objects.push_back(&farm.clock());
  objects.push_back(&farm.marks_obstacle());
  return objects;
}

void FieldControl::update_objects(float dt) {
  for (VisualObject* object : collect_objects()) object->animate(dt);
}

template <typename Visit>
void FieldControl::visit_drawers_(Visit&& visit) {
  // The layer and the depth key tell where a drawer stands among the others.
  for (const auto& entry : farm_->quest_items())
    visit(entry.second.get(), 0, 0, [&](Nimb::Graphics* g) { entry.second->draw(g); });
  std::vector<VisualObject*> objects = collect_objects();
  sort_for_drawing(objects);
  for (VisualObject* object : objects) visit(object, 1, object->draw_order(), [&](Nimb::Graphics* g) { object->draw(g); });
  for (const auto& entry : farm_->dropped_items())
    if (entry.second->is_on_top()) visit(entry.second.get(), 2, 0, [&](Nimb::Graphics* g) { entry.second->draw(g); });
}

void FieldControl::mark_changes() {
  if (show_obstacles_ || show_way_map_ || show_paths_) {
    mark_dirty();
    return;
  }
  const math::Dimensions2I size = dimensions();
  if (!footprint_ || footprint_->GetWidth() != size.width() || footprint_->GetHeight() != size.height())
    footprint_ = std::make_unique<DrawFootprint>(size.width(), size.height());
  DrawFootprint& footprint = *footprint_;
  // One drawing context for all, as the field's own drawing shares one: a state one drawer
  // leaves behind reaches the next alike.
  Nimb::Graphics g(&footprint);
  std::unordered_map<const void*, Look> now;
  now.reserve(looks_.size());
  auto mark = [&](const Look& look) {
    if (!look.empty) mark_dirty(Nimb::Rect(look.x, look.y, look.width, look.height));
  };
  auto note = [&](const void* drawer, int layer, int order, const auto& draw) {
    footprint.reset();
    // Where it stands among the drawers: overlapping ones that change order are drawn again.
    footprint.note_value(layer);
    footprint.note_value(order);
    const Nimb::GraphicsState before_draw = g;
    draw(&g);
    const Nimb::Rect& box = footprint.box();
    const Look look{footprint.empty(), box.x, box.y, box.width, box.height, footprint.digest(),
                    before_draw == g};
    now[drawer] = look;
    auto before = looks_.find(drawer);
    if (before == looks_.end()) {
      mark(look);
      return;
    }
    const Look& was = before->second;
    if (was.digest != look.digest || was.empty != look.empty || was.x != look.x || was.y != look.y ||
        was.width != look.width || was.height != look.height) {
      mark(was);
      mark(look);
    }
    looks_.erase(before);
  };
  visit_drawers_(note);
  note(hint_layer_.get(), 3, 0, [&](Nimb::Graphics* layer) { hint_layer_->on_draw(layer); });
  for (const auto& gone : looks_) mark(gone.second);  // drawers that left the field
  looks_.swap(now);
  looks_current_ = true;
}

lumora::EventAcceptResult FieldControl::accept_event(lumora::events::Event& event) {
  return dynamic_cast<lumora::events::CursorEvent*>(&event) != nullptr ||
         dynamic_cast<lumora::events::KeyboardEvent*>(&event) != nullptr;
}

lumora::EventProcessResult FieldControl::process_event(lumora::events::Event& event) {
  // A press, release or key taken by any control (a power-up, the well, a menu) may change
  // drawers before the next update notes them; a move only changes the cursor.
  if (dynamic_cast<lumora::PositionEvent*>(&event) == nullptr) looks_current_ = false;
  if (event.acceptor() != nullptr) return false;
  if (auto* position = dynamic_cast<lumora::PositionEvent*>(&event)) {
    int mode = farm_->cursor_mode_at(position->cursor_position());
    if (mode == 0) mode = 1;
    if (mode != cursor_mode_) {
      cursor_mode_ = mode;
      set_cursor_mode(mode);
    }
  } else if (auto* press = dynamic_cast<lumora::SelectPressEvent*>(&event)) {
    farm_->on_select_press(press->cursor_position());
  } else if (auto* context = dynamic_cast<lumora::ContextPressEvent*>(&event)) {
    farm_->on_context_press(context->cursor_position());
  } else if (auto* key = dynamic_cast<lumora::KeyPressEvent*>(&event)) {
    if (cheats_enabled()) on_key_(key->key_code());
  }
  return false;
}

void FieldControl::on_key_(int key) {
  switch (key) {
    case kKeyO: show_obstacles_ = !show_obstacles_; mark_dirty(); break;
    case kKeyF: farm_->end_day_now(); mark_dirty(); break;
    case kKeyW: show_way_map_ = !show_way_map_; mark_dirty(); break;
    case kKeyB: show_paths_ = !show_paths_; mark_dirty(); break;
    case kKeyT: raise_tree_mark(*farm_->game()); mark_dirty(); break;
    case kKeyV: farm_->bug_arriver().next_wave(); mark_dirty(); break;
    case kKeyP: farm_->bug_arriver().previous_wave(); mark_dirty(); break;
    default: break;
  }
}

bool FieldControl::misses_(const void* drawer, const Nimb::Rect& part) const {
  auto found = looks_.find(drawer);
  if (found == looks_.end() || !found->second.keeps_state) return false;
  const Look& look = found->second;
  return look.empty || !Nimb::Rect(look.x, look.y, look.width, look.height).Intersects(part);
}

bool FieldControl::overlay_hides_background_(const Nimb::Graphics& g) const {
  auto* overlay = dynamic_cast<Nimb::MemoryImage*>(weather_overlay_.get());
  return overlay != nullptr && background_ != nullptr && overlay->GetWidth() >= background_->GetWidth() &&
         overlay->GetHeight() >= background_->GetHeight() && g.GetDrawMode() == 0 && !g.mColorizeImages &&
         g.mScaleX == 1 && g.mScaleY == 1 && overlay->IsOpaque();
}

void FieldControl::on_draw(Nimb::Graphics* g) {
  // The weather's picture is a whole picture of the field: where none of its pixels lets the
  // background through, the background would be drawn only to be covered (a whole screen of
  // pixels, the most costly draw of a frame drawn whole).
  if (background_ && !overlay_hides_background_(*g)) g->DrawImage(background_, 0, 0);
  if (weather_overlay_) g->DrawImage(weather_overlay_.get(), 0, 0);
  // A changed part (the clip, here in the field's coordinates) runs only the drawers whose
  // pixels meet it. The looks were noted within the field's rectangle, so a part reaching
  // outside it runs them all, and so do a debug view, which notes no looks, and a draw after an
  // input other than a move, until the looks are noted again.
  const Nimb::Rect& clip = g->mClipRect;
  const Nimb::Rect part(clip.x - static_cast<int>(g->mTransX), clip.y - static_cast<int>(g->mTransY), clip.width,
                        clip.height);
  const math::Dimensions2I size = dimensions();
  const bool within = part.Intersection(Nimb::Rect(0, 0, size.width(), size.height())) == part &&
                      looks_current_ && !show_obstacles_ && !show_way_map_ && !show_paths_;
  drawers_drawn_ = 0;
  visit_drawers_([&](const void* drawer, int, int, const auto& draw) {
    if (within && misses_(drawer, part)) return;
    ++drawers_drawn_;
    draw(g);
  });
  draw_debug_(g);
}

void FieldControl::draw_debug_(Nimb::Graphics* g) {
  if (!show_obstacles_ && !show_way_map_ && !show_paths_) return;
  const Nimb::Color before = g->GetColor();
  if (show_obstacles_) {
    g->SetColor(Nimb::Color(0, 0, 0));
    for (const std::shared_ptr<Obstacle>& obstacle : farm_->obstacles())
      g->DrawRect(obstacle->position().x(), obstacle->position().y(), obstacle->dimensions().width(),
                  obstacle->dimensions().height());
    g->SetColor(before);
  }
  const WayMap& map = farm_->way_map();
  if (show_way_map_) {
    g->SetColor(Nimb::Color(125, 0, 0));
    static const int neighbours[4][2] = {{-1, 0}, {-1, 1}, {0, 1}, {-1, -1}};
    for (int r = 0; r < map.height(); ++r)
      for (int c = 0; c < map.width(); ++c) {
        if (!map.is_free(c, r)) continue;
        const math::Point2I from = map.node_to_world(c, r);
        for (const auto& n : neighbours) {
          if (!map.is_free(c + n[0], r + n[1])) continue;
          const math::Point2I to = map.node_to_world(c + n[0], r + n[1]);
          g->DrawLine(from.x(), from.y(), to.x(), to.y());
        }
      }
    g->SetColor(before);
  }
  if (show_paths_) {
    g->SetColor(Nimb::Color(0, 255, 0));
    for (const std::shared_ptr<Bug>& bug : farm_->bugs()) draw_path(g, map, bug->path());
    const std::shared_ptr<Helper>& helper = farm_->game()->get_helper();
    if (helper && helper->target()) {
      g->SetColor(Nimb::Color(0, 0, 255));
      draw_path(g, map, helper->target()->route());
    }
    g->SetColor(before);
  }
}

}  // namespace green_vale
}  // namespace zorel
