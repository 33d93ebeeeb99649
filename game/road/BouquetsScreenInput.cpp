/*
 * Turns mouse events into flower moves and runs the automatic filling. A manual drag goes from
 * take_at through on_move_, which snaps, to drop(), which returns an order if that flower
 * completed it. An automatic placement uses the same BouquetItems calls, but update() plays the
 * move over time from the flights_ list. Both ways share the one carried flower in area_, so mouse
 * events are ignored while a flight is pending.
 */
#include "game/road/BouquetsScreenInput.h"

#include <algorithm>
#include <climits>

#include "core/lumora/gui/Events.h"
#include "game/farm/Farm.h"
#include "game/hud/ItemStatControl.h"
#include "game/progress/TutorialManager.h"
#include "game/session/GameRoot.h"
#include "game/session/GameSession.h"
#include "game/session/User.h"
#include "game/towns/BouquetItems.h"
#include "game/farm/FarmBouquets.h"

namespace zorel {
namespace green_vale {

BouquetsScreen::InputHandler::InputHandler(BouquetsScreen* screen, BouquetItems* area) : screen_(screen), area_(area) {}

lumora::EventAcceptResult BouquetsScreen::InputHandler::accept_event(lumora::events::Event& event) {
  return dynamic_cast<lumora::SelectPressEvent*>(&event) || dynamic_cast<lumora::SelectReleaseEvent*>(&event) ||
         dynamic_cast<lumora::PositionEvent*>(&event);
}

// A missing farm gives 0, the level at which auto_fill_at does nothing.
int BouquetsScreen::InputHandler::auto_level_() const {
  std::shared_ptr<Farm> farm = screen_->game()->get_current_farm();
  return farm ? farm->auto_bouquet_level().level() : 0;
}

// Looks for the nearest slot that takes the carried flower, within the lesson's order and slot
// when those are not -1. With matching slots at distances 30 and 12 the second wins; on a tie the
// earlier one stays.
void BouquetsScreen::InputHandler::on_move_(const math::Point2I& p) {
  area_->move_to(p);
  const std::shared_ptr<BouquetItem> held = area_->dragged();
  std::shared_ptr<Farm> farm = screen_->game()->get_current_farm();
  if (!held || !farm) return;
  int best = INT_MAX;
  FarmBouquets* best_order = nullptr;
  int best_slot = -1;
  for (int o = 0; o < farm->bouquets_count(); ++o) {
    if (screen_->tutorial_order() != -1 && o != screen_->tutorial_order()) continue;
    FarmBouquets& order = farm->bouquet(o);
    for (int j = 0; j < order.item_count(); ++j) {
      if (screen_->tutorial_slot() != -1 && j != screen_->tutorial_slot()) continue;
      const int d = flower_distance(p, order.slot_position(j));
      const std::shared_ptr<BouquetItem> in_slot = order.placed(j);
      // A snapped flower already sits in its slot, so that slot must still count as open to it;
      // any other filled slot is out.
      if (d < best && held->same_kind(*order.item(j)) && (!in_slot || in_slot == held)) {
        best = d;
        best_order = &order;
        best_slot = j;
      }
    }
  }
  if (!best_order) return;
  area_->set_target(best_order->item(best_slot).get(), best_order->slot_position(best_slot));
  if (best < BouquetItems::snap_distance && !area_->is_snapped()) area_->snap(best_order, best_slot);
}

lumora::EventProcessResult BouquetsScreen::InputHandler::process_event(lumora::events::Event& event) {
  // A flight carries its flower through the same area_ state as a drag, so a press or move now
  // would disturb it.
  if (event.acceptor() || !flights_.empty()) return false;
  auto* cursor = dynamic_cast<lumora::CursorEvent*>(&event);
  if (!cursor) return false;
  const math::Point2I at = cursor->cursor_position();
  const bool inside = contains_point(at);
  const math::Point2I origin = absolute_position();
  // Flower and slot positions are relative to this control: a cursor at (120, 80) with the origin
  // at (20, 10) becomes (100, 70).
  const math::Point2I p(at.x() - origin.x(), at.y() - origin.y());
  const bool moving = dynamic_cast<lumora::PositionEvent*>(&event) != nullptr;
  // The flower carried, taken or dropped is drawn by the screen; a move carrying nothing
  // changes nothing on it.
  if (!moving || area_->dragged()) screen_->control()->mark_dirty();
  if (moving) {
    if (inside) {
      on_move_(p);
    } else {
      area_->drop();
      screen_->show_flower_balloon(false);
    }
  } else if (dynamic_cast<lumora::SelectPressEvent*>(&event)) {
    screen_->on_press();
    if (inside) {
      // Taking a flower comes first; a press is tried as an automatic fill only if no flower was
      // under it.
      if (area_->take_at(p))
        screen_->show_flower_balloon(true);
      else
        auto_fill_at(p);
    }
  } else if (dynamic_cast<lumora::SelectReleaseEvent*>(&event) && inside) {
    // Read before drop(), which ends the drag this state belongs to.
    const bool was_snapped = area_->is_snapped();
    if (FarmBouquets* completed = area_->drop()) {
      std::shared_ptr<User> user = screen_->session_->get_user();
      if (user && user->has_flag("full_bouquet")) {
        screen_->sell_order(completed);
      } else {
        // The first completed order is held back so its tutorial can be shown; the screen's
        // on_enable sells it afterwards.
        screen_->game()->get_tutorial_manager().queue("bouquets", "full_bouquet");
        screen_->set_pending_order(completed);
      }
    }
    // Must precede the balloon update, which relies on the slot, flower and flags set here.
    if (was_snapped) screen_->advance_tutorial();
    screen_->show_flower_balloon(false);
  }
  return false;
}

// The first slot found within range decides, even if a later one is closer; 24 is in range, 25 is
// not. Level 1 fills just that slot when it is empty. Level 2 does the same, but if that fails it
// starts on another free slot of the order.
bool BouquetsScreen::InputHandler::auto_fill_at(const math::Point2I& p) {
  const int level = auto_level_();
  std::shared_ptr<Farm> farm = screen_->game()->get_current_farm();
  if (level == 0 || !farm) return false;
  for (int o = 0; o < farm->bouquets_count(); ++o) {
    FarmBouquets& order = farm->bouquet(o);
    for (int j = 0; j < order.item_count(); ++j) {
      if (flower_distance(p, order.slot_position(j)) >= auto_fill_distance) continue;
      const bool empty = !order.placed(j);
      if (level == 1) return empty && auto_place(order, j);
      if (level == 2) return (empty && auto_place(order, j)) || auto_fill_order(order);
    }
  }
  return false;
}

// True means a flight has started, not that the slot is filled; that happens when update() lands
// it. Fails when no loose flower matches.
bool BouquetsScreen::InputHandler::auto_place(FarmBouquets& order, int slot) {
  const std::shared_ptr<BouquetItem> wanted = order.item(slot);
  if (!wanted) return false;
  const auto& loose = area_->flowers();
  auto found = std::find_if(loose.begin(), loose.end(),
                            [&wanted](const std::shared_ptr<BouquetItem>& f) { return wanted->same_kind(*f); });
  if (found == loose.end()) return false;
  // An own reference, so nothing after take() depends on the iterator into the table's list.
  const std::shared_ptr<BouquetItem> flower = *found;
  const math::Point2I to = order.slot_position(slot);
  Flight flight{static_cast<float>(flower->position().x()), static_cast<float>(flower->position().y()),
                static_cast<float>(to.x()), static_cast<float>(to.y()), &order, slot, 0.0f};
  area_->take(flower);
  flights_.push_back(flight);
  return true;
}

// Starts at most one flight. At level 2 update() calls it again after each landing, so the order
// fills flower by flower until no match is left.
bool BouquetsScreen::InputHandler::auto_fill_order(FarmBouquets& order) {
  for (int j = 0; j < order.item_count(); ++j)
    if (!order.placed(j) && auto_place(order, j)) return true;
  return false;
}

void BouquetsScreen::InputHandler::update(float dt) {
  if (ItemStatControl* panel = screen_->stat_panel()) {
    panel->update(dt);
    if (panel->menu_pressed()) {
      panel->clear_menu_pressed();
      screen_->open_game_menu();
      return;
    }
  }
  if (flights_.empty()) return;
  // One flight moves at a time, because area_ carries a single flower.
  Flight& flight = flights_.front();
  flight.elapsed += dt;
  // The share of the way covered: 0.1 s gives 0.4, so a flight from x 100 to 200 is at 140, and
  // from 0.25 s on it stays at 1. The added 0.5 rounds to the nearest whole position.
  const float k = std::min(4.0f * flight.elapsed, 1.0f);
  area_->move_to(math::Point2I(static_cast<int>(flight.from_x + (flight.to_x - flight.from_x) * k + 0.5f),
                               static_cast<int>(flight.from_y + (flight.to_y - flight.from_y) * k + 0.5f)));
  if (k < 1.0f) return;
  // Copied out because pop_front() destroys the flight while the order is still needed.
  FarmBouquets* order = flight.order;
  area_->snap(order, flight.slot);
  FarmBouquets* completed = area_->drop();
  flights_.pop_front();
  if (completed)
    screen_->sell_order(completed);
  else if (auto_level_() == 2)
    auto_fill_order(*order);
}

}  // namespace green_vale
}  // namespace zorel
