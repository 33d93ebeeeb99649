/*
 * Tests patch files, which are registered for a document's path and merged into the tree when that
 * document is loaded. Each test registers its patches before calling load, then inspects the
 * merged result through attribute and node lookups. The registrations are shared by the whole
 * process, so the fixture clears them after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/lumora/xml/Document.h"
#include "core/support/CoreTestEnv.h"

using namespace zorel::lumora::xml;

namespace {

struct PatchFixture : ::testing::Test {
  coretest::TempFolder folder;
  // Built from folder, so it must stay declared after it: members are initialised in declaration
  // order.
  std::string document_path = folder / "doc.xml";
  void SetUp() override {
    coretest::write_file(document_path,
                         "<root a=\"1\" b=\"2\"><item id=\"x\" size=\"3\">text</item><other/></root>");
  }
  // Without this, a patch from one test would stay registered for the tests that follow.
  void TearDown() override { clear_patch_files(); }
  std::string patch(const std::string& name, const std::string& bytes) {
    std::string path = folder / name;
    coretest::write_file(path, bytes);
    return path;
  }
  std::wstring value(const Document& d, const char* path, const char* name) {
    std::wstring v;
    return d.attribute_value(path, name, v) ? v : L"<none>";
  }
};

}  // namespace

// Elements are matched by name: the patch's item carries no id, yet it changes size and text on
// the existing one and leaves its id alone.
TEST_F(PatchFixture, APatchOfTheSameRootOverwritesOnlyWhatItNames) {
  add_patch_file(document_path, patch("p1.xml", "<root b=\"20\" c=\"30\"><item size=\"4\">new</item><added v=\"1\"/></root>"));
  Document document;
  ASSERT_TRUE(document.load(document_path));
  ASSERT_EQ(document.roots.size(), 1u);
  EXPECT_EQ(value(document, "root", "a"), L"1");
  EXPECT_EQ(value(document, "root", "b"), L"20");
  EXPECT_EQ(value(document, "root", "c"), L"30");
  EXPECT_EQ(value(document, "root/item", "id"), L"x");
  EXPECT_EQ(value(document, "root/item", "size"), L"4");
  EXPECT_EQ(document.find_node("root/item")->text, L"new");
  const auto& children = document.roots.front()->children;
  ASSERT_EQ(children.size(), 3u);  // the matched item is not listed twice
  EXPECT_EQ(children.back()->name, "added");
}

TEST_F(PatchFixture, PatchesApplyInRegistrationOrder) {
  // Registered with '/' or '\' alike: the document's path is looked up with '\'.
  add_patch_file(document_path, patch("p1.xml", "<root a=\"first\" b=\"first\"/>"));
  std::string backslashed = document_path;
  for (char& c : backslashed) c = c == '/' ? '\\' : c;
  add_patch_file(backslashed, patch("p2.xml", "<root a=\"second\"/>"));
  // A patch that is missing or has an empty path is skipped, and the document still loads
  // successfully.
  add_patch_file(document_path, folder / "missing.xml");
  add_patch_file(document_path, "");
  Document document;
  ASSERT_TRUE(document.load(document_path));
  EXPECT_EQ(value(document, "root", "a"), L"second");
  EXPECT_EQ(value(document, "root", "b"), L"first");
}

// The root names differ, so nothing is merged: "fresh" takes the place of "root" and remains the
// only top element.
TEST_F(PatchFixture, APatchWithAnotherRootReplacesTheContent) {
  add_patch_file(document_path, patch("p.xml", "<fresh v=\"1\"><child/></fresh>"));
  Document document;
  ASSERT_TRUE(document.load(document_path));
  ASSERT_EQ(document.roots.size(), 1u);
  EXPECT_EQ(document.roots.front()->name, "fresh");
  EXPECT_TRUE(document.find_node("fresh/child"));
}

TEST_F(PatchFixture, NewElementsUnderNewParentsAreAllKept) {
  add_patch_file(document_path, patch("p.xml", "<root><group><item n=\"1\"/><item/></group></root>"));
  Document document;
  ASSERT_TRUE(document.load(document_path));
  NodePtr group = document.find_node("root/group");
  ASSERT_TRUE(group);
  // The group is not in the document while it merges, so both items are new and both join it.
  ASSERT_EQ(group->children.size(), 2u);
  EXPECT_EQ(value(document, "root/group/item", "n"), L"1");
  EXPECT_TRUE(group->children.back()->attributes.empty());
}

// The patch has a matching root name, so only the path it was registered for keeps it from
// applying.
TEST_F(PatchFixture, OtherDocumentsAreNotPatched) {
  add_patch_file(folder / "another.xml", patch("p.xml", "<root a=\"patched\"/>"));
  Document document;
  ASSERT_TRUE(document.load(document_path));
  EXPECT_EQ(value(document, "root", "a"), L"1");
}
