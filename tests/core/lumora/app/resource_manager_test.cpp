/*
 * Exercises loading groups from a manifest, loading ahead with work to follow, and the lookups of
 * files on disk. The fixture moves into a temporary folder, so the relative paths in the manifests
 * and lookups meet just the files a test has made. Images come from a fake host that invents them
 * and notes each path asked for, which lets a test check what was requested without any real image
 * data. A group is loaded only after its manifest has been parsed, either step by step after
 * start_loading or as a whole.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/lumora/app/ResourceManager.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/support/CoreTestEnv.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SharedImage.h"
#include "engine/res/ResourceHost.h"
#include "tests/engine/res/ResTestSupport.h"

namespace fs = std::filesystem;
using zorel::lumora::file_can_be_opened;
using zorel::lumora::file_exists_any_extension;

namespace {

// Hands out an empty image for every path except those naming "missing", and records the
// paths asked for.
class RecordingHost : public Nimb::ResourceHost {
 public:
  // Deletes the images made with new in GetSharedImage; the map then frees the entries that
  // pointed to them.
  ~RecordingHost() override {
    for (auto& entry : shared) delete entry.second->mImage;
  }
  void Popup(const std::string&) override {}
  // The path is noted before the outcome is decided, so failed requests are in the list too. The
  // first request for a path makes its image and sets isNew; later ones get the same entry with
  // isNew false.
  Nimb::SharedImageRef GetSharedImage(const std::string& path, const std::string&, bool* isNew) override {
    asked.push_back(path);
    *isNew = false;
    if (path.find("missing") != std::string::npos) return Nimb::SharedImageRef();
    auto& slot = shared[path];
    if (!slot) {
      slot = std::make_unique<Nimb::SharedImage>();
      slot->mImage = new Nimb::MemoryImage();
      *isNew = true;
    }
    return Nimb::SharedImageRef(slot.get());
  }
  // Makes a new image on every call and keeps no hold on it, unlike the shared ones.
  Nimb::MemoryImage* GetImage(const std::string& path, bool) override {
    asked.push_back(path);
    return path.find("missing") != std::string::npos ? nullptr : new Nimb::MemoryImage();
  }
  Nimb::MemoryImage* CopyImage(Nimb::Image*) override { return nullptr; }
  bool Is3DAccelerated() override { return false; }
  Nimb::SoundManager* GetSoundManager() override { return nullptr; }

  std::map<std::string, std::unique_ptr<Nimb::SharedImage>> shared;
  std::vector<std::string> asked;
};

// Runs in a fresh working folder holding the manifest and the data files.
class ResourceLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    fs::current_path(folder_.path);
    zorel::lumora::set_skin_language("en");
  }
  void TearDown() override {
    zorel::lumora::set_skin_language("");
    // The fixture's members are destroyed after TearDown, so the process has left the temporary
    // folder before folder_ ends.
    fs::current_path(previous_);
  }

  // The content is no real image, which is enough because the fake host never opens the file. The
  // path needs a folder part, as its parent is created first.
  void file(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    coretest::write_file(path, "x");
  }
  bool manifest(const std::string& groups) {
    coretest::write_file("resources.xml", "<?xml version=\"1.0\"?>\n<ResourceManifest>\n" + groups + "\n</ResourceManifest>\n");
    return manager.ParseResourcesFile("resources.xml");
  }

  coretest::TempFolder folder_;
  fs::path previous_;
  // The manager is given a pointer to this host. Members are destroyed in reverse order, so
  // declaring the host first keeps it standing until the manager is gone.
  RecordingHost host;
  zorel::lumora::ResourceManager manager{&host};
};

TEST_F(ResourceLoading, LoadsOneByOneCountingAndPrefersTheLanguageFolder) {
  // The manifest names this file as "data/images/Logo", with a capital and no extension, so it is
  // found only by its lowercase name and with any extension. The other image has no file in the
  // language folder.
  file("data/en/images/logo.tga");
  file("data/images/other.png");
  ASSERT_TRUE(manifest(
      "<Resources id=\"Common\"><Image id=\"LOGO\" path=\"data/images/Logo\"/>"
      "<Image id=\"OTHER\" path=\"data/images/other.png\"/></Resources>"));
  EXPECT_EQ(manager.start_loading("Common"), 2);
  EXPECT_EQ(manager.total_count(), 2);
  EXPECT_EQ(manager.loaded_count(), 0);
  EXPECT_TRUE(manager.load_next());
  EXPECT_EQ(manager.loaded_count(), 1);
  EXPECT_TRUE(manager.load_next());
  EXPECT_EQ(manager.loaded_count(), 2);
  // The call after the last image returns false. That means the group is finished, not that it
  // failed, as the next check shows.
  EXPECT_FALSE(manager.load_next());
  EXPECT_TRUE(manager.HasLoadedGroup("Common"));
  // Any file of the name in the language folder wins; otherwise the manifest's path stays.
  EXPECT_EQ(host.asked, (std::vector<std::string>{"data/en/images/logo", "data/images/other.png"}));

  // The replaced path stays the record's path: a reload asks for it directly.
  manager.DeleteResources("Common");
  host.asked.clear();
  // With the file gone, a new search of the language folder would find nothing, so asking for the
  // same path again shows that no search is made.
  fs::remove("data/en/images/logo.tga");
  manager.start_loading("Common");
  while (manager.load_next()) {
  }
  EXPECT_EQ(host.asked.front(), "data/en/images/logo");
}

TEST_F(ResourceLoading, EmptyGroupIsLoadedAtTheFirstCall) {
  ASSERT_TRUE(manifest("<Resources id=\"Empty\"></Resources>"));
  EXPECT_EQ(manager.start_loading("Empty"), 0);
  // With nothing to load, the first call already returns false, and it must still mark the group
  // as loaded.
  EXPECT_FALSE(manager.load_next());
  EXPECT_TRUE(manager.HasLoadedGroup("Empty"));
  EXPECT_EQ(manager.loaded_count(), 0);
}

TEST_F(ResourceLoading, EngineErrorRaisesAndKeepsTheCounts) {
  ASSERT_TRUE(manifest(
      "<Resources id=\"Common\"><Image id=\"A\" path=\"data/a.png\"/><Image id=\"B\" path=\"data/missing.png\"/>"
      "</Resources>"));
  manager.start_loading("Common");
  EXPECT_TRUE(manager.load_next());
  try {
    manager.load_next();
    FAIL() << "no error raised";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "Can't load resourcesFailed to load image: data/missing.png");
  }
  // The failed image is not counted and the total stays, so the counts read 1 of 2.
  EXPECT_EQ(manager.loaded_count(), 1);
  EXPECT_EQ(manager.total_count(), 2);
  EXPECT_FALSE(manager.HasLoadedGroup("Common"));
  // A new start clears the error.
  manager.start_loading("Common");
  EXPECT_FALSE(manager.HadError());
}

// Work given to a group loaded ahead runs on its thread once the group is loaded, so whoever
// loads the group afterwards finds it done; after a failed group it does not run, and the
// group's loader meets the failure.
TEST_F(ResourceLoading, WorkAfterAGroupLoadedAheadIsDoneWhenTheGroupIsLoaded) {
  file("data/a.png");
  ASSERT_TRUE(manifest(
      "<Resources id=\"Game\"><Image id=\"A\" path=\"data/a.png\"/></Resources>"
      "<Resources id=\"Bad\"><Image id=\"B\" path=\"data/missing.png\"/></Resources>"));
  // The counter is atomic because the work raises it on another thread. The plain flag is enough
  // for the other result, as it is read only after LoadResources has returned, when the work is
  // done.
  std::atomic<int> runs{0};
  bool group_was_loaded = false;
  manager.load_ahead("Game", [&] {
    group_was_loaded = manager.HasLoadedGroup("Game");
    ++runs;
  });
  EXPECT_TRUE(manager.LoadResources("Game"));
  EXPECT_EQ(runs.load(), 1);
  EXPECT_TRUE(group_was_loaded);
  manager.load_ahead("Game", [&] { ++runs; });  // loaded already: nothing runs
  // Stopping first means that no work is left that could still raise the counter after it is read.
  manager.stop_loading_ahead();
  EXPECT_EQ(runs.load(), 1);

  manager.load_ahead("Bad", [&] { ++runs; });
  EXPECT_FALSE(manager.LoadResources("Bad"));
  EXPECT_EQ(runs.load(), 1);
}

// The extension may be left out, but a wrong one is not forgiven: with click.ogg on disk, click
// and click.ogg are found and click.wav is not. A folder never counts as a file, even when its
// name fits, and capitals or backslashes in the path do no harm.
TEST_F(ResourceLoading, FileExistsWithAnyExtension) {
  file("data/snd/click.ogg");
  fs::create_directories("data/snd/folder.d");
  fs::create_directories("data/snd/only_folder.x");
  struct Case {
    const char* path;
    bool exists;
  } cases[] = {
      {"data/snd/click", true},       {"data/snd/click.ogg", true}, {"data/snd/click.wav", false},
      {"data/snd/folder", false},     {"data/snd/folder.d", false}, {"data/snd/only_folder", false},
      {"data\\SND\\Click", true},     {"data/snd/clic", false},     {"data.d/snd/click", false},
  };
  for (const Case& c : cases) EXPECT_EQ(file_exists_any_extension(c.path), c.exists) << c.path;
  EXPECT_TRUE(file_can_be_opened("data/snd/click.ogg"));
  // Opening needs the full file name, unlike the lookup that accepts any extension.
  EXPECT_FALSE(file_can_be_opened("data/snd/click"));
}

// Each look is answered by one listing of the folder: no find over the disk, and only a file
// that is there is opened.
TEST_F(ResourceLoading, LooksForAFileInOneListingOfItsFolder) {
  file("data/snd/click.ogg");
  restest::CountingLayer layer;
  restest::PublishedLayer published(&layer);
  // Both lookups have the same signature, so each row carries the function to call, and one loop
  // checks both.
  struct Case {
    bool (*look)(const std::string&);
    const char* path;
    bool found;
    std::vector<std::string> opened;
  } cases[] = {
      {file_exists_any_extension, "data/snd/click", true, {}},
      {file_exists_any_extension, "data/snd/clack", false, {}},
      {file_can_be_opened, "data/snd/click.ogg", true, {"data/snd/click.ogg"}},
      {file_can_be_opened, "data/snd/clack.ogg", false, {}},
  };
  for (const Case& c : cases) {
    // Without a reset for each row the counts would add up, and the check for one listing would
    // fail from the second row on.
    layer.Reset();
    EXPECT_EQ(c.look(c.path), c.found) << c.path;
    EXPECT_EQ(layer.listings, 1) << c.path;
    EXPECT_EQ(layer.finds, 0) << c.path;
    EXPECT_EQ(layer.exists, 0) << c.path;
    EXPECT_EQ(layer.opened, c.opened) << c.path;
  }
}

}  // namespace
