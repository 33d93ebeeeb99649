/*
 * Lets the player put one skill point into a skill, or just look at the skills in view mode. The
 * constructor fills records_ with the options and builds a row per skill; a pressed row calls
 * select, which keeps the owner's single selected_ and previews the next level on the bar.
 * on_level_up_pressed spends the point and sets done_, after which further presses do nothing.
 * Drawing works out the level texts and the description afresh from records_, selected_, done_ and
 * the hovered row.
 */
#include "game/hud/LevelUpControl.h"

#include <string>

#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/lumora/sound/SoundCache.h"
#include "engine/base/Random15.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/GameResourceManager.h"
#include "game/hud/ProgressAnimSpot.h"
#include "game/session/GameRoot.h"
#include "game/session/GameSession.h"

namespace zorel {
namespace green_vale {

namespace {

const char* const kCommon = lumora::common_property_manager_id;

Nimb::Image* level_up_image(const std::string& name) { return ResourceManager::instance().get_image("common", name); }

// A skill is the helper's when "helper" stands anywhere in its name.
bool is_helper_skill(const std::string& skill) { return skill.find("helper") != std::string::npos; }

// Not owned: the image cache keeps the picture.
std::shared_ptr<Nimb::Image> borrowed(Nimb::Image* image) { return std::shared_ptr<Nimb::Image>(image, [](Nimb::Image*) {}); }

// A copy of the picture turned left to right.
std::shared_ptr<Nimb::Image> mirrored(Nimb::Image* image) {
  auto* source = dynamic_cast<Nimb::MemoryImage*>(image);
  // Pixels are read through MemoryImage; a picture of another kind is shown unturned.
  if (source == nullptr) return borrowed(image);
  const int w = source->GetWidth(), h = source->GetHeight();
  auto copy = std::make_shared<Nimb::MemoryImage>();
  copy->Create(w, h);
  const uint32_t* from = source->GetBits();
  uint32_t* to = copy->GetBits();
  // Each row is read backwards: with w = 4, x = 0 takes pixel 3 and x = 3 takes pixel 0.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) to[y * w + x] = from[y * w + (w - 1 - x)];
  copy->BitsChanged();
  return copy;
}

// One more level would not move the bar, so there is none left to take.
bool is_maxed(const SkillOption& option) { return option.taken_fraction == option.next_fraction; }

void draw_at(Nimb::Graphics* g, Nimb::Image* image, const math::Point2I& at) {
  if (image != nullptr) g->DrawImage(image, at.x(), at.y());
}

}  // namespace

// ---- one skill's row

LevelUpControl::SkillSelecter::SkillSelecter(LevelUpControl* owner, const std::string& skill, bool view_mode)
    : lumora::Control("root/level_up/progresses/" + skill, kCommon), owner_(owner), skill_(skill), view_mode_(view_mode) {
  lumora::LumoraPropertyHolder node("root/level_up/progresses/" + skill, kCommon);
  selected_pos_ = node.get_position("selected_pos", math::Point2I(0, 0));
  progress_ = std::make_shared<ProgressAnimSpot>(this, skill);
  Nimb::Image* selected = level_up_image("data/game/level_up/selected");
  Nimb::Image* overed = level_up_image("data/game/level_up/overed");
  // The pictures point toward the girl; the helper's skills sit on the other side.
  if (is_helper_skill(skill)) {
    selected_image_ = borrowed(selected);
    overed_image_ = borrowed(overed);
  } else {
    selected_image_ = selected != nullptr ? mirrored(selected) : nullptr;
    overed_image_ = overed != nullptr ? mirrored(overed) : nullptr;
  }
  set_hand_cursor(true);
}

LevelUpControl::SkillSelecter::~SkillSelecter() = default;

// Clears the old choice before setting the new one, in that order, so choosing the same row twice
// ends with it chosen. The bar previews the next level only outside view mode.
void LevelUpControl::SkillSelecter::select() {
  if (SkillSelecter* previous = owner_->selected_) {
    previous->progress_->reset_next_value();
    previous->selected_ = false;
  }
  owner_->selected_ = this;
  selected_ = true;
  owner_->mark_dirty();  // both selecters' looks
  if (!view_mode_) {
    auto record = owner_->records_.find(skill_);
    if (record != owner_->records_.end()) progress_->set_next_value(record->second.next_fraction);
  }
}

// False until a first cursor position has come, so the starting value of cursor_ cannot count as a
// hover.
bool LevelUpControl::SkillSelecter::is_hovered() const {
  return cursor_seen_ && const_cast<SkillSelecter*>(this)->contains_point(cursor_);
}

lumora::EventAcceptResult LevelUpControl::SkillSelecter::accept_event(lumora::events::Event& event) {
  return dynamic_cast<lumora::events::CursorEvent*>(&event) != nullptr;
}

lumora::EventProcessResult LevelUpControl::SkillSelecter::process_event(lumora::events::Event& event) {
  if (event.acceptor() != nullptr) return false;
  auto* cursor = dynamic_cast<lumora::CursorEvent*>(&event);
  if (cursor == nullptr) return false;
  if (dynamic_cast<lumora::PositionEvent*>(&event) != nullptr) {
    // Asked before cursor_ moves and compared after, so a redraw is wanted only when the cursor
    // enters or leaves the row. Returning false lets the other rows follow the cursor too.
    const bool hovered = is_hovered();
    cursor_ = cursor->cursor_position();
    cursor_seen_ = true;
    if (is_hovered() != hovered) mark_dirty();  // the hover look
    return false;
  }
  if (dynamic_cast<lumora::SelectPressEvent*>(&event) != nullptr && contains_point(cursor->cursor_position())) {
    select();
    return true;
  }
  return false;
}

// The chosen look wins over the hover look, and the bar goes on top.
void LevelUpControl::SkillSelecter::on_draw(Nimb::Graphics* g) {
  if (selected_)
    draw_at(g, selected_image_.get(), selected_pos_);
  else if (is_hovered())
    draw_at(g, overed_image_.get(), selected_pos_);
  progress_->draw(g);
}

// ---- the panel

LevelUpControl::LevelUpControl(GameSession* session, int mode)
    : session_(session), game_(session->get_game()), view_mode_(mode == view_mode) {
  level_up_button_ =
      std::make_unique<lumora::StringButton>(this, "root/level_up/level_up_button", "root/button_styles/normal_small");
  level_up_button_->set_text(lumora::skin_text("root/button/level_up/@label"));
  level_up_button_->update_layout();
  level_up_button_->set_on_click([this] { on_level_up_pressed(); });
  ok_button_ = std::make_unique<lumora::StringButton>(this, "root/level_up/ok", "root/button_styles/normal_small");
  ok_button_->set_text(lumora::skin_text("root/button/ok/@label"));
  ok_button_->update_layout();
  ok_button_->set_on_click([this] { on_ok_pressed(); });

  lumora::LumoraPropertyHolder description("root/level_up/description", kCommon);
  description_.set_position(description.get_position("position", math::Point2I(0, 0)));
  description_.set_dimensions(description.get_dimensions("dimensions", math::Dimensions2I(200, 100)));
  const std::string font = description.get_value("font", "");
  if (lumora::Skin* s = lumora::skin(); s != nullptr && !font.empty()) description_.set_font(s->find_font(font));
  description_.set_color(description.get_color("color", Nimb::Color(0, 0, 0, 255)));

  // The panel takes the size of its background picture; without one the size is left alone.
  if (Nimb::Image* back = level_up_image("data/game/level_up/level_up_back"))
    set_dimensions(math::Dimensions2I(back->GetWidth(), back->GetHeight()));

  game_->get_skills().build_options(records_);
  std::vector<SkillSelecter*> candidates;
  for (const auto& entry : records_) {
    const std::string& skill = entry.first;
    // A helper skill with no helper gets the icon whose name ends in _disabled, in both modes.
    const bool no_helper = is_helper_skill(skill) && !has_helper_();
    icons_[skill] = "data/game/level_up/" + skill + (no_helper ? "_disabled" : "");
    auto selecter = std::make_shared<SkillSelecter>(this, skill, view_mode_);
    // add_child gets a plain pointer; selecters_ keeps the row alive, and the destructor unhooks
    // it.
    add_child(selecter.get());
    selecters_[skill] = selecter;
    auto text = std::make_shared<lumora::TextSpot>();
    lumora::LumoraPropertyHolder text_node("root/level_up/level_texts/" + skill, kCommon);
    text->set_position(text_node.get_position("position", math::Point2I(0, 0)));
    text->set_dimensions(text_node.get_dimensions("dimensions", math::Dimensions2I(40, 20)));
    const std::string text_font = text_node.get_value("font", "");
    if (lumora::Skin* s = lumora::skin(); s != nullptr && !text_font.empty()) text->set_font(s->find_font(text_font));
    text->set_color(text_node.get_color("color", Nimb::Color(0, 0, 0, 255)));
    level_texts_[skill] = text;
    selecter->progress().set_value(entry.second.taken_fraction);
    // Both ends equal means no preview until the row is selected.
    selecter->progress().set_next_value(entry.second.taken_fraction);
    // A maxed skill is barred in either mode. A helper skill without a helper is barred only when
    // levelling, so view mode can still describe it.
    const bool unavailable = (!view_mode_ && no_helper) || is_maxed(entry.second);
    if (unavailable)
      selecter->disable();
    else
      candidates.push_back(selecter.get());
  }
  // Starts with a random available skill: with 3 candidates a draw of 7 gives index 1. With none,
  // nothing is selected, and the check also avoids a modulo by zero.
  if (!candidates.empty()) candidates[static_cast<size_t>(Nimb::Rand15()) % candidates.size()]->select();

  if (view_mode_)
    level_up_button_->hide();
  else
    ok_button_->hide();
  if (!view_mode_) lumora::play_sound("data/sounds/level_up", false, true);
}

LevelUpControl::~LevelUpControl() {
  // Rows are taken out of the panel while they still exist, before selecters_ lets them go.
  for (auto& entry : selecters_) entry.second->remove_from_parent();
}

bool LevelUpControl::has_helper_() const { return game_->get_helper() != nullptr; }

LevelUpControl::SkillSelecter* LevelUpControl::selecter(const std::string& skill) const {
  auto found = selecters_.find(skill);
  return found == selecters_.end() ? nullptr : found->second.get();
}

// The one place a skill point is spent on a choice: a second press changes nothing.
void LevelUpControl::on_level_up_pressed() {
  if (done_) return;
  // With nothing to choose, the point is spent all the same and the choice counts as made.
  if (selected_ == nullptr) {
    game_->spend_skill_points(1);
    done_ = true;
    return;
  }
  auto record = records_.find(selected_->skill());
  // Nothing is spent here and done_ stays false, so a later press is not blocked.
  if (record == records_.end()) return;
  game_->spend_skill_points(1);
  game_->get_skills().take_level(record->second);
  // shown_level reads taken once done_ is set, so the raised number has to be in the panel's
  // record too.
  record->second.taken += 1;
  done_ = true;
}

// Before the press the chosen skill shows what it would become, so a record with shown_level 2
// prints 3; the other skills, and all of them in view mode, print taken. An unknown skill gives 0.
int LevelUpControl::shown_level(const std::string& skill) const {
  auto record = records_.find(skill);
  if (record == records_.end()) return 0;
  SkillSelecter* s = selecter(skill);
  if (s != nullptr && s == selected_ && !done_ && !view_mode_) return record->second.shown_level + 1;
  return record->second.taken;
}

// A hovered row wins over the chosen one, so descriptions can be read without changing the choice;
// null if there is neither.
LevelUpControl::SkillSelecter* LevelUpControl::described() const {
  for (const auto& entry : selecters_)
    if (entry.second->is_hovered()) return entry.second.get();
  return selected_;
}

void LevelUpControl::on_draw(Nimb::Graphics* g) {
  draw_at(g, level_up_image("data/game/level_up/level_up_back"), math::Point2I(0, 0));
  for (const auto& icon : icons_) {
    lumora::LumoraPropertyHolder node("root/level_up/icons/" + icon.first, kCommon);
    draw_at(g, level_up_image(icon.second), node.get_position("position", math::Point2I(0, 0)));
  }
  auto figure = [&](const char* node_path, const char* image) {
    lumora::LumoraPropertyHolder node(node_path, kCommon);
    draw_at(g, level_up_image(image), node.get_position("position", math::Point2I(0, 0)));
  };
  // View mode draws the helper even when the game has none.
  const bool helper_shown = has_helper_() || view_mode_;
  if (SkillSelecter* skill = described()) {
    description_.set_text(lumora::skin_text("root/level_desc/@" + skill->skill()));
    description_.draw(g);
    // The described skill's owner gets the highlighted picture and the other figure the plain one.
    if (is_helper_skill(skill->skill())) {
      figure("root/level_up/girl", "data/game/level_up/girl");
      if (helper_shown) figure("root/level_up/helper", "data/game/level_up/helper_highlight");
    } else {
      figure("root/level_up/girl", "data/game/level_up/girl_highlight");
      if (helper_shown) figure("root/level_up/helper", "data/game/level_up/helper");
    }
  } else {
    figure("root/level_up/girl", "data/game/level_up/girl_highlight");
  }
  for (const auto& entry : level_texts_) {
    // Set at each draw, so a new choice or a spent point needs no refresh call for the texts.
    entry.second->set_text(std::to_wstring(shown_level(entry.first)));
    entry.second->draw(g);
  }
}

}  // namespace green_vale
}  // namespace zorel
