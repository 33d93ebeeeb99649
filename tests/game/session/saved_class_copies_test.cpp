// Every saved class's factory copies an object into raw storage: the copy writes the source's
// record, and a copy bound to the configuration follows it on its own, after the source is gone.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "core/io/Factory.h"
#include "core/io/OStream.h"
#include "game/farm/Product.h"
#include "game/farm/StorageItems.h"
#include "game/farm/Vegetation.h"
#include "game/state/GameHolder.h"
#include "game/state/SavedClasses.h"
#include "tests/game/farm/FarmTestKit.h"

namespace gv = zorel::green_vale;
using zorel::AbstractFactory;
using zorel::io::Object;

namespace {

// Each call writes through its own stream, so nothing carries over from an earlier write and two
// records can be compared byte for byte. The stream is never opened here, so the text holds just
// what the object writes.
std::string record_of(const Object& object) {
  std::stringbuf buffer;
  zorel::io::OStream out(&buffer);
  object.write(out);
  return buffer.str();
}

// The factory's copy of the source, in storage from the same factory.
Object* factory_copy(AbstractFactory& factory, const Object& source) {
  // The storage holds no object until the copy is built in it. The caller owns the result and must
  // give it back to the same factory's delete_obj.
  void* memory = factory.allocate();
  factory.uninitialized_copy(memory, static_cast<const Object*>(&source));
  return static_cast<Object*>(memory);
}

// Registration comes first because find knows only registered names. An unknown name throws, so no
// caller gets a null factory.
AbstractFactory& factory_of(gv::SavedClass which) {
  gv::register_saved_classes();
  AbstractFactory* factory = AbstractFactory::find(gv::saved_class_name(which));
  if (!factory) throw std::runtime_error(gv::saved_class_name(which));
  return *factory;
}

}  // namespace

TEST(SavedClassCopies, EveryFactoryCopiesAnObjectThatWritesTheSourcesRecord) {
  gv::register_saved_classes();
  for (const char* name : gv::saved_class_names()) {
    SCOPED_TRACE(name);
    AbstractFactory* factory = AbstractFactory::find(name);
    ASSERT_NE(factory, nullptr);
    Object* source = static_cast<Object*>(factory->create_obj());
    Object* copy = nullptr;
    ASSERT_NO_THROW(copy = factory_copy(*factory, *source));
    // Checked apart from the record, since an object of another class could happen to write equal
    // bytes.
    EXPECT_EQ(zorel::factory_name_of(*copy), name);
    EXPECT_EQ(record_of(*copy), record_of(*source));
    factory->delete_obj(source);
    factory->delete_obj(copy);
  }
}

// A storage's copy shares the source's game holder and has its numbers.
TEST(SavedClassCopies, AStorageCopySharesTheGameHolder) {
  AbstractFactory& factory = factory_of(gv::SavedClass::WaterStorageItem);
  auto holder = std::make_shared<gv::GameHolder>();
  gv::WaterStorageItem source(holder);
  // Counted once the source has taken its share, so the expected rise of one belongs to the copy
  // alone.
  const long before = holder.use_count();
  Object* copy = factory_copy(factory, source);
  EXPECT_EQ(holder.use_count(), before + 1);
  EXPECT_EQ(record_of(*copy), record_of(source));
  factory.delete_obj(copy);
  // The count falls back only if delete_obj runs the copy's destructor, not just frees its
  // storage.
  EXPECT_EQ(holder.use_count(), before);
}

// The values 7 and 3 come from the tree's p element, while the position and the gathered flag are
// set on the object, so the copy has to carry both kinds.
TEST(SavedClassCopies, AConfiguredProductsCopyFollowsTheConfigurationAfterTheSourceIsGone) {
  farmtest::CommonTree tree("<products><p price=\"7\" exp=\"3\" sort_index=\"2\"/></products>");
  AbstractFactory& factory = factory_of(gv::SavedClass::Product);
  auto source = std::make_unique<gv::Product>();
  source->set_name("p");
  source->set_position(zorel::math::Point2I(40, 50));
  source->set_gathered(true);
  Object* copied = factory_copy(factory, *source);
  auto* copy = dynamic_cast<gv::Product*>(copied);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(record_of(*copy), record_of(*source));
  EXPECT_EQ(copy->price(), 7);
  EXPECT_EQ(copy->exp(), 3);
  EXPECT_TRUE(copy->is_gathered());
  // The source goes before the edit: a copy that relied on the source's binding would keep 7 or
  // reach into a dead object.
  source.reset();
  tree.edit("root/products/p", "price", "9");
  EXPECT_EQ(copy->price(), 9);
  factory.delete_obj(copied);
}

// life_left is 30 because no time has passed since the kind was set, while the timer of 2.5 is
// state the configuration does not hold.
TEST(SavedClassCopies, APlantsCopyKeepsItsStateAndFollowsTheConfigurationAfterTheSourceIsGone) {
  farmtest::CommonTree tree(
      "<vegetations><v price_buy=\"12\" life=\"30\" upgrade=\"4\">"
      "<nodes nodes_count=\"2\"><node_1 offset=\"3; 4\"/><node_2 offset=\"5; 6\"/></nodes>"
      "</v></vegetations>");
  AbstractFactory& factory = factory_of(gv::SavedClass::Vegetation);
  auto source = std::make_shared<gv::Vegetation>();
  source->set_kind("v");
  source->set_product_timer(2.5f);
  Object* copied = factory_copy(factory, *source);
  auto* copy = dynamic_cast<gv::Vegetation*>(copied);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(record_of(*copy), record_of(*source));
  EXPECT_EQ(copy->buy_price(), 12);
  EXPECT_EQ(copy->life_left(), 30.0f);
  EXPECT_EQ(copy->product_timer(), 2.5f);
  EXPECT_EQ(copy->products().nodes().size(), 2u);
  source.reset();
  tree.edit("root/vegetations/v", "price_buy", "15");
  // The node_2 element stays in the tree, so the drop from two nodes to one shows that nodes_count
  // decides how many are used.
  tree.edit("root/vegetations/v/nodes", "nodes_count", "1");
  EXPECT_EQ(copy->buy_price(), 15);
  EXPECT_EQ(copy->products().nodes().size(), 1u);
  factory.delete_obj(copied);
}
