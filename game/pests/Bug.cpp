/*
 * Runs one pest from its configuration to its death or departure. reinit resets the state and
 * reads the kind's settings, apply_modifiers scales them, and load_animations builds the spots
 * from the final name and speed factor, so that order matters. Each update lets the mover advance,
 * then plays the spot that current_set_ picks from the mover's state, the hit flags and the life
 * left. hit only lowers life and marks the hit; update starts the pause and, for kinds with a
 * reincorn set, the change into the next kind.
 */
#include "game/pests/Bug.h"

#include <cctype>

#include "core/ListText.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/skins/AnimationData.h"
#include "core/lumora/sound/SoundCache.h"
#include "core/lumora/gui/AnimationSpot.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/base/Random15.h"
#include "engine/gfx/Graphics.h"
#include "game/app/GameResourceManager.h"
#include "game/state/DifficultParams.h"
#include "game/pests/BugAnimationSet.h"
#include "game/progress/TutorialManager.h"
#include "game/state/Game.h"

namespace zorel {
namespace green_vale {

namespace {

// Written first in every record. read compares it to learn which fields follow, so a new field
// needs a higher number and a matching test there.
constexpr int32_t kVersion = 9;
// The target mark (kTargetSize) must fit inside the click square.
constexpr int kMinClickRadius = 13;
constexpr const char* kMole = "krot";

// A missing spot counts as stopped, so a state that waits for its animation to end does not wait
// forever when there is none.
bool spot_stopped(const Bug::Spot& spot) { return !spot || !spot->is_playing(); }

// The kind of a name: after the first "-", up to the first character that is not a letter,
// a digit or "_".
std::string clean_kind(const std::string& name) {
  // For example "2-krot:3" loses everything through the dash, giving "krot:3", and is then cut at
  // the colon to "krot". Only the first dash counts: "a-b-c" gives "b".
  std::string kind = name;
  const size_t dash = kind.find('-');
  if (dash != std::string::npos) kind.erase(0, dash + 1);
  size_t end = 0;
  while (end < kind.size() && (std::isalnum(static_cast<unsigned char>(kind[end])) || kind[end] == '_')) ++end;
  kind.erase(end);
  return kind;
}

}  // namespace

Bug::Bug(FarmPlace* farm) : farm_(farm), mover_(this) {}

// The mover receives this while the pest is still being built. Members are built in the order of
// their declaration, so its constructor may rely on farm_, name_ and the radii, but not on items_,
// sets_ or the others declared after mover_.
Bug::Bug(const std::string& kind, const math::Point2<float>& point, FarmPlace* farm)
    : farm_(farm), name_(kind), mover_(this, point) {}

// Defined here because the header only forward-declares LumoraPropertyHolder, and the unique_ptr
// needs the full type to delete it.
Bug::~Bug() = default;

Nimb::Image* Bug::image_(const std::string& group, const std::string& name) const {
  return ResourceManager::instance().get_image(group, name);
}

// The aura depends on modifiers_, so this must run again after each change of them.
void Bug::rebuild_aura_() {
  aura_spot_ = modifiers_.make_aura(
      [this](const std::string& group, const std::string& name) { return image_(group, name); });
}

// The prize factor goes back to 1 before load_config, which uses its current value as the default
// for "prize_k". life_ comes last because load_config works out max_life_. The mover is not
// touched, so a pest that changes kind stays where it is.
void Bug::reinit(const std::string& kind) {
  modifiers_ = BugModifiers();
  rebuild_aura_();
  items_.clear();
  prize_factor_ = 1.0f;
  reincorn_.clear();
  stolen_product_.clear();
  name_ = clean_kind(kind);
  load_config();
  life_ = max_life_;
}

void Bug::load_config() {
  config_ = std::make_unique<lumora::LumoraPropertyHolder>("root/bugs/" + name_, true);
  speed_ = config_->get_int("speed", 50);
  base_speed_ = speed_;
  attack_ = config_->get_int("attack", 1);
  const DifficultParams* difficulty = DifficultParams::current();
  const float life_k = difficulty ? difficulty->get_bug_life_k() : 1.0f;
  // The text is read as an integer: "5.9" gives 5.
  max_life_ = static_cast<float>(config_->get_int("life", 5)) * life_k;
  // A configured life or a difficulty factor of 0 would otherwise make a pest that hit ignores,
  // since it returns at once when life is 0.
  if (max_life_ <= 0.0f) max_life_ = 1.0f;
  exp_ = config_->get_int("exp", 5);
  obstacle_radius_ = config_->get_int("obst_radius", 25);
  // The target mark needs a click square of at least its own size.
  click_radius_ = std::max(kMinClickRadius, config_->get_int("click_radius", 25));
  reincorn_ = config_->get_value("reincorn", "");
  split_list(items_, config_->get_value("items", "").c_str());
  prize_factor_ = config_->get_float("prize_k", prize_factor_);
}

// Multiplies the present values, so a second call without a reinit between would scale them twice.
// With exp 5 and life_k and speed_k both 1.5, exp becomes 5 * (1 + 0.5 + 0.5) = 10. Factors of 1
// still raise it, by two thirds before truncation.
void Bug::apply_modifiers(const BugModifiers& modifiers) {
  modifiers_ = modifiers;
  life_ *= modifiers.life_k;
  max_life_ *= modifiers.life_k;
  exp_ = truncated_int(static_cast<float>(exp_) * (1.0f + modifiers.life_k / 3.0f + modifiers.speed_k / 3.0f));
  speed_ = rounded_int(static_cast<float>(speed_) * modifiers.speed_k);
  base_speed_ = speed_;
  attack_ = rounded_int(static_cast<float>(attack_) * modifiers.attack_k);
  rebuild_aura_();
  animation_speed_factor_ = modifiers.speed_k;
  // The play times depend on animation_speed_factor_, set just above, so these two sets are built
  // anew; sets not reloaded keep their earlier timing.
  load_animation_set_("move", sets_[kMove]);
  load_animation_set_("eat", sets_[kEat]);
}

void Bug::set_stolen_product(const std::string& product) {
  stolen_product_ = product;
  load_animation_set_("stoled_" + product, sets_[kStolen]);
}

void Bug::load_animations() {
  load_animation_set_("move", sets_[kMove]);
  load_animation_set_("stand", sets_[kStand]);
  load_animation_set_("eat", sets_[kEat]);
  load_animation_set_("hit", sets_[kHit]);
  if (!stolen_product_.empty()) load_animation_set_("stoled_" + stolen_product_, sets_[kStolen]);
  // The set must be emptied for a kind without a further change, because is_dead and update take a
  // non-empty one as a change still to come.
  if (!reincorn_.empty())
    load_animation_set_("reincorn", sets_[kReincorn]);
  else
    sets_[kReincorn].clear();
  if (name_ == kMole) {
    make_arrive_spot_();
    make_leave_spot_();
  }
  lumora::Skin* skin = lumora::skin();
  target_image_ = skin ? skin->image("root/bug/target") : nullptr;
}

void Bug::load_animation_set_(const std::string& set_name, AnimationSet& set) {
  // Without a farm or its game there is no source of pictures, and the set stays as it was.
  if (!farm_ || !farm_->game()) return;
  lumora::LumoraPropertyHolder kind("root/bugs/" + name_, true);
  const std::string folder = kind.get_value("folder", name_);
  const std::vector<Nimb::Image*>& images = farm_->game()->get_bug_animations(set_name).images(name_, folder);
  set.clear();
  for (size_t i = 0; i < images.size(); ++i) {
    // A spot is added even for a null image, so that the index in the set remains the direction
    // code. The images are shared between pests, but each pest has its own spots and so its own
    // playing time.
    set.push_back(std::make_shared<lumora::AnimationSpot>());
    load_animation_(*set.back(), images[i], name_, set_name);
  }
}

void Bug::load_animation_(lumora::AnimationSpot& spot, Nimb::Image* image, const std::string& kind,
                          const std::string& set_name) {
  if (image) spot.set_animation(image, std::make_shared<lumora::AnimationRegularData>(image));
  centre_(spot);
  lumora::LumoraPropertyHolder settings("root/bugs/" + kind + "/anims/" + set_name, true);
  const float speed_k = farm_ ? farm_->bug_speed_k() : 1.0f;
  float play_time = settings.get_float("play_time", 1.0f);
  // Faster pests animate faster: a play time of 1 with a farm factor of 2 and a pest factor of 2
  // gives 0.25. If either factor is zero or less, the configured time stands.
  if (speed_k > 0.0f && animation_speed_factor_ > 0.0f) play_time = play_time / speed_k / animation_speed_factor_;
  spot.set_play_time(play_time);
  spot.set_loop(settings.get_bool("loop", true));
  spot.set_additive(settings.get_bool("additive", false));
  spot.play();
}

void Bug::make_arrive_spot_() {
  arrive_spot_ = std::make_shared<lumora::AnimationSpot>();
  lumora::Skin* skin = lumora::skin();
  load_animation_(*arrive_spot_, skin ? skin->image("root/krot/arrive") : nullptr, kMole, "arrive");
  arrive_spot_->set_hide_when_stopped(false);
  // The set and arrive_spot_ share one spot, so playing the current spot in update also advances
  // the one whose end update waits for.
  sets_[kArrive].assign(1, arrive_spot_);
}

void Bug::make_leave_spot_() {
  leave_spot_ = std::make_shared<lumora::AnimationSpot>();
  lumora::Skin* skin = lumora::skin();
  load_animation_(*leave_spot_, skin ? skin->image("root/krot/arrive") : nullptr, kMole, "arrive");
  // Looping is turned off whatever the settings say, because update waits for this spot to stop.
  // Its time starts at the end of the animation, so load_animation_ must have set the play time
  // first.
  leave_spot_->set_loop(false);
  leave_spot_->set_direction(1);
  leave_spot_->set_time(leave_spot_->play_time());
  sets_[kLeave].assign(1, leave_spot_);
}

// The order of the tests is the priority. Arriving and leaving come before everything; a hit comes
// before the reincorn set, so a killed pest finishes its hit animation before it starts to change.
// Carrying is tested before the path, so a thief walking off shows its product.
const Bug::AnimationSet& Bug::current_set_() const {
  if (mover_.is_arriving()) return sets_[kArrive];
  if (mover_.is_leaving()) return sets_[kLeave];
  if (hit_playing_ && !unstoppable_) return sets_[kHit];
  if (life_ == 0.0f && !sets_[kReincorn].empty()) return sets_[kReincorn];
  if (mover_.is_carrying()) return sets_[kStolen];
  if (mover_.has_path()) return sets_[kMove];
  if (mover_.is_attacking()) return sets_[kEat];
  return sets_[kStand];
}

const Bug::Spot& Bug::current_spot() const {
  // Gives the function something lasting to return by reference when the set is empty or the
  // direction is out of its range.
  static const Spot none;
  const AnimationSet& set = current_set_();
  if (set.empty()) return none;
  // The mole's arrive and leave sets hold one spot for every direction.
  const size_t direction = static_cast<size_t>(mover_.direction());
  return set.size() == 1 ? set.front() : (direction < set.size() ? set[direction] : none);
}

void Bug::centre_(lumora::AnimationSpot& spot) const {
  const math::Dimensions2I size = spot.dimensions();
  spot.set_float_position(position().x() - static_cast<float>(size.width() / 2),
                          position().y() - static_cast<float>(size.height() / 2));
}

math::Point2I Bug::rounded_position() const {
  return math::Point2I(rounded_int(position().x()), rounded_int(position().y()));
}

bool Bug::is_dead() const {
  if (life_ > 0.0f) return false;
  const AnimationSet& reincorn = sets_[kReincorn];
  if (reincorn.empty()) return true;
  const size_t direction = static_cast<size_t>(mover_.direction());
  // Only the spot of the present direction counts, since it is the one current_spot plays. A set
  // without a spot for that direction counts as finished.
  return direction >= reincorn.size() || spot_stopped(reincorn[direction]);
}

void Bug::hit(float damage, float factor) {
  // The exact comparison works because a killing hit sets life to exactly 0 below.
  if (life_ == 0.0f) return;
  hit_pending_ = true;
  // Restarted in every direction, so a hit during an earlier one plays from the start whichever
  // way the pest faces.
  for (const Spot& spot : sets_[kHit])
    if (spot) {
      spot->stop();
      spot->play();
    }
  life_ -= damage * factor;
  if (life_ <= 0.0f) {
    life_ = 0.0f;
    hit_playing_ = false;
    // While the reincorn animation has yet to play, is_dead is false and nothing drops; update
    // turns the pest into its next kind instead.
    if (is_dead()) drop_on_death_();
  }
  // Listeners get the damage without the factor. They hear of the killing hit too, after its drops
  // were made.
  if (farm_ && farm_->game()) farm_->game()->get_event_listeners().fire_bug_hit(this, damage);
}

void Bug::drop_on_death_() {
  if (!farm_) return;
  const math::Point2I at = rounded_position();
  farm_->drop_quest_items(items_, at);
  // A prize_count of 3 makes three calls with true; a count of 0 makes one call with false.
  if (modifiers_.prize_count > 0) {
    for (int i = 0; i < modifiers_.prize_count; ++i) farm_->drop_prize(prize_factor_, at, true);
  } else {
    farm_->drop_prize(prize_factor_, at, false);
  }
}

void Bug::update(float dt) {
  // The leaving spot is advanced further down, so its end is noticed here on the following update,
  // and the pest then does nothing more in that call.
  if (mover_.is_leaving() && spot_stopped(leave_spot_)) {
    make_leave_spot_();
    gone_ = true;
    return;
  }
  if (hit_pending_) {
    hit_playing_ = true;
    hit_pending_ = false;
  }
  // A hit holds the pest in place until its animation ends, unless it is unstoppable. At 0 life it
  // no longer moves, while its animations go on.
  if ((!hit_playing_ || unstoppable_) && life_ > 0.0f) mover_.update(dt);
  // Placed after the mover's step, so the aura follows this frame's position.
  if (aura_spot_) {
    aura_spot_->set_float_position(position().x() + static_cast<float>(modifiers_.aura_offset_x),
                                   position().y() + static_cast<float>(modifiers_.aura_offset_y));
    aura_spot_->calculate(dt);
  }
  if (const Spot& spot = current_spot()) spot->calculate(dt);
  // Tested after the current spot has advanced, so the end of the arrival is seen in the same
  // frame. The spot is then made anew, ready to play from the start.
  if (mover_.is_arriving() && spot_stopped(arrive_spot_)) {
    mover_.set_arriving(false);
    make_arrive_spot_();
  }
  // Looked up again, because the end of the arrival may have switched to another set.
  if (const Spot& spot = current_spot()) {
    centre_(*spot);
    if (hit_playing_ && spot_stopped(spot)) hit_playing_ = false;
  }
  if (life_ <= 0.0f && !sets_[kReincorn].empty()) {
    const size_t direction = static_cast<size_t>(mover_.direction());
    if (direction < sets_[kReincorn].size() && spot_stopped(sets_[kReincorn][direction])) turn_into_reincorn_();
  }
  // Runs out once: after the hint the timer is zero or less and this test stays false. It is not
  // saved, so a pest read back starts again from 3.
  if (tutorial_timer_ > 0.0f) {
    tutorial_timer_ -= dt;
    if (tutorial_timer_ <= 0.0f) queue_hint();
  }
}

void Bug::turn_into_reincorn_() {
  lumora::play_sound("data/sounds/bug_changing", false, false);
  // A copy is needed because reinit takes the kind by reference and clears reincorn_ before it
  // reads the kind.
  const std::string kind = reincorn_;
  const int kept_exp = exp_;
  const BugModifiers kept_modifiers = modifiers_;
  const Spot kept_aura = aura_spot_;
  reinit(kind);
  // The old experience is added to the new kind's before apply_modifiers, so the formula there
  // scales the sum: 5 kept and 8 new go in as 13.
  exp_ += kept_exp;
  aura_spot_ = kept_aura;
  apply_modifiers(kept_modifiers);
  // Comes last, since it needs the new name and the speed factor set by apply_modifiers.
  load_animations();
}

void Bug::queue_hint() {
  if (!farm_ || !farm_->game()) return;
  TutorialManager& tutorials = farm_->game()->get_tutorial_manager();
  const std::string group = "farm_" + farm_->location();
  const std::string id = "bug_" + std::to_string(modifiers_.level);
  tutorials.queue(group, id);
  tutorials.set_position(group, id, rounded_position());
}

void Bug::move_target() {
  // Offsets count from the top left corner of the click square. A radius of 25 gives a range of 50
  // - 25 = 25, so offsets run from 0 to 24 and the mark ends within the 50 pixels; a radius of 13
  // leaves only offset 0. The 64-bit type keeps the doubling from overflowing.
  const int64_t range = 2 * static_cast<int64_t>(click_radius_) - kTargetSize;
  target_offset_y_ = range > 0 ? static_cast<int32_t>(Nimb::Rand15() % range) : 0;
  target_offset_x_ = range > 0 ? static_cast<int32_t>(Nimb::Rand15() % range) : 0;
  target_shown_ = true;
}

int Bug::draw_order() {
  const Spot& spot = current_spot();
  const int width = spot ? spot->dimensions().width() : 0;
  // At y 100 with a picture 60 wide the order is 100 + 30 - 15 = 115; without a picture it is 85.
  return truncated_int(position().y()) + width / 2 - 15;
}

void Bug::draw(Nimb::Graphics* g) {
  if (aura_spot_) aura_spot_->draw(g);
  if (const Spot& spot = current_spot()) {
    centre_(*spot);
    const int direction = mover_.direction();
    // Directions 0, 4 and 6 use the sheets of 1, 5 and 7, drawn mirrored. The flag is set at every
    // draw because the mole's single spot serves all directions and must also lose it.
    spot->set_mirror(direction == 0 || direction == 4 || direction == 6);
    spot->draw(g);
  }
  if (target_shown_ && target_image_) {
    const math::Point2I at = rounded_position();
    // With the pest at x 100, a radius of 25 and an offset of 10, the mark's left edge is at 85.
    g->DrawImage(target_image_, at.x() + target_offset_x_ - click_radius_, at.y() + target_offset_y_ - click_radius_);
  }
}

// The order must match read. The hit flags, the tutorial timer and the spots are not saved.
void Bug::write(io::OStream& out) const {
  io::write_int32(out, kVersion);
  io::write_string(out, name_);
  io::write_int32(out, life_);
  mover_.write(out);
  io::write_string(out, stolen_product_);
  io::write_bool(out, gone_);
  modifiers_.save(out);
  io::write_bool(out, unstoppable_);
  io::write_int32(out, animation_speed_factor_);
  io::write_int32(out, speed_);
  io::write_int32(out, base_speed_);
  io::write_int32(out, attack_);
  io::write_int32(out, max_life_);
  io::write_int32(out, exp_);
  io::write_int32(out, obstacle_radius_);
  io::write_int32(out, click_radius_);
  io::write_string(out, reincorn_);
  io::write_string_vector(out, items_);
  io::write_int32(out, prize_factor_);
  io::write_int32(out, target_offset_x_);
  io::write_int32(out, target_offset_y_);
  io::write_bool(out, target_shown_);
}

void Bug::read(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  in.read_string(name_);
  io::read_int32(in, life_);
  mover_.read(in);
  if (version >= 1) in.read_string(stolen_product_);
  if (version >= 2) io::read_bool(in, gone_);
  if (version >= 3) {
    modifiers_.load(in);
    rebuild_aura_();
  }
  if (version >= 4) io::read_bool(in, unstoppable_);
  // These values were saved with the modifiers already worked in, so apply_modifiers is not called
  // after reading. Older records take them from the configuration instead; load_config leaves
  // life_ alone, so the saved life stands.
  if (version >= 5) {
    io::read_int32(in, animation_speed_factor_);
    io::read_int32(in, speed_);
    io::read_int32(in, base_speed_);
    io::read_int32(in, attack_);
    io::read_int32(in, max_life_);
    io::read_int32(in, exp_);
    io::read_int32(in, obstacle_radius_);
    io::read_int32(in, click_radius_);
    in.read_string(reincorn_);
    io::read_string_vector(in, items_);
    io::read_int32(in, prize_factor_);
    // A saved radius too small for the target mark is taken as the smallest that fits it.
    if (click_radius_ < kMinClickRadius) click_radius_ = kMinClickRadius;
  } else {
    load_config();
  }
  if (version >= 8) {
    io::read_int32(in, target_offset_x_);
    io::read_int32(in, target_offset_y_);
    // Version 8 records hold two more bytes here, which must be consumed for whatever follows in
    // the stream to be read from the right place.
    if (version == 8) {
      uint8_t skipped[2];
      in.read(skipped, 2);
    }
  }
  if (version >= 9) io::read_bool(in, target_shown_);
  // Runs after all fields because the sets depend on the name, the speed factor, the stolen
  // product and the reincorn kind. A failed stream builds no spots.
  if (in.good()) load_animations();
}

}  // namespace green_vale
}  // namespace zorel
