#include "game/day/FarmDayControls.h"

#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/app/NimbAppBase.h"
#include "game/app/App.h"
#include "game/app/ImageHelpers.h"
#include "game/farm/Farm.h"
#include "game/farm/PlantPicturesReady.h"
#include "game/hud/FieldControl.h"
#include "game/hud/HeartProgress.h"
#include "game/hud/ItemStatControl.h"
#include "game/hud/StorageFullSignControl.h"
#include "game/hud/WhetherTimeControl.h"
#include "game/items/DroppedItem.h"
#include "game/items/QuestItem.h"
#include "game/pests/BugAnimationSet.h"
#include "game/pests/BugArriver.h"
#include "game/state/Game.h"

namespace zorel {
namespace green_vale {

FarmDayControls::FarmDayControls(lumora::Control* root, Farm& farm)
    : farm_(farm),
      field_(std::make_unique<FieldControl>(root, &farm)),
      dial_(std::make_unique<WhetherTimeControl>(root, "root/game_screen/whether_time_ctrl")),
      stat_panel_(std::make_unique<ItemStatControl>(root, farm.game())) {
  start_day();
}

FarmDayControls::~FarmDayControls() = default;

FarmDayControls& FarmDayControls::attach(Farm& farm, lumora::Control* root) {
  auto controls = std::make_unique<FarmDayControls>(root, farm);
  FarmDayControls& attached = *controls;
  farm.attach_view(std::move(controls));
  return attached;
}

FarmDayControls* FarmDayControls::of(const Farm& farm) { return dynamic_cast<FarmDayControls*>(farm.view()); }

void FarmDayControls::well_changed() { field_->show_well(farm_.well()); }

void FarmDayControls::show_vegetation_hunger(Vegetation* plant) { field_->show_vegetation_hunger(plant); }

void FarmDayControls::start_day() {
  // What the day can draw whenever its waves bring it, made ready before play: the pests of
  // the waves (those still loading are made ready by their loading), their auras and the quest
  // objects they may drop, the village's thieves, a thirsty plant's pot, the prizes a pest may
  // leave, the heart rows, the signs of an empty well or full crates, the stages (with their
  // red pictures of thirst) and products of the plants on the beds and of the seeds held, the
  // bursts over the panel's numbers and the cursors of a click on the field.
  if (Game* game = farm_.game()) {
    make_kinds_ready_to_draw(*game, farm_.bug_arriver().bug_kinds());
    make_thieves_ready_to_draw(*game, farm_.bug_arriver().thief_templates());
    make_auras_ready_to_draw(farm_.bug_arriver().bug_levels_of_key());
    make_quest_items_ready_to_draw(*game, farm_.bug_arriver().quest_items_of_key());
  }
  if (lumora::Skin* skin = lumora::skin()) make_ready_to_draw(skin->image("root/waterpot"));
  make_prizes_ready_to_draw(farm_.prize_names());
  make_day_hearts_ready_to_draw();
  make_signs_ready_to_draw(farm_.location());
  make_plants_ready_to_draw(day_plant_kinds(farm_), thirst_pictures_);
  stat_panel_->make_bursts_ready_to_draw();
  if (auto* app = dynamic_cast<App*>(Nimb::gApplication)) app->get_cursor_drawer().make_day_cursors_ready();
  dial_->set_day_length(farm_.day_length());
  dial_->set_time(farm_.day_time_left());
  dial_->set_weather(farm_.weather());
}

void FarmDayControls::update(float dt) {
  stat_panel_->update(dt);
  dial_->set_time(farm_.day_time_left());
  dial_->mark_changes();
  field_->update_objects(dt);
  field_->update_well();
  // Only the pixels whose look changed are drawn again, not the whole field.
  field_->mark_changes();
}

math::Point2I FarmDayControls::coin_target() const { return stat_panel_->money_center(); }

math::Point2I FarmDayControls::exp_target() const { return stat_panel_->girl_center(); }

bool FarmDayControls::menu_pressed() const { return stat_panel_->menu_pressed(); }

void FarmDayControls::clear_menu_pressed() { stat_panel_->clear_menu_pressed(); }

std::shared_ptr<Nimb::MemoryImage> FarmDayControls::thirst_picture(const std::string& stage, Nimb::Image* picture) {
  return thirst_pictures_.of(stage, picture);
}

}  // namespace green_vale
}  // namespace zorel
