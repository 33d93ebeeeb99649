// The plant's saved record with its products, and the products lying on the ground: their
// record, their depth on the field and their gathering by a click.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/io/RefsIo.h"
#include "game/farm/FlyingProduct.h"
#include "game/farm/ProductStorage.h"
#include "game/pests/DropProductController.h"
#include "game/state/SavedClasses.h"
#include "tests/game/farm/PlantTestKit.h"

namespace plant_records_test {

using namespace zorel::green_vale;
using planttest::PlantWorld;
namespace math = zorel::math;

namespace {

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

// A plant read back keeps its countdowns, flags and products; its configured values come
// from the configuration again, and a waterings count above the configured one is lowered.
TEST(VegetationRecord, RoundTripKeepsTheStateOfTheDay) {
  PlantWorld w;
  register_saved_classes();
  w.services.flags.insert("first_vegetation_dead");
  auto plant = w.plant("tk", w.ridge_at(300, 200));
  plant->update(0.0f);
  plant->update(21.0f);
  ASSERT_TRUE(plant->needs_water());
  ASSERT_EQ(plant->products().products().size(), 2u);
  plant->hit(2.5f);

  Writer wr;
  zorel::io::write_ref(wr.out, std::shared_ptr<InventoryItem>(plant));
  Reader rd(wr.buffer.str());
  std::shared_ptr<InventoryItem> item;
  zorel::io::read_ref(rd.in, item);
  ASSERT_TRUE(rd.in.good());
  auto loaded = std::dynamic_pointer_cast<Vegetation>(item);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(std::string(loaded->name()), "tk");
  EXPECT_TRUE(loaded->needs_water());
  EXPECT_EQ(loaded->water_time_left(), plant->water_time_left());
  EXPECT_EQ(loaded->water_total(), 40.0f);
  EXPECT_EQ(loaded->life_left(), 7.5f);
  EXPECT_EQ(loaded->pours_left(), 3);
  EXPECT_EQ(loaded->products().products().size(), 2u);
  EXPECT_EQ(loaded->products().slots().size(), 2u);
  EXPECT_FALSE(loaded->products().has_free_node());
  EXPECT_EQ(loaded->products().node_states().size(), 2u);

  // The configuration now asks for one watering: the saved 3 is lowered to 1.
  w.tree.edit("root/vegetations/tk", "upgrade", "1");
  Reader again(wr.buffer.str());
  zorel::io::read_ref(again.in, item);
  EXPECT_EQ(std::dynamic_pointer_cast<Vegetation>(item)->pours_left(), 1);
}

// A product of picture height 32 at y 100.7 is ordered at 116 (100 + 16); a done controller
// leaves the product at its end and is let go.
TEST(FlyingProduct, FollowsItsControllerThenRests) {
  PlantWorld w;
  auto product = std::make_shared<Product>();
  product->set_name("p_tk_1");
  auto controller = std::make_shared<DropProductController>(math::Point2I(100, 50), math::Point2I(100, 150));
  FlyingProduct flying(7, controller, product, nullptr);
  EXPECT_FALSE(flying.has_landed());
  for (int i = 0; i < 200 && !controller->is_done(); ++i) controller->update(0.02f);
  ASSERT_TRUE(controller->is_done());
  EXPECT_EQ(flying.draw_order(), 150 + 16);
  EXPECT_TRUE(flying.has_landed());
  EXPECT_EQ(flying.x(), 100.0f);
  flying.y() = 100.7f;
  EXPECT_EQ(flying.draw_order(), 116);
}

// A product saved far off any field (or not a number) is a damaged record: the read fails.
TEST(FlyingProduct, ARecordOffAnyFieldFailsItsRead) {
  PlantWorld w;
  register_saved_classes();
  for (float y : {3.0e7f, -1.0e9f, std::numeric_limits<float>::quiet_NaN()}) {
    FlyingProduct saved(3, nullptr, nullptr, nullptr);
    saved.x() = 10.0f;
    saved.y() = y;
    Writer wr;
    saved.write(wr.out);
    Reader rd(wr.buffer.str());
    FlyingProduct loaded;
    loaded.read(rd.in);
    EXPECT_TRUE(rd.in.failed()) << y;
    EXPECT_EQ(loaded.y(), 0.0f) << y;
  }
  FlyingProduct saved(3, nullptr, nullptr, nullptr);
  saved.x() = 799.5f;
  saved.y() = 599.5f;
  Writer wr;
  saved.write(wr.out);
  Reader rd(wr.buffer.str());
  FlyingProduct loaded;
  loaded.read(rd.in);
  EXPECT_TRUE(rd.in.good());
  EXPECT_EQ(loaded.obstacle_id(), 3);
  EXPECT_EQ(loaded.y(), 599.5f);
}

// Two products lying on one spot are both gathered by one click; with the crate full they
// stay; the cursor shows the pick over them either way.
TEST(FlyingProduct, OneClickGathersEveryProductInReach) {
  PlantWorld w;
  ProductStorage& storage = w.farm->product_storage();
  storage.clear_levels();
  storage.add_level_definition("crate_1", {10, 320}, 40, 3, 0);
  storage.add_level();
  auto plant = w.plant("tk", w.ridge_at(300, 200));
  for (int i = 0; i < 2; ++i) {
    auto product = std::make_shared<Product>();
    product->set_name("p_tk_1");
    plant->drop_product(math::Point2I(300, 150), product);
  }
  ASSERT_EQ(w.farm->flying_products().size(), 2u);
  update_controllers(w.farm->controllers(), 5.0f);
  update_controllers(w.farm->controllers(), 5.0f);
  // Both lie in reach (radius 18) of the point between them.
  FlyingProduct& a = *w.farm->flying_products().front();
  FlyingProduct& b = *w.farm->flying_products().back();
  a.draw_order();  // follows its controller to rest
  b.draw_order();
  b.x() = a.x() + 10;
  b.y() = a.y();
  const math::Point2I at(static_cast<int>(a.x() + 5.5f), static_cast<int>(a.y() + 0.5f));
  EXPECT_EQ(w.farm->cursor_mode_at(at), 2);
  w.add_products("p_tk_2", 3);  // full
  w.farm->on_select_press(at);
  EXPECT_EQ(w.farm->flying_products().size(), 2u);
  EXPECT_EQ(w.farm->cursor_mode_at(at), 2);

  w.farm->inventory().reset_group("product");
  w.farm->on_select_press(at);
  EXPECT_TRUE(w.farm->flying_products().empty());
  EXPECT_EQ(w.products_held(), 2);
  EXPECT_EQ(w.events.count("harvest p_tk_1"), 2);
  EXPECT_EQ(w.game->get_experience(), 4);  // "exp" 2 each
  EXPECT_EQ(w.farm->cursor_mode_at(at), 0);
}

}  // namespace

}  // namespace plant_records_test
