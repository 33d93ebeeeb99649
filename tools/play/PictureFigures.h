#pragma once
// Where the scripted player clicks a picture that takes clicks only on its opaque pixels (a
// quest giver): the opaque pixel nearest the picture's middle, found once per picture.
//
// A picture is known by its place in memory together with the file it was read from and its
// size: the pictures of a village go when the player moves on, and the next village's may be
// made at the very places the last one's stood. Known by place alone, a giver took the point
// of a freed talker's picture, outside its own figure, and was clicked for ever in vain.
#include <map>
#include <string>
#include <tuple>

#include "core/math/Point2.h"

namespace Nimb {
class Image;
}

namespace play {

class PictureFigures {
 public:
  // Relative to the picture's top left corner; its middle when no pixel is opaque.
  zorel::math::Point2I figure_of(Nimb::Image* picture);

 private:
  using Key = std::tuple<const Nimb::Image*, std::string, int, int>;
  std::map<Key, zorel::math::Point2I> known_;
};

}  // namespace play
