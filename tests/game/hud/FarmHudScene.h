#pragma once
// A busy moment of a farm day for the picture test and the benchmark: plants on the beds, a
// well, pests, the heads-up controls attached and some feedback on the hint layer.
#include <algorithm>
#include <memory>
#include <string>

#include "game/day/FarmDayControls.h"
#include "game/farm/Farm.h"
#include "game/farm/Vegetation.h"
#include "game/farm/WaterStorage.h"
#include "game/hud/FieldControl.h"
#include "game/hud/HintLayer.h"
#include "game/hud/WellControl.h"
#include "game/farm/Water.h"
#include "game/pests/Bug.h"
#include "tests/game/hud/FarmHudKit.h"

namespace hudscene {

namespace gv = zorel::green_vale;
using zorel::math::Point2I;

// `plants` beds planted (all when more; `every_bed` builds every bed the farm has first),
// `pests` pests walking in, `hints` of them hit and as many plants thirsty, the day 30 s on.
inline void busy_day(hudfarm::FarmDay& day, int plants, int pests, int hints, bool every_bed = false) {
  gv::Farm& farm = *day.farm;
  if (every_bed) farm.arrange_ridges(farm.ridges_count(), 0);
  const auto plant_beds = [&farm, plants] {
    const char* kinds[] = {"romashka", "carrot", "romashka_3"};
    int planted = 0;
    for (const auto& ridge : farm.installed_ridges()) {
      if (planted == plants) break;
      if (!ridge->vegetation()) {
        auto plant = std::make_shared<gv::Vegetation>();
        plant->set_kind(kinds[planted % 3]);
        ridge->set_vegetation(plant);
        plant->set_ridge(ridge.get());
      }
      ++planted;
    }
  };
  plant_beds();
  farm.install_well("pail_wood", 3, 20, 4, 30);
  for (int i = 0; i < 7; ++i) day.game->add_item(std::make_shared<gv::Water>());
  day.game->set_money(1250);
  gv::FarmDayControls::attach(farm, &day.root);
  farm.start_day();
  for (int i = 0; i < pests; ++i) farm.add_bug(i % 2 ? "ant" : "snail", Point2I(700 - 25 * (i % 10), 220 + 14 * i));
  for (int frame = 0; frame < 30 * 1000 / 32; ++frame) {
    farm.update(0.032f);
    farm.water_storage().refresh();
  }
  plant_beds();  // beds the pests emptied meanwhile get a new plant
  gv::GameEvents& events = day.game->get_event_listeners();
  int hit = 0;
  for (const auto& bug : farm.bugs())
    if (hit++ < hints) events.fire_bug_hit(bug.get(), 0.5f);
  int thirsty = 0;
  for (const auto& ridge : farm.installed_ridges())
    if (ridge->vegetation() && thirsty++ < std::max(1, hints / 2)) events.fire_vegetation_hunger(ridge->vegetation().get());
  const Point2I pail = gv::FarmDayControls::of(farm)->field().well_control()->absolute_position();
  events.fire_well_used(4, &pail);
  farm.update(0.2f);
}

}  // namespace hudscene
