#pragma once
// The base of every object that reacts to game events: one handler per event, each empty by
// default, so a listener overrides only the events it cares about. Listeners join the
// game's event list; the list and the functions that raise the events belong to the game.
// The handlers' order is part of the interface.
#include "core/math/Point2.h"

namespace zorel {
namespace green_vale {

class Bug;
class Farm;
class Game;
class Helper;
class InventoryItem;
class Vegetation;

class GameEventsListener {
 public:
  virtual ~GameEventsListener() = default;
  virtual void on_update(float /*dt*/) {}
  virtual void on_bug_hit(Bug*, float /*damage*/) {}
  virtual void on_bug_die(Bug*) {}
  virtual void on_product_appear(Vegetation*, InventoryItem* /*product*/) {}
  virtual void on_product_harvest(void* /*gathered_from*/, InventoryItem* /*product*/) {}
  virtual void on_quest_item_gather(InventoryItem*, Game*) {}
  virtual void on_dropped_item_gather(InventoryItem*, Game*) {}
  virtual void on_vegetation_hit(Vegetation*, float /*damage*/) {}
  virtual void on_vegetation_kill(Vegetation*) {}
  virtual void on_vegetation_die(Vegetation*) {}
  virtual void on_vegetation_hunger(Vegetation*) {}
  virtual void on_helper_hunger(Helper*) {}
  virtual void on_vegetation_pour(Vegetation*, bool /*economical*/) {}
  virtual void on_helper_starve(Helper*) {}
  virtual void on_fast_pour() {}
  virtual void on_fast_gather() {}
  virtual void on_day_start() {}
  virtual void on_day_end() {}
  virtual void on_game_start() {}
  virtual void on_combo_hits(Bug*, int /*hits*/, float /*factor*/) {}
  virtual void on_no_room(void* /*source*/, InventoryItem* /*product*/) {}
  virtual void on_no_water(Vegetation*) {}
  virtual void on_helper_no_water(Helper*) {}
  virtual void on_owl_action(Farm*, const math::Point2I& /*point*/) {}
  virtual void on_bouquet_sold(void* /*bouquet*/) {}
  virtual void on_money_earned(int /*amount*/) {}
  virtual void on_well_used(int /*water*/, const math::Point2I* /*position*/) {}
};

}  // namespace green_vale
}  // namespace zorel
