// The look over an Ogg stream's pages: a whole stream passes; every cut and every flipped
// byte of a real stream is found, with the page it lies in.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio/OggPages.h"

namespace {

std::string Stream() {
  std::ifstream in(std::string(GV_TEST_FIXTURES) + "/game_data/mini/data/sounds/slider.ogg", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Damage(const std::string& bytes) {
  return Nimb::OggStreamDamage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

TEST(OggPages, AWholeStreamPasses) {
  const std::string whole = Stream();
  ASSERT_GT(whole.size(), 100u);
  EXPECT_EQ(Damage(whole), "");
  EXPECT_EQ(Damage(""), "it is empty");
}

TEST(OggPages, EveryCutIsFound) {
  const std::string whole = Stream();
  for (size_t cut = 1; cut < whole.size(); ++cut) {
    const std::string said = Damage(whole.substr(0, cut));
    EXPECT_FALSE(said.empty()) << cut;
    EXPECT_TRUE(said.find("it ends") == 0) << cut << ": " << said;
  }
}

TEST(OggPages, EveryFlippedByteIsFound) {
  const std::string whole = Stream();
  for (size_t at = 0; at < whole.size(); ++at) {
    std::string flipped = whole;
    flipped[at] = static_cast<char>(flipped[at] ^ 0x10);
    EXPECT_FALSE(Damage(flipped).empty()) << at;
  }
  // The first page's checksum field itself.
  std::string bad = whole;
  bad[22] = static_cast<char>(bad[22] ^ 0x01);
  EXPECT_EQ(Damage(bad), "page 1 does not match its checksum");
}
