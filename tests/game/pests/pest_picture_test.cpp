// A picture of a farm field with the game's pests in several directions and states: walking
// round the beds, eating, hit, turning into another kind, carrying off a stolen product, and
// a strong one over its aura. The pests and their sheets are the game's data; the picture
// is written as a PNG for a look (GV_PICTURES names a folder that keeps it).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/gfx/Graphics.h"
#include "engine/res/ImageLib.h"
#include "game/farm/Obstacle.h"
#include "tests/game/pests/PestTestKit.h"

namespace {

using namespace pesttest;
using zorel::math::Point2I;

// Loads a picture with GetImage and passes its bits and size on as a MemoryImage, which both the
// resource sources and the ground drawing can use. The result is null when no picture was found,
// so a caller must check it.
std::unique_ptr<Nimb::MemoryImage> decode(const std::string& path) {
  std::unique_ptr<Nimb::ImageLib::Image> file(Nimb::ImageLib::GetImage(path, false));
  if (!file) return nullptr;
  auto image = std::make_unique<Nimb::MemoryImage>();
  image->SetBits(file->GetBits(), file->GetWidth(), file->GetHeight());
  return image;
}

// The game's pictures, read from the generated data of the source tree.
class DataPictures {
 public:
  DataPictures() {
    // The shared instance is global to the process, so the one in place before is kept and the
    // destructor puts it back for the tests that follow.
    previous_ = gv::ResourceManager::shared_instance();
    auto cache = std::make_shared<gv::ResourceManager>();
    gv::ImageSources sources;
    sources.load_file = [](const std::string& path) -> std::unique_ptr<Nimb::Image> {
      // Only paths below data/ are served, and one with a doubled slash after it counts as not
      // found. The path keeps its own data/ when it is appended, so data/a is read from
      // data/data/a in the source tree.
      if (path.rfind("data/", 0) != 0 || path.rfind("data//", 0) == 0) return nullptr;
      return decode(std::string(GV_SOURCE_DIR) + "/data/" + path);
    };
    cache->set_sources(sources);
    gv::ResourceManager::set_instance(cache);
  }
  ~DataPictures() { gv::ResourceManager::set_instance(previous_); }

 private:
  std::shared_ptr<gv::ResourceManager> previous_;
};

// The pests' block and the auras of the game's common properties.
std::string game_pest_nodes() {
  std::ifstream file(std::string(GV_SOURCE_DIR) + "/data/xml/properties.xml");
  std::stringstream text;
  text << file.rdbuf();
  const std::string all = text.str();
  const size_t bugs = all.find("<!-- Pests:"), end = all.find("<!-- end: pests -->");
  const size_t aura = all.find("<aura>"), aura_end = all.find("</aura>");
  // A file that can't be read leaves the text empty, so no marker is found and the empty result
  // stops the test at its first assertion.
  if (bugs == std::string::npos || end == std::string::npos || aura == std::string::npos) return "";
  // The pest block stops just before its end marker; the 7 is the length of the closing aura tag,
  // which has to stay in the result.
  return all.substr(bugs, end - bugs) + all.substr(aura, aura_end + 7 - aura);
}

}  // namespace

TEST(PestPicture, AFieldWithPestsInSeveralDirectionsAndStates) {
  const std::string pests = game_pest_nodes();
  ASSERT_FALSE(pests.empty());
  // Declared before the world and therefore destroyed after it: the previous cache returns only
  // once the world is gone.
  DataPictures pictures;
  // The tulip has one node and a single product of probability 1, so the product grown below
  // doesn't depend on chance.
  const std::string tulips =
      "<vegetations><romashka life=\"1000\" /><tulip life=\"1000\"><nodes nodes_count=\"1\"><node_1 offset=\"0; 0\" />"
      "</nodes><products available_products=\"1\"><product_1 probability=\"1\" product=\"p_strawberry_1\" />"
      "</products></tulip></vegetations>";
  PestWorld world("picture_farm", ridges_at({"250; 180", "420; 320", "590; 460"}), "", pests + tulips, true);
  world.plant(0);
  world.plant(1);
  auto tulip = world.plant(2, "tulip");
  tulip->grow_product();

  struct Placed {
    const char* kind;
    int x, y;
  } placed[] = {{"snail", 200, 380}, {"ant", 700, 120}, {"beetle", 330, 560}, {"spider", 560, 250},
                {"worm", 760, 330},  {"fly", 380, 100}, {"scorpion", 120, 560}, {"bat", 640, 560}};
  for (const Placed& p : placed) ASSERT_TRUE(world.bug(p.kind, p.x, p.y)) << p.kind;
  auto thief = world.bug("cricket", 780, 560);
  // The product is handed over directly, so the picture needn't wait for a theft to happen.
  thief->set_stolen_product("p_strawberry_1");
  gv::BugModifiers strong;
  strong.level = 2;
  strong.life_k = 2.0f;
  auto big = world.bug("beetle", 150, 250);
  big->apply_modifiers(strong);
  // The pests placed so far move for 3.46 s in all before the drawing, the two added after this
  // run for only 0.96 s.
  world.run(2.5f);
  auto caterpillar = world.bug("caterpillar", 500, 130);
  auto hit = world.bug("mosquito", 260, 470);
  world.run(0.4f);
  caterpillar->hit(100.0f, 1.0f);
  hit->hit(0.5f, 1.0f);
  world.run(0.5f);
  // The second hit comes 0.06 s before the drawing, so its effect is still fresh in the picture,
  // while the caterpillar's single blow is 0.56 s old by then.
  hit->hit(0.5f, 1.0f);
  world.run(0.06f);

  Nimb::MemoryImage picture;
  picture.Create(800, 600);
  picture.Clear();
  Nimb::Graphics g(&picture);
  // A missing ground picture is just skipped, and the field is drawn on the cleared canvas.
  if (auto ground = decode(std::string(GV_SOURCE_DIR) + "/data/data/game/farms/location_3")) g.DrawImage(ground.get(), 0, 0);
  g.SetColor(Nimb::Color(120, 80, 40));
  for (const auto& ridge : world.farm->installed_ridges())
    g.FillRect(ridge->top_left().x(), ridge->top_left().y(), ridge->size().width(), ridge->size().height());
  // These are plain pointers to pests the farm owns, so they are gathered after the last run, when
  // no further update can remove one.
  std::vector<gv::VisualObject*> objects;
  std::set<int> directions;
  for (const auto& bug : world.farm->bugs()) {
    objects.push_back(bug.get());
    directions.insert(bug->movement().direction());
  }
  // Objects with larger keys are drawn later and so cover those with smaller ones.
  gv::sort_for_drawing(objects);
  for (gv::VisualObject* object : objects) object->draw(&g);

  EXPECT_GE(directions.size(), 4u);
  EXPECT_TRUE(thief->movement().is_carrying() || thief->movement().has_path());
  const char* keep = std::getenv("GV_PICTURES");
  // TempDir already ends with a separator; only the folder from the environment needs one added.
  const std::string out = (keep ? std::string(keep) + "/" : ::testing::TempDir()) + "farm_pests.png";
  Nimb::ImageLib::Image file(800, 600);
  // Both images must stay 800 by 600, since the copy takes exactly that many pixels from one to
  // the other.
  std::copy(picture.GetBits(), picture.GetBits() + 800 * 600, file.GetBits());
  EXPECT_TRUE(Nimb::ImageLib::WritePNGImage(out, &file));
  std::printf("pests picture: %s\n", out.c_str());
}
