/*
 * Loads and keeps the direction pictures of each pest kind for one animation set, and prepares
 * pictures for drawing ahead of their use. images builds a kind's entry on the first request, from
 * the paths made by paths_, and later requests get the same entry. Public methods that touch the
 * maps lock one mutex. The free functions below work through the game's sets: one handles only
 * kinds already loaded, while those for thieves and auras also load.
 */
#include "game/pests/BugAnimationSet.h"

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Image.h"
#include "game/app/GameResourceManager.h"
#include "game/app/ImageHelpers.h"
#include "game/pests/BugArriver.h"
#include "game/pests/BugModifiers.h"
#include "game/pests/Directions.h"
#include "game/pests/FarmPlace.h"
#include "game/state/Game.h"

namespace zorel {
namespace green_vale {

BugAnimationSet::BugAnimationSet(const std::string& set_name, const std::string& group)
    : set_name_(set_name), group_(group) {}

BugAnimationSet::~BugAnimationSet() = default;

bool BugAnimationSet::has_kind(const std::string& kind) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return images_.count(kind) != 0;
}

// The caller must hold mutex_; locking it here again would deadlock, as std::mutex is not
// recursive. The folder counts only on a kind's first request, after which the stored paths are
// returned.
const std::vector<std::string>& BugAnimationSet::paths_(const std::string& kind, const std::string& folder) {
  std::vector<std::string>& paths = paths_by_kind_[kind];
  if (paths.empty())
    for (int direction = 0; direction < kDirections; ++direction)
      paths.push_back("data/bugs/" + folder + "/" + set_name_ + "/" + direction_name(direction));
  return paths;
}

std::string BugAnimationSet::path(const std::string& kind, const std::string& folder, int direction) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (direction < 0 || direction >= kDirections) return std::string();
  return paths_(kind, folder)[static_cast<size_t>(direction)];
}

const std::vector<Nimb::Image*>& BugAnimationSet::images(const std::string& kind, const std::string& folder) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = images_.find(kind);
  if (found != images_.end()) return found->second;

  const std::vector<std::string>& paths = paths_(kind, folder);
  std::vector<Nimb::Image*> images(kDirections, nullptr);
  // Only the up, right and down sheets exist; the left ones are the right ones mirrored.
  for (int direction : {2, 5, 1, 7, 3})
    images[static_cast<size_t>(direction)] =
        ResourceManager::instance().get_image(group_, paths[static_cast<size_t>(direction)]);
  // The entries share a pointer, so the sheet fetched for direction 5 also serves 4.
  images[4] = images[5];
  images[0] = images[1];
  images[6] = images[7];

  const std::string settings = "root/bugs/" + kind + "/anims/" + set_name_;
  // A sheet shared by two directions is visited twice, with the same settings path both times.
  for (Nimb::Image* image : images) {
    auto holder = std::make_unique<lumora::LumoraPropertyHolder>(settings, true);
    if (image) {
      holder->get_int("anim_rows", 1, properties::make_value_updater(&image->mNumRows));
      holder->get_int("anim_cols", 1, properties::make_value_updater(&image->mNumCols));
    }
    sheet_settings_.push_back(std::move(holder));
  }
  // References into a std::map survive later insertions, and entries are not removed or changed
  // once made, so the caller may go on using the result after the lock is released.
  return images_.emplace(kind, std::move(images)).first->second;
}

bool is_bug_animation_cached(FarmPlace* farm, const std::string& bug_name) {
  if (!farm || !farm->game()) return false;
  return farm->game()->get_bug_animations("stand").has_kind(bug_name);
}

void make_kinds_ready_to_draw(Game& game, const std::set<std::string>& kinds) {
  for (const std::string& kind : kinds)
    for (const char* set_name : {"move", "stand", "eat", "hit", "reincorn"}) {
      // images would load a kind it does not know, so has_kind is asked first to keep this
      // function from reading files.
      BugAnimationSet& set = game.get_bug_animations(set_name);
      // A loaded kind's pictures are found whatever folder is named.
      if (set.has_kind(kind))
        for (Nimb::Image* picture : set.images(kind, kind)) make_ready_to_draw(picture);
    }
  if (lumora::Skin* skin = lumora::skin()) make_ready_to_draw(skin->image("root/bug/target"));
}

void make_thieves_ready_to_draw(Game& game, const std::vector<BugThiefTemplate>& thieves) {
  for (const BugThiefTemplate& thief : thieves) {
    const std::string kind = parse_bug_entry(thief.bug_name, false).kind;
    // An entry without a kind or a product names no complete picture set and is passed over.
    if (kind.empty() || thief.product_name.empty()) continue;
    // The real folder is needed because this may be the kind's first request, which fixes its
    // paths.
    const std::string folder = lumora::LumoraPropertyHolder("root/bugs/" + kind, true).get_value("folder", kind);
    for (const std::string& set_name : {std::string("move"), std::string("stand"), std::string("eat"),
                                        std::string("hit"), "stoled_" + thief.product_name})
      for (Nimb::Image* picture : game.get_bug_animations(set_name).images(kind, folder)) make_ready_to_draw(picture);
  }
}

void make_auras_ready_to_draw(const std::set<int>& levels) {
  for (int level : levels) {
    // A temporary that carries only the level. The callback keeps the picture make_aura asks for,
    // and the aura itself is dropped; if no picture is requested, the pointer stays null.
    BugModifiers modifiers;
    modifiers.level = level;
    Nimb::Image* aura = nullptr;
    modifiers.make_aura([&aura](const std::string& group, const std::string& name) {
      return aura = ResourceManager::instance().get_image(group, name);
    });
    make_ready_to_draw(aura);
  }
}

}  // namespace green_vale
}  // namespace zorel
