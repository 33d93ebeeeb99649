// Archives packed with their checksums: a damaged member is never served as good. Every byte
// of a small archive flipped in turn, the archive cut at every length, its head broken: each
// member reads exactly as packed or is not served (and a file of its name on the disk is read
// in its place), and each damaged one is named with its archive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/res/PakChecksums.h"
#include "engine/res/PakInterface.h"
#include "engine/res/PakWriter.h"
#include "tests/engine/res/ResTestSupport.h"

using namespace Nimb;
using namespace restest;

namespace {

const std::vector<PakWriterEntry> kMembers = {
    {"xml/a.xml", "<root a=\"1\"/>", 5}, {"xml/b.xml", "<root b=\"22\"/>", 6}, {"xml/en/c.xml", "", 7}};

// The head (signature, version) and the first record (flags, name length, "members.crc",
// size, time).
constexpr size_t kChecksumRecordEnd = 8 + 1 + 1 + 11 + 4 + 8;

std::string PackedImage() {
  std::vector<PakWriterEntry> entries = kMembers;
  AddPakChecksums(&entries);
  std::string image;
  EXPECT_TRUE(BuildPakImage(entries, &image));
  return image;
}

}  // namespace

// The CRC-32 of zip and PNG: the check value of "123456789" and of nothing.
TEST(PakChecksums, Crc32IsTheZipOne) {
  EXPECT_EQ(Crc32("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(Crc32("", 0), 0u);
  EXPECT_EQ(Crc32("a", 1), 0xE8B7BE43u);
}

TEST(PakChecksums, LinesRoundTripAndADamagedLineIsLeftOut) {
  const std::vector<PakChecksum> sums = {{"xml\\a.xml", 13, 0x0102abcdu}, {"b c", 0, 0xffffffffu}};
  const std::string text = FormatPakChecksums(sums);
  EXPECT_EQ(text, "0102abcd 13 xml\\a.xml\nffffffff 0 b c\n");
  const std::vector<PakChecksum> back = ParsePakChecksums(text);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].name, "xml\\a.xml");
  EXPECT_EQ(back[0].size, 13u);
  EXPECT_EQ(back[0].crc, 0x0102abcdu);
  EXPECT_EQ(back[1].name, "b c");
  // A size of ten digits past 32 bits, a short crc, no name, no line end: left out.
  for (const char* bad : {"0102abcd 4294967296 x\n", "102abcd 1 x\n", "0102abcd 1 \n", "0102abcd 1 x",
                          "0102abcX 1 x\n", "0102abcd  x\n"})
    EXPECT_TRUE(ParsePakChecksums(bad).empty()) << bad;
  EXPECT_EQ(ParsePakChecksums("0102abcd 4294967295 x\n").size(), 1u);
}

TEST(PakChecksums, TheWholeArchiveServesEveryMemberAndNamesNoDamage) {
  TempDir dir;
  WriteFile("x.pak", PackedImage());
  PakInterface pak;
  ASSERT_TRUE(pak.AddPakFile("x.pak"));
  for (const PakWriterEntry& e : kMembers) EXPECT_EQ(ReadAll(pak, e.mName), e.mData) << e.mName;
  EXPECT_TRUE(pak.DamagedMembers().empty());
}

TEST(PakChecksums, EveryFlippedByteLeavesEachMemberWholeOrUnserved) {
  TempDir dir;
  const std::string image = PackedImage();
  for (size_t at = 0; at < image.size(); ++at) {
    std::string damaged = image;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
    WriteFile("x.pak", damaged);
    PakInterface pak;
    pak.AddPakFile("x.pak");
    int unserved = 0;
    for (const PakWriterEntry& e : kMembers) {
      const std::string read = ReadAll(pak, e.mName);
      if (read == "<null>") {
        ++unserved;
        const bool checksums_hit = at < kChecksumRecordEnd;
        EXPECT_TRUE(checksums_hit || pak.IsDamagedMember(e.mName) || pak.GetPakRecordMap().size() <= 1)
            << at << " " << e.mName;
      } else {
        EXPECT_EQ(read, e.mData) << at << " " << e.mName;
      }
    }
    // Every record served besides the archive's own entry and its checksums is a member
    // (letters may have changed case: names are found in any case). Unless the checksums'
    // own record was hit: then nothing vouches for the rest, and only the members' names
    // are guarded (by the checks above).
    if (at >= kChecksumRecordEnd) {
      for (const auto& record : pak.GetPakRecordMap()) {
        const std::string& key = record.first;
        const bool known = key == "X.PAK" || key == "MEMBERS.CRC" || key == "XML\\A.XML" || key == "XML\\B.XML" ||
                           key == "XML\\EN\\C.XML";
        EXPECT_TRUE(known) << at << " serves " << record.second.mFileName;
      }
    }
    if (unserved > 0 && pak.GetPakRecordMap().size() > 1) {
      EXPECT_FALSE(pak.DamagedMembers().empty()) << at;
      EXPECT_EQ(pak.DamagedMembers().front().rfind("x.pak: ", 0), 0u) << at;
    }
  }
}

TEST(PakChecksums, ACutArchiveSaysSoAndTheDiskStandsIn) {
  TempDir dir;
  const std::string image = PackedImage();
  WriteFile("xml/b.xml", "from the disk");
  for (size_t cut = 0; cut < image.size(); ++cut) {
    WriteFile("x.pak", image.substr(0, cut));
    PakInterface pak;
    const bool added = pak.AddPakFile("x.pak");
    const std::string a = ReadAll(pak, "xml/a.xml");
    EXPECT_TRUE(a == "<null>" || a == kMembers[0].mData) << cut;
    const std::string b = ReadAll(pak, "xml/b.xml");
    EXPECT_TRUE(b == "from the disk" || b == kMembers[1].mData) << cut;
    // Whatever the cut lost is said: the directory cut short, or the members cut off.
    if (added && b == "from the disk") {
      EXPECT_FALSE(pak.DamagedMembers().empty()) << cut;
    }
  }
}

TEST(PakChecksums, AnArchiveWithoutChecksumsIsServedAsItIs) {
  TempDir dir;
  std::string image;
  ASSERT_TRUE(BuildPakImage(kMembers, &image));
  const size_t last = image.size() - 1;
  image[last] = static_cast<char>(image[last] ^ 0x01);
  WriteFile("x.pak", image);
  PakInterface pak;
  ASSERT_TRUE(pak.AddPakFile("x.pak"));
  EXPECT_EQ(ReadAll(pak, "xml/a.xml"), kMembers[0].mData);
  EXPECT_TRUE(pak.DamagedMembers().empty());
}
