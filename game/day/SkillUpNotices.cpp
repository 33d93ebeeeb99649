// The farm day's skill-up notices: one notice per grown characteristic, shown one after
// another.
#include "game/day/GameScreen.h"

#include "core/lumora/gui/Control.h"
#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/GameResourceManager.h"
#include "game/hud/ProgressAnimSpot.h"
#include "game/progress/CharacterSkills.h"
#include "game/progress/SkillEvents.h"
#include "game/state/Game.h"

namespace zorel {
namespace green_vale {

// Building the notice is what raises the skill, so exactly one may be made for each change. The
// progress is read on both sides of raise() to give the bar its start and end values.
GameScreen::SkillUpControl::SkillUpControl(CharacterSkills& skills, const std::string& characteristic, float amount)
    : lumora::Control("root/game_screen/special_skill_up", lumora::Control::common_manager_id) {
  before_ = skills.progress(characteristic);
  skills.raise(characteristic, amount);
  after_ = skills.progress(characteristic);

  static const std::string product_prefix = "new_product_specific_";
  static const std::string attack_prefix = "attack_specific_";
  // rfind with position 0 can match only at the very start, so a prefix found further inside the
  // name does not count.
  auto starts_with = [&](const std::string& prefix) { return characteristic.rfind(prefix, 0) == 0; };
  lumora::TextParams params;
  std::string bar = characteristic;
  if (starts_with(product_prefix)) {
    params[L"%vegetation_name%"] =
        lumora::skin_text("root/item_names/@" + characteristic.substr(product_prefix.size()));
    text_ = lumora::skin_text("root/skill_up/@new_product_specific_text", params);
    // The bar is named by the prefix without its last underscore, so all products share the bar
    // "new_product_specific", whichever product the text names.
    bar = product_prefix.substr(0, product_prefix.size() - 1);
  } else if (starts_with(attack_prefix)) {
    params[L"%bug%"] = lumora::skin_text("root/bug_names/@" + characteristic.substr(attack_prefix.size()));
    text_ = lumora::skin_text("root/skill_up/@attack_specific_text", params);
    // For example, "attack_specific_ant" takes its bug name from "root/bug_names/@ant" and uses
    // the bar "attack_specific".
    bar = attack_prefix.substr(0, attack_prefix.size() - 1);
  } else {
    params[L"%skill_characteristic_name%"] = lumora::skin_text("root/skill_characteristic_names/@" + characteristic);
    text_ = lumora::skin_text("root/skill_up/@text", params);
  }

  Nimb::Image* paper = ResourceManager::instance().get_image("common", "data/game/level_up/special_skills/paper_sheet");
  // The paper sets the size of the notice. This has to come before the text spot is set up, which
  // falls back to dimensions() when its node gives none.
  if (paper != nullptr) set_dimensions(math::Dimensions2I(paper->GetWidth(), paper->GetHeight()));

  text_spot_ = std::make_unique<lumora::TextSpot>();
  lumora::LumoraPropertyHolder text_node("root/game_screen/special_skill_up/text", lumora::common_property_manager_id);
  text_spot_->set_position(text_node.get_position("position", math::Point2I(0, 0)));
  text_spot_->set_dimensions(text_node.get_dimensions("dimensions", dimensions()));
  lumora::Skin* s = lumora::skin();
  const std::string font = text_node.get_value("font", "");
  if (s != nullptr && !font.empty()) text_spot_->set_font(s->find_font(font));
  text_spot_->set_color(text_node.get_color("color", Nimb::Color(0, 0, 0, 255)));
  text_spot_->set_align(1);
  text_spot_->set_text(text_);

  // The bar starts at the progress from before the raise and is given the raised progress as its
  // next value.
  progress_ = std::make_shared<ProgressAnimSpot>(this, bar);
  progress_->set_value(before_);
  progress_->set_next_value(after_);
}

GameScreen::SkillUpControl::~SkillUpControl() = default;

// Opacity grows by dt and stops at 1: from 0.9, a step of 0.25 gives 1.0, not 1.15. Once it is
// full, the early return also ends the redraw requests.
void GameScreen::SkillUpControl::fade_in(float dt) {
  if (alpha_ >= 1.0f) return;
  alpha_ = std::min(1.0f, alpha_ + dt);
  mark_dirty();
}

// Paper, text and bar are flattened into one picture so that on_draw can fade them with a single
// alpha; drawn separately, the paper would show through the half-clear text. The size is kept at 1
// by 1 or more, so a control without dimensions still gets a valid picture.
void GameScreen::SkillUpControl::prepare_() {
  const math::Dimensions2I size = dimensions();
  prepared_ = std::make_unique<Nimb::MemoryImage>();
  prepared_->Create(std::max(1, size.width()), std::max(1, size.height()));
  prepared_->Clear();
  Nimb::Graphics g(prepared_.get());
  if (Nimb::Image* paper =
          ResourceManager::instance().get_image("common", "data/game/level_up/special_skills/paper_sheet"))
    g.DrawImage(paper, 0, 0);
  text_spot_->draw(&g);
  progress_->draw(&g);
}

void GameScreen::SkillUpControl::on_draw(Nimb::Graphics* g) {
  if (!prepared_) prepare_();
  if (alpha_ <= 0.0f) return;
  if (alpha_ >= 1.0f) {
    g->DrawImage(prepared_.get(), 0, 0);
    return;
  }
  // The graphics object is shared with whatever is drawn next, so its colour state is saved here
  // and put back after the picture.
  const bool colorize = g->GetColorizeImages();
  const Nimb::Color color = g->GetColor();
  g->SetColorizeImages(true);
  // Adding 0.5 rounds to the nearest step: an alpha of 0.5 gives 127.5 + 0.5, so 128.
  g->SetColor(Nimb::Color(255, 255, 255, static_cast<int>(alpha_ * 255.0f + 0.5f)));
  g->DrawImage(prepared_.get(), 0, 0);
  g->SetColor(color);
  g->SetColorizeImages(colorize);
}

// Only the front notice is a child of the control, and only its fade and remaining time advance;
// the others wait untouched. New changes are collected after that step, so a notice queued in this
// call starts to fade in the next one.
void GameScreen::update_skill_up_queue_(float dt) {
  if (!skill_up_queue_.empty()) {
    auto& front = skill_up_queue_.front();
    front.first->fade_in(dt);
    front.second -= dt;
    if (front.second <= 0.0f) {
      // The control was given a raw pointer while the queue holds the owning one, so the notice
      // must leave its parent before pop_front can destroy it.
      front.first->remove_from_parent();
      skill_up_queue_.pop_front();
      if (!skill_up_queue_.empty()) control()->add_child(skill_up_queue_.front().first.get());
    }
  }
  std::map<std::string, float> changes;
  if (!game_->get_skill_events().take_pending(changes)) return;
  // The map hands out the changes sorted by characteristic name, and the notices appear in that
  // order.
  for (const auto& change : changes) {
    auto notice = std::make_shared<SkillUpControl>(game_->get_skills(), change.first, change.second);
    // This is tested before the notice is queued, so only the first one into an empty queue goes
    // on screen at once; each later one is added when its predecessor expires.
    if (skill_up_queue_.empty()) control()->add_child(notice.get());
    skill_up_queue_.emplace_back(notice, skill_up_seconds);
  }
}

}  // namespace green_vale
}  // namespace zorel
