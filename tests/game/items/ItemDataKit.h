#pragma once
// The configuration the item classes read in a test: the items document, filled from XML
// text (or from the bundled file), and the common property tree; and a round trip of one
// item through an object stream as the saves make it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/io/Factory.h"
#include "core/lumora/xml/Document.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/GameResourceManager.h"
#include "game/items/InventoryItem.h"
#include "game/state/SavedClasses.h"
#include "tests/core/support/CoreTestEnv.h"
#include "tests/game/farm/FarmTestKit.h"
#include "tests/game/hud/HudTestKit.h"
#include "tests/game/items/ItemsTestKit.h"

namespace itemdata {

namespace gv = zorel::green_vale;

// The items document for the length of a test; afterwards the next use reads the files again.
struct ItemsDocument {
  coretest::TempFolder folder;
  // The text holds the document's top-level elements.
  explicit ItemsDocument(const std::string& content) {
    std::string path = folder / "items.xml";
    coretest::write_file(path, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n" + content + "\n");
    EXPECT_TRUE(gv::items_config().load(path));
  }
  struct Bundled {};
  explicit ItemsDocument(Bundled) {
    EXPECT_TRUE(gv::items_config().load(std::string(GV_SOURCE_DIR) + "/data/xml/locations/items.xml"));
  }
  ~ItemsDocument() { gv::forget_config_documents(); }
};

// A picture of one colour.
inline std::unique_ptr<Nimb::MemoryImage> picture(int width, int height, uint32_t argb) {
  auto image = std::make_unique<Nimb::MemoryImage>();
  image->Create(width, height);
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), argb);
  image->SetBits(pixels.data(), width, height);
  return image;
}

// The item written as a save writes it (its class name, then its body) and read back
// through its factory.
inline std::shared_ptr<gv::InventoryItem> round_trip(const gv::InventoryItem& item, std::string* bytes = nullptr) {
  gv::register_saved_classes();
  itemstest::Writer writer;
  writer.out.write_object(&item, zorel::factory_name_of(item));
  if (bytes) *bytes = writer.bytes();
  itemstest::Reader reader(writer.bytes());
  zorel::io::Object* object = reader.in.read_object();
  EXPECT_TRUE(reader.in.good());
  auto* read = dynamic_cast<gv::InventoryItem*>(object);
  EXPECT_TRUE(read || !object);
  return std::shared_ptr<gv::InventoryItem>(read);
}

}  // namespace itemdata
