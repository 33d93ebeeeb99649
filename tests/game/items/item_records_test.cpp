// The saved forms of the item classes: each is written under its class name, read back by
// that name and written again byte for byte; the layouts and the older versions.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/items/DroppedItem.h"
#include "game/farm/Product.h"
#include "game/items/QuestItem.h"
#include "game/farm/StorageItems.h"
#include "game/items/UpgradeFarmItem.h"
#include "game/farm/Water.h"
#include "game/items/Weapon.h"
#include "game/farm/WellItem.h"
#include "game/state/GameHolder.h"
#include "tests/core/support/StreamBytes.h"
#include "tests/game/items/ItemDataKit.h"

using namespace zorel::green_vale;
using streamtest::Bytes;

namespace {

// Checks the saved bytes of the item classes in both directions. Items are made from the
// configuration below, written to a stream, read back through their class names and compared by
// getters and by a second write. Other tests set the bytes of one item against a record built by
// hand with Bytes, or read hand-built records of older versions. Items that load by name take
// their values from this text or from the fixture's tree, so both must be in place before an item
// is made.
const char* const items_xml =
    "<weapons><rake_r attack=\"1.5\" cursor=\"attack_rake\" price=\"7\" /></weapons>"
    "<items><wells><well_r price=\"150\" delay=\"3\" fill_time=\"20\" water_capacity=\"4\" pail=\"pail_r\""
    " pail_height=\"30\" /></wells>"
    "<upgrade_farm_items><fence_r price=\"12\" /></upgrade_farm_items></items>";

// class_name is the exact text stored in the save, including the leading word class; changing it
// would leave existing records without a matching class. make builds a new item on each call.
struct Case {
  const char* class_name;
  std::function<std::shared_ptr<InventoryItem>()> make;
};

std::vector<Case> cases(const std::shared_ptr<GameHolder>& holder) {
  return {
      {"class zorel::green_vale::Product",
       [] {
         auto p = std::make_shared<Product>();
         p->set_name("p_pear_1");
         p->set_gathered(true);
         p->set_position(zorel::math::Point2I(120, -7));
         p->set_bouquet_position(zorel::math::Point2I(3, 4));
         // The one item in this table with the removed flag set, so it is the case that shows the
         // flag surviving a round trip.
         p->mark_removed();
         return p;
       }},
      {"class zorel::green_vale::Weapon",
       [] {
         auto w = std::make_shared<Weapon>();
         w->load("rake_r");
         return w;
       }},
      {"class zorel::green_vale::Water", [] { return std::make_shared<Water>(); }},
      {"class zorel::green_vale::WellItem",
       [] {
         auto w = std::make_shared<WellItem>();
         w->load("well_r");
         return w;
       }},
      {"class zorel::green_vale::UpgradeFarmItem",
       [] {
         auto u = std::make_shared<UpgradeFarmItem>();
         u->load("fence_r");
         return u;
       }},
      {"class zorel::green_vale::WaterStorageItem", [holder] { return std::make_shared<WaterStorageItem>(holder); }},
      {"class zorel::green_vale::ProductStorageItem",
       [holder] { return std::make_shared<ProductStorageItem>(holder); }},
      {"class zorel::green_vale::QuestItem",
       [] {
         auto q = std::make_shared<QuestItem>();
         q->set_name("old_key");
         q->set_position(zorel::math::Point2I(40, 50));
         return q;
       }},
      {"class zorel::green_vale::DroppedItem",
       [] {
         auto d = std::make_shared<DroppedItem>();
         d->load("gold_r");
         d->move_to(zorel::math::Point2I(300, 200));
         return d;
       }},
  };
}

// The stream header, then the item's own record.
std::string body_of(const InventoryItem& item) {
  // Calls write() directly instead of write_object(), so the bytes contain no class name and
  // compare the item's own fields.
  itemstest::Writer writer;
  item.write(writer.out);
  return writer.bytes();
}

struct ItemRecords : ::testing::Test {
  farmtest::CommonTree tree{"<dropped_items><gold_r image=\"coin_r\" value=\"5\" /></dropped_items>"};
  itemdata::ItemsDocument document{items_xml};
  hudtest::Pictures pictures;
  // gold_r names the image coin_r in the tree above, and the picture is registered under its full
  // path before a test loads the prize.
  void SetUp() override { pictures.add("data/prize_items/coin_r", itemdata::picture(4, 4, 0xFF102030u)); }
  std::shared_ptr<GameHolder> holder = std::make_shared<GameHolder>();
};

TEST_F(ItemRecords, EveryClassIsSavedUnderItsNameAndReadsBackEqual) {
  for (const Case& c : cases(holder)) {
    SCOPED_TRACE(c.class_name);
    std::shared_ptr<InventoryItem> item = c.make();
    EXPECT_EQ(zorel::factory_name_of(*item), c.class_name);
    std::string bytes;
    std::shared_ptr<InventoryItem> read = itemdata::round_trip(*item, &bytes);
    ASSERT_TRUE(read);
    EXPECT_NE(bytes.find(c.class_name), std::string::npos);
    EXPECT_EQ(zorel::factory_name_of(*read), c.class_name);
    EXPECT_STREQ(read->name(), item->name());
    EXPECT_STREQ(read->kind(), item->kind());
    EXPECT_EQ(read->is_removed(), item->is_removed());
    EXPECT_EQ(read->buy_price(), item->buy_price());
    // Storage items are left out of the byte comparison; the next test checks the holder they read
    // back.
    if (!dynamic_cast<StorageItem*>(item.get())) {
      EXPECT_EQ(body_of(*read), body_of(*item));
    }
  }
}

TEST_F(ItemRecords, StorageItemsReadBackOneHolderForAll) {
  register_saved_classes();
  itemstest::Writer writer;
  auto water = std::make_shared<WaterStorageItem>(holder);
  auto product = std::make_shared<ProductStorageItem>(holder);
  writer.out.write_object(water.get(), zorel::factory_name_of(*water));
  writer.out.write_object(product.get(), zorel::factory_name_of(*product));
  itemstest::Reader reader(writer.bytes());
  // read_object() returns a raw pointer that the caller has to delete, hence the unique_ptr.
  std::unique_ptr<zorel::io::Object> a(reader.in.read_object());
  std::unique_ptr<zorel::io::Object> b(reader.in.read_object());
  ASSERT_TRUE(reader.in.good());
  auto* water_read = dynamic_cast<WaterStorageItem*>(a.get());
  auto* product_read = dynamic_cast<ProductStorageItem*>(b.get());
  ASSERT_TRUE(water_read && product_read);
  // Checked before the comparison because two null holders would also be equal.
  ASSERT_TRUE(water_read->game_holder());
  EXPECT_EQ(water_read->game_holder(), product_read->game_holder());
}

TEST_F(ItemRecords, LayoutsAreTheSavedOnes) {
  // Water: the item base alone (int32 0, the removed byte).
  Water water;
  EXPECT_EQ(body_of(water), Bytes().header().word(0).byte(0).data);
  // Weapon, version 1: base, name, attack as a float, price, cursor.
  Weapon weapon;
  weapon.load("rake_r");
  // After the header come version 1, the base (word 0 and the removed byte) and the weapon's
  // fields. The attack 1.5 is stored as its IEEE single-precision bits, 0x3FC00000.
  EXPECT_EQ(body_of(weapon),
            Bytes().header().word(1).word(0).byte(0).str("rake_r").word(0x3FC00000u).word(7).str("attack_rake").data);
  // Well: base, name, pail, then pail height, price, delay, fill time, capacity.
  WellItem well;
  well.load("well_r");
  // The numbers follow the saved order, not that of the XML attributes: height 30, price 150,
  // delay 3, fill time 20, capacity 4.
  EXPECT_EQ(body_of(well), Bytes().header().word(0).word(0).byte(0).str("well_r").str("pail_r").word(30).word(150).word(3).word(20)
                               .word(4).data);
  // Upgrade: base, name, price.
  UpgradeFarmItem upgrade;
  upgrade.load("fence_r");
  EXPECT_EQ(body_of(upgrade), Bytes().header().word(0).word(0).byte(0).str("fence_r").word(12).data);
  // Quest item: base, name, position.
  QuestItem quest;
  quest.set_name("old_key");
  quest.set_position(zorel::math::Point2I(40, -2));
  // Coordinates are signed, so -2 is stored as 0xFFFFFFFE.
  EXPECT_EQ(body_of(quest), Bytes().header().word(0).word(0).byte(0).str("old_key").word(40).word(0xFFFFFFFEu).data);
  // Prize: base, name, position, on top, value.
  DroppedItem prize;
  prize.load("gold_r");
  prize.move_to(zorel::math::Point2I(3, 4));
  prize.set_on_top(true);
  EXPECT_EQ(body_of(prize), Bytes().header().word(0).word(0).byte(0).str("gold_r").word(3).word(4).byte(1).word(5).data);
  // Product, version 2: base, name, gathered, placed, position, bouquet position, order.
  Product product;
  product.set_name("p_pear_1");
  product.set_position(zorel::math::Point2I(9, 8));
  // Gathered is 0 and placed is 1, although the test sets just the name and the position. The last
  // three words are the bouquet position 0, 0 and the order 0.
  EXPECT_EQ(body_of(product), Bytes().header().word(2).word(0).byte(0).str("p_pear_1").byte(0).byte(1).word(9).word(8).word(0)
                                  .word(0).word(0).data);
}

TEST_F(ItemRecords, AWeaponOfVersionZeroKeepsTheCursorItHad) {
  Weapon weapon;
  // A version 0 record ends after the price and has no cursor, so the weapon keeps the one it was
  // constructed with. 0x40000000 is 2.0 as a float, and the byte 1 sets the removed flag.
  itemstest::Reader reader(Bytes().header().word(0).word(0).byte(1).str("old_hoe").word(0x40000000u).word(3).data);
  weapon.read(reader.in);
  EXPECT_TRUE(reader.in.good());
  EXPECT_EQ(weapon.cursor(), "attack");
  EXPECT_FLOAT_EQ(weapon.attack(), 2.0f);
  EXPECT_EQ(weapon.buy_price(), 3);
  EXPECT_TRUE(weapon.is_removed());
}

TEST_F(ItemRecords, AnOldProductTakesItsOrderFromConfigurationAndNoBouquetPlace) {
  farmtest::CommonTree config{"<products><p_plum_1 sort_index=\"6\" price=\"4\" /></products>"};
  // Each version adds to the end of the one before: version 0 stops after the position 5, 6,
  // version 1 adds the bouquet position 7, 8 and version 2 adds the order 99. Reading must not ask
  // for fields its version lacks, or the stream would fail.
  for (uint32_t version : {0u, 1u, 2u}) {
    SCOPED_TRACE(version);
    Bytes record;
    record.header().word(version).word(0).byte(0).str("p_plum_1").byte(1).byte(1).word(5).word(6);
    if (version >= 1) record.word(7).word(8);
    if (version >= 2) record.word(99);
    itemstest::Reader reader(record.data);
    Product product;
    product.read(reader.in);
    EXPECT_TRUE(reader.in.good());
    EXPECT_TRUE(product.is_gathered());
    EXPECT_EQ(product.position(), zorel::math::Point2I(5, 6));
    EXPECT_EQ(product.bouquet_position(), version >= 1 ? zorel::math::Point2I(7, 8) : zorel::math::Point2I(0, 0));
    // The configured 6 wins in all three versions, even over the 99 saved in version 2.
    EXPECT_EQ(product.sort_index(), 6);
    EXPECT_EQ(product.price(), 4);
  }
}

TEST_F(ItemRecords, APrizeReadBackIsNoLongerOnTopAndTakesTheConfiguredValue) {
  DroppedItem prize;
  prize.load("gold_r");
  prize.set_on_top(true);
  std::shared_ptr<InventoryItem> read = itemdata::round_trip(prize);
  auto* back = dynamic_cast<DroppedItem*>(read.get());
  ASSERT_TRUE(back);
  // The on-top byte is written as 1 but does not come back: a prize that was read starts as not on
  // top.
  EXPECT_FALSE(back->is_on_top());
  EXPECT_EQ(back->value(), 5);
  // A saved value stays where the configuration sets none.
  itemstest::Reader reader(Bytes().header().word(0).word(0).byte(0).str("plain_r").word(1).word(2).byte(1).word(33).data);
  DroppedItem plain;
  plain.read(reader.in);
  EXPECT_EQ(plain.value(), 33);
  EXPECT_FALSE(plain.is_on_top());
}

}  // namespace
