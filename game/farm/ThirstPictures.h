#pragma once
// The red picture a thirsty plant shows over its own, tinted by how dry it is: the stage
// picture's alpha over pure red. Plants of one stage share theirs.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/gfx/MemoryImage.h"

namespace zorel {
namespace green_vale {

// Makes the red picture of a stage picture.
std::shared_ptr<Nimb::MemoryImage> make_thirst_picture(Nimb::Image* picture);

// The red pictures of the stages a day shows, one per stage.
class ThirstPictures {
 public:
  // The stage's red picture, made from the stage picture at first need.
  std::shared_ptr<Nimb::MemoryImage> of(const std::string& stage, Nimb::Image* picture);
  // Lets go of the pictures of the stages not among these (a plant drawing one keeps it).
  void keep_only(const std::set<std::string>& stages);

 private:
  std::map<std::string, std::shared_ptr<Nimb::MemoryImage>> pictures_;
};

}  // namespace green_vale
}  // namespace zorel
