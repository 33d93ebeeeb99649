// The drop controllers: the flights' timing and rounding, and what a loaded game shows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/io/RefsIo.h"
#include "game/items/DroppedItem.h"
#include "game/items/QuestItem.h"
#include "game/pests/DropBugItemController.h"
#include "game/pests/DropBugPrizeController.h"
#include "game/pests/DropProductController.h"
#include "game/state/SavedClasses.h"
#include "game/state/SavedContainers.h"
#include "tests/core/support/StreamBytes.h"

namespace drop_controllers_test {

using namespace zorel::green_vale;
using streamtest::Bytes;
using zorel::math::Point2I;

namespace {

// Gives the controller's bare record, without the stream's header, so it can be compared byte by
// byte from its version on.
template <typename T>
std::string record_of(const T& controller) {
  std::stringbuf buffer;
  zorel::io::OStream out(&buffer);
  controller.write(out);
  return buffer.str();
}

template <typename T>
void read_into(T& controller, const std::string& bytes) {
  std::stringbuf buffer(bytes);
  zorel::io::IStream in(&buffer);
  controller.read(in);
  EXPECT_TRUE(in.good());
}

struct Writer {
  std::stringbuf buffer;
  zorel::io::OStream out{&buffer};
  Writer() { out.open_stream(); }
};

struct Reader {
  std::stringbuf buffer;
  zorel::io::IStream in{&buffer};
  explicit Reader(const std::string& bytes) : buffer(bytes) { in.open_stream(); }
};

// Frames of dt until the controller is done.
template <typename T>
int frames_to_land(T& controller, float dt) {
  // The limit of 1000 frames makes a flight that never lands return a wrong number instead of
  // hanging the test. A controller that is already done gives 0 and is not updated.
  int frames = 0;
  while (!controller.is_done() && frames < 1000) {
    controller.update(dt);
    ++frames;
  }
  return frames;
}

}  // namespace

TEST(DropControllers, APrizeDroppedWhereItRestsIsDoneAfterOneUpdate) {
  // The null item is allowed: the controller flies the same without anything to carry, and the
  // timing tests rely on that.
  DropBugPrizeController altar(Point2I(300, 200), Point2I(300, 200), nullptr);
  EXPECT_EQ(altar.position(), Point2I(300, 200));
  // A flight of no length is still not done when it is made. Only an update finishes it.
  EXPECT_FALSE(altar.is_done());
  altar.update(0.032f);
  EXPECT_TRUE(altar.is_done());
  EXPECT_EQ(altar.position(), Point2I(300, 200));
}

// The distance on a segment is the time spent on it times the current speed: a quest item
// (500 + 100 t px/s) covers 250 px when (500 + 100 t) t > 250, after 0.46 s; a prize at a
// steady 500 px/s after 0.5 s.
TEST(DropControllers, AnItemAcceleratesAndAPrizeKeepsItsSpeed) {
  DropBugItemController item(Point2I(0, 0), Point2I(250, 0), nullptr);
  // After 45 frames the way is 545 x 0.45 = 245.25 px, after 46 it is 546 x 0.46 = 251.16 px. The
  // excess is cut off, so the item rests on 250 exactly.
  EXPECT_EQ(frames_to_land(item, 0.01f), 46);
  EXPECT_EQ(item.position(), Point2I(250, 0));

  DropBugPrizeController prize(Point2I(0, 0), Point2I(0, 250), nullptr);
  EXPECT_EQ(frames_to_land(prize, 0.03f), 17);  // 240 px after 16 frames, 255 after 17
  EXPECT_EQ(prize.position().x(), 0);
}

TEST(DropControllers, RoundingTruncatesTowardZero) {
  // -1 + 0.5 is -0.5, which truncates to 0 (not -1).
  DropBugItemController item(Point2I(-1, -1), Point2I(-1, -1), nullptr);
  // Start and target are the same, so the result comes from the rounding alone.
  item.update(0.01f);
  EXPECT_EQ(item.position(), Point2I(0, 0));
}

TEST(DropControllers, AFallingProductEndsExactlyOnItsTarget) {
  // The way is 30 px across and 40 px down, so it is 50 px long, and 0.05 s covers half of it at
  // 500 px/s.
  DropProductController product(Point2I(10, 20), Point2I(40, 60));
  EXPECT_EQ(product.position().x(), 10.0f);
  product.update(0.05f);  // 25 px of 50: half way
  // The halfway point is compared with a tolerance, the end below without one: landing puts the
  // product on the target itself.
  EXPECT_NEAR(product.position().x(), 25.0f, 0.2f);
  EXPECT_NEAR(product.position().y(), 40.0f, 0.3f);
  EXPECT_GT(frames_to_land(product, 0.05f), 0);
  EXPECT_EQ(product.position().x(), 40.0f);
  EXPECT_EQ(product.position().y(), 60.0f);
}

TEST(DropControllers, RecordsHoldVersionBaseAndPoints) {
  DropProductController product(Point2I(1, 2), Point2I(3, 4));
  // After the two versions and the done flag only the target (3, 4) is written. The starting point
  // is not kept, so a loaded product has no flight to resume.
  EXPECT_EQ(record_of(product), Bytes().word(0).word(0).byte(0).word(3).word(4).data);
  DropBugPrizeController prize(Point2I(5, 6), Point2I(7, 8), nullptr);
  prize.finish();
  // The prize writes both of its points. 25 bytes are the versions (8), the flag (1) and the four
  // coordinates (16); what follows them is not compared here.
  EXPECT_EQ(record_of(prize).substr(0, 25), Bytes().word(0).word(0).byte(1).word(5).word(6).word(7).word(8).data);
}

TEST(DropControllers, ADropInFlightLoadsAtRestAndDone) {
  DropProductController product(Point2I(0, 0), Point2I(100, 80));
  // 25 px of about 128, so the product is still in the air and its saved flag says not done. Being
  // done after loading therefore comes from the reading, not from the flag.
  product.update(0.05f);
  DropProductController loaded_product;
  read_into(loaded_product, record_of(product));
  EXPECT_TRUE(loaded_product.is_done());
  EXPECT_EQ(loaded_product.position().x(), 100.0f);
  EXPECT_EQ(loaded_product.position().y(), 80.0f);

}

// A flight copied in the air (as a copied controller list makes one) goes on from where the
// source was, on its own path, after the source is gone; the carried item is shared.
TEST(DropControllers, AFlightCopiedInTheAirFliesOnAlone) {
  auto quest = std::make_shared<QuestItem>();
  // Held by unique_ptr so that the original can be destroyed while its copy is still flying. A
  // copy that pointed into the original's path would fail then.
  auto item = std::make_unique<DropBugItemController>(Point2I(0, 0), Point2I(250, 0), quest);
  item->update(0.1f);
  DropBugItemController item_copy(*item);
  EXPECT_EQ(item_copy.position(), item->position());
  EXPECT_EQ(item_copy.item(), quest);
  // The original lands first, while the copy stands still. Equal frame counts then show that the
  // copy kept its own place and was not moved along.
  const int item_frames = frames_to_land(*item, 0.01f);
  item.reset();
  EXPECT_EQ(frames_to_land(item_copy, 0.01f), item_frames);
  // Guards against a comparison of nothing: two flights that had already landed would also have
  // equal counts.
  EXPECT_GT(item_frames, 1);
  // Both flights carry the same quest item, and each update places it. The copy landed last, so
  // this is the copy's target.
  EXPECT_EQ(quest->position(), Point2I(250, 0));

  auto prize = std::make_unique<DropBugPrizeController>(Point2I(0, 0), Point2I(0, 250), nullptr);
  prize->update(0.03f);
  DropBugPrizeController prize_copy(*prize);
  const int prize_frames = frames_to_land(*prize, 0.03f);
  prize.reset();
  EXPECT_EQ(frames_to_land(prize_copy, 0.03f), prize_frames);
  EXPECT_EQ(prize_frames, 16);  // 17 from the start

  auto product = std::make_unique<DropProductController>(Point2I(10, 20), Point2I(40, 60));
  // Half of the 50 px way, so the copy is made with both a part flown and a part left.
  product->update(0.05f);
  DropProductController product_copy(*product);
  EXPECT_EQ(product_copy.position().x(), product->position().x());
  const int product_frames = frames_to_land(*product, 0.05f);
  product.reset();
  EXPECT_EQ(frames_to_land(product_copy, 0.05f), product_frames);
  EXPECT_EQ(product_copy.position().x(), 40.0f);
  EXPECT_EQ(product_copy.position().y(), 60.0f);
}

TEST(DropControllers, TheItemsMoveWithTheFlight) {
  auto quest = std::make_shared<QuestItem>();
  DropBugItemController item(Point2I(10, 10), Point2I(110, 10), quest);
  // The item is put on the starting point when the controller is made, before any update, so it is
  // never seen at its old place.
  EXPECT_EQ(quest->position(), Point2I(10, 10));
  item.update(0.1f);  // 0.1 s at 500 + 100 x 0.1 px/s: 51 px
  EXPECT_EQ(quest->position(), item.position());
  EXPECT_EQ(quest->position(), Point2I(61, 10));

  auto prize = std::make_shared<DroppedItem>();
  DropBugPrizeController thrown(Point2I(0, 0), Point2I(0, 100), prize);
  EXPECT_EQ(prize->position(), Point2I(0, 0));
  frames_to_land(thrown, 0.02f);
  EXPECT_EQ(prize->position(), thrown.position());
}

// The farm keeps the item too: after loading, the controller and the farm hold one object,
// already at its target.
TEST(DropControllers, ASavedFlightLoadsWithItsItemSharedAndAtRest) {
  // Must come before the read, which creates the controllers and their items from the class names
  // in the stream.
  register_saved_classes();
  auto quest = std::make_shared<QuestItem>();
  auto prize = std::make_shared<DroppedItem>();
  ControllerList list{std::make_shared<DropBugItemController>(Point2I(0, 0), Point2I(200, 50), quest),
                      std::make_shared<DropBugPrizeController>(Point2I(5, 5), Point2I(90, 30), prize)};
  // One short step leaves both in the air: the ways are about 206 and 89 px, and 0.05 s covers
  // about 25.
  update_controllers(list, 0.05f);
  Writer w;
  zorel::io::write_ref_list(w.out, list);
  // Written after the list to the same stream, as a second holder of each item. The reads below
  // follow the same order.
  zorel::io::write_ref(w.out, quest);
  zorel::io::write_ref(w.out, prize);

  Reader r(w.buffer.str());
  ControllerList loaded;
  std::shared_ptr<QuestItem> farm_quest;
  std::shared_ptr<DroppedItem> farm_prize;
  zorel::io::read_ref_list(r.in, loaded);
  zorel::io::read_ref(r.in, farm_quest);
  zorel::io::read_ref(r.in, farm_prize);
  ASSERT_TRUE(r.in.good());
  ASSERT_EQ(loaded.size(), 2u);
  // A cast to a reference throws if the loaded object is of another type, so no null check is
  // needed.
  auto& item = dynamic_cast<DropBugItemController&>(*loaded.front());
  auto& thrown = dynamic_cast<DropBugPrizeController&>(*loaded.back());
  EXPECT_TRUE(item.is_done());
  EXPECT_TRUE(thrown.is_done());
  EXPECT_EQ(item.item(), farm_quest);
  EXPECT_EQ(thrown.item(), farm_prize);
  EXPECT_EQ(farm_quest->position(), Point2I(200, 50));
  EXPECT_EQ(farm_prize->position(), Point2I(90, 30));
  // Loaded flights are done already, so the first update erases them both and the list is empty.
  update_controllers(loaded, 0.05f);
  EXPECT_TRUE(loaded.empty());
}

}  // namespace drop_controllers_test
