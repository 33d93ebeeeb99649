#pragma once
// The pictures of one animation set ("move", "stand", "eat", "hit", "reincorn", "stoled_" +
// product, the mole's "arrive") for every pest kind: per kind one sprite sheet per walking
// direction, loaded once and shared by every pest of that kind. The game keeps one set per
// name while the player stays at one location (Game::release_bug_animations). The left-facing directions reuse the right-facing sheets; pests
// draw those mirrored.
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "game/app/ResourceGroups.h"

namespace Nimb {
class Image;
}

namespace zorel {
namespace lumora {
class LumoraPropertyHolder;
}

namespace green_vale {

class FarmPlace;
class Game;
struct BugThiefTemplate;

class BugAnimationSet {
 public:
  static constexpr int kDirections = 8;

  // The pictures load into the image cache's group (the pests' unless given).
  explicit BugAnimationSet(const std::string& set_name, const std::string& group = pests_picture_group);
  ~BugAnimationSet();
  BugAnimationSet(const BugAnimationSet&) = delete;
  BugAnimationSet& operator=(const BugAnimationSet&) = delete;

  const std::string& set_name() const { return set_name_; }
  // The kind's pictures were loaded.
  bool has_kind(const std::string& kind) const;
  // "data/bugs/" + folder + "/" + set name + "/" + direction name; the eight paths of a
  // kind are made on its first request and kept.
  std::string path(const std::string& kind, const std::string& folder, int direction);
  // The eight pictures of the kind by direction code, loaded on the first request through the
  // game's image cache (the set's group); the cache owns them. Each picture's row and column
  // counts follow "anim_rows" and "anim_cols" of "root/bugs/" + kind + "/anims/" + set name.
  const std::vector<Nimb::Image*>& images(const std::string& kind, const std::string& folder);

 private:
  const std::vector<std::string>& paths_(const std::string& kind, const std::string& folder);

  std::string set_name_;
  std::string group_;
  // The loading screen fills the sets on its worker while the field may read them.
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<Nimb::Image*>> images_;
  std::map<std::string, std::vector<std::string>> paths_by_kind_;
  std::vector<std::unique_ptr<lumora::LumoraPropertyHolder>> sheet_settings_;
};

// The "stand" pictures of the kind are loaded for the farm's game.
bool is_bug_animation_cached(FarmPlace* farm, const std::string& bug_name);

// Makes ready to draw (make_ready_to_draw) every loaded turn of these kinds' moving, standing,
// eating, hit and turning ("reincorn") sets, and the mark over a pest under attack: what a day
// draws whenever a wave brings them. Kinds not loaded yet are left out.
void make_kinds_ready_to_draw(Game& game, const std::set<std::string>& kinds);

// Loads and makes ready to draw every turn of the thieves' moving, standing, eating and hit
// sets and of the set of each carrying its product ("stoled_" + product): a thief comes
// whenever its product grows, and its pictures would otherwise be read from their files then.
void make_thieves_ready_to_draw(Game& game, const std::vector<BugThiefTemplate>& thieves);

// Loads and makes ready to draw the aura pictures of these strength levels: a levelled pest
// would otherwise read its aura from its file inside a frame as it comes.
void make_auras_ready_to_draw(const std::set<int>& levels);

}  // namespace green_vale
}  // namespace zorel
