/*
 * Keeps the cursor picture and the engine's cursor number in step with the interaction mode. A
 * mode is an index into one table, which gives the picture's name and the engine number; pictures
 * are loaded once by name and then shared from a map. A mode change normally comes through
 * set_mode, but a widget may set the engine cursor itself, so draw first compares it with the
 * number last set here and changes mode to match.
 */
#include "game/app/CursorManager.h"

#include "core/lumora/properties/ValueUpdaters.h"
#include "engine/app/NimbAppBase.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "game/app/GameResourceManager.h"
#include "game/app/ImageHelpers.h"

namespace zorel {
namespace green_vale {

namespace {

struct ModeCursor {
  const char* name;
  int engine_cursor;
};

// Engine cursors: 0 arrow, 1 hand, 5 four-way move, 10 wait, 11 none.
const ModeCursor kModes[] = {
    {"", 11},      {"normal", 0}, {"gather_product", 1}, {"select", 1}, {"select_helper", 1}, {"pour", 10},
    {"attack", 5}, {"buy", 1},    {"sell", 1},           {"talk", 1},   {"helper_pour", 1},
};
const int kModeCount = static_cast<int>(sizeof(kModes) / sizeof(kModes[0]));

// A row's place in kModes is its mode number, so rows cannot be reordered; -1 or 11 falls back to
// row 0.
const ModeCursor& mode_cursor(int mode) { return mode >= 0 && mode < kModeCount ? kModes[mode] : kModes[0]; }

}  // namespace

std::string cursor_mode_name(int mode) { return mode_cursor(mode).name; }
int engine_cursor_for_mode(int mode) { return mode_cursor(mode).engine_cursor; }

CursorManager::CursorManager() {
  if (Nimb::gApplication != nullptr) engine_cursor_ = Nimb::gApplication->GetCursor();
}

CursorManager::~CursorManager() = default;

std::shared_ptr<CursorManager::CursorData> CursorManager::load_(const std::string& name) {
  auto data = std::make_shared<CursorData>();
  cursors_[name] = data;
  data->image = ResourceManager::instance().get_image("cursor", "data/cursors/" + name);
  data->holder = std::make_unique<lumora::LumoraPropertyHolder>("root/cursors/" + name, true);
  // The updater gets the address of offset, so the data must stay where it is; the shared pointer
  // holds it in place. The holder is declared after offset and so is destroyed before it.
  data->offset = data->holder->get_offset("offset", math::Vector2I(0, 0), properties::make_value_updater(&data->offset));
  return data;
}

std::shared_ptr<CursorManager::CursorData> CursorManager::cursor_of_(int mode) {
  std::string name = cursor_mode_name(mode);
  if (mode == 6 && !weapon_cursor_.empty()) name = weapon_cursor_;
  auto found = cursors_.find(name);
  return found != cursors_.end() ? found->second : load_(name);
}

void CursorManager::set_mode(int mode) {
  // The test of current_ lets enable select mode 1 again after dropping the pictures, even when
  // mode_ is 1 already.
  if (mode == mode_ && current_) return;
  mode_ = mode;
  current_.reset();
  current_ = cursor_of_(mode);
  engine_cursor_ = engine_cursor_for_mode(mode);
  if (Nimb::gApplication != nullptr) Nimb::gApplication->SetCursor(engine_cursor_);
}

void CursorManager::enable(bool on) {
  enabled_ = on;
  if (on) {
    current_.reset();
    cursors_.clear();
    for (int mode = 1; mode <= 10; ++mode) load_(cursor_mode_name(mode));
    set_mode(1);
  } else {
    // The data holds plain image pointers, so it is dropped before the cache releases the group.
    cursors_.clear();
    current_.reset();
    ResourceManager::instance().release_group("cursor");
  }
}

void CursorManager::make_day_cursors_ready() {
  if (!enabled_) return;
  // Goes through cursor_of_ rather than set_mode, so the shown mode and the engine cursor stay as
  // they are.
  for (int mode : {1, 2, 3, 4, 5, 6, 10}) make_ready_to_draw(cursor_of_(mode)->image);
}

void CursorManager::follow_engine_cursor() {
  if (!enabled_) return;
  if (Nimb::gApplication != nullptr && Nimb::gApplication->GetCursor() != engine_cursor_) {
    // A hovered button or widget changed the engine cursor: follow it.
    const int shown = Nimb::gApplication->GetCursor();
    // In mode 5 the engine number is 10; a button that sets 1 leads to mode 3, whose number is
    // also 1, so the next call finds no difference. Numbers other than 0 and 1 leave the mode
    // alone.
    if (shown == 1)
      set_mode(3);
    else if (shown == 0)
      set_mode(1);
  }
}

CursorManager::Look CursorManager::look() const {
  Look look;
  if (!enabled_ || !current_ || current_->image == nullptr) return look;
  look.image = current_->image;
  // The same sum as in draw, and it must stay so: mouse x 100 with offset -4 gives 96.
  look.x = position_.x() + current_->offset.x();
  look.y = position_.y() + current_->offset.y();
  look.width = current_->image->GetWidth();
  look.height = current_->image->GetHeight();
  return look;
}

void CursorManager::draw(Nimb::Graphics* g) {
  if (!enabled_) return;
  follow_engine_cursor();
  if (current_ && current_->image != nullptr)
    g->DrawImage(current_->image, position_.x() + current_->offset.x(), position_.y() + current_->offset.y());
}

}  // namespace green_vale
}  // namespace zorel
