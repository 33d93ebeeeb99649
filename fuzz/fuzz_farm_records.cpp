// Arbitrary bytes read as the records of a farm's field: an obstacle, a ridge (with a plant
// reference), the marks obstacle's index and the bouquet points. Nothing may crash, hang or
// leak, and whatever loads must stand up to use (drawing order, places, writing again).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "fuzz/FuzzRecordInput.h"
#include "fuzz/FuzzQuiet.h"
#include "game/farm/AutoBouquetLevel.h"
#include "game/farm/MarksObstacleObject.h"
#include "game/farm/Obstacle.h"
#include "game/farm/Ridge.h"

using namespace zorel;
using namespace zorel::green_vale;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietMakerOnce();
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  Obstacle obstacle;
  Ridge ridge;
  MarksObstacleObject marks(nullptr, "marks_obstacle");
  AutoBouquetLevel level(nullptr, "");
  fuzzing::ReadRecord(data, size, mode & 1, true, [&](io::IStream& in) {
    switch ((mode >> 1) % 3) {
      case 0:
        Obstacle::read(in, obstacle);
        marks.read(in);
        break;
      case 1:
        Ridge::read(in, ridge);
        level.read(in);
        break;
      default:
        marks.read(in);
        Obstacle::read(in, obstacle);
        Ridge::read(in, ridge);
        break;
    }
  });
  obstacle.draw_order();
  obstacle.same_place(Obstacle());
  marks.show_entry(marks.current());
  marks.draw_order();
  marks.current_position();
  level.level();
  level.progress();
  level.points_to_next_level();
  ridge.top_left();
  fuzzing::WriteAgain([&](io::OStream& out) {
    Obstacle::write(out, obstacle);
    Ridge::write(out, ridge);
    marks.write(out);
    level.write(out);
  });
  return 0;
}
