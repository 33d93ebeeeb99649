/*
 * Mounts small archives into a PakInterface and checks name lookup, reading, wildcard listing and
 * the fallback to the disk. Archives are either spelled out byte by byte (header, directory
 * records, an end byte of 0x80, then the members' data, all passed through Scramble) or produced
 * by WritePakFile. Tests that touch files create a TempDir first, because archives are written and
 * mounted by relative name. Mounting must succeed before members can be looked up, and the mounts
 * go into local PakInterface objects, so records do not carry over from one test to the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "engine/res/PakInterface.h"
#include "engine/res/PakWriter.h"
#include "tests/engine/res/ResTestSupport.h"

using namespace Nimb;
using namespace restest;

namespace {

// Signature, then version 0. RejectsBadArchives changes one of the two at a time and expects the
// mount to fail.
const std::string kHeader = U32(0xBAC04AC0) + U32(0);

// data\images\a.png = "PNGDATA", data\notes.txt = "ab\r\ncd", written byte by byte.
std::string HandArchive() {
  // Records carry a size but no offset, so the data after the 0x80 byte must follow in record
  // order with exactly the sizes claimed: "PNGDATA" is 7 bytes and starts at 0, "ab\r\ncd" is 6
  // and starts at 7. A wrong first size would shift the second member.
  std::string plain = kHeader + Record("data\\images\\a.png", 7, 0x0123456789ABCDEFull) +
                      Record("data\\notes.txt", 6) + std::string(1, char(0x80)) + "PNGDATA" +
                      "ab\r\ncd";
  // The header is scrambled along with the rest; an archive with a plain header is refused.
  return Scramble(plain);
}

}  // namespace

TEST(PakInterface, NormalisesNamesAsTheLookupKey) {
  TempDir dir;
  // Doubled separators collapse before ".." is applied, so in "Data/Images//../Sounds/a.wav" the
  // ".." removes Images and not an empty component. A leading separator, ".\" or ".." stays in the
  // key, which makes it a different key from the bare name.
  struct Case {
    const char* name;
    const char* key;
  } cases[] = {
      {"data/images/a.png", "DATA\\IMAGES\\A.PNG"},
      {"DATA//IMAGES\\A.PNG", "DATA\\IMAGES\\A.PNG"},
      {"data\\sounds\\..\\images\\a.png", "DATA\\IMAGES\\A.PNG"},
      {"sounds\\..\\data\\images\\a.png", "DATA\\IMAGES\\A.PNG"},
      {"Data/Images//../Sounds/a.wav", "DATA\\SOUNDS\\A.WAV"},
      {"\\data\\images\\a.png", "\\DATA\\IMAGES\\A.PNG"},
      {".\\data\\images\\a.png", ".\\DATA\\IMAGES\\A.PNG"},
      {"../x", "..\\X"},
      {"a\\..\\..\\b", "B"},  // more ".." than components stops at the start
  };
  for (const Case& c : cases) {
    std::string key;
    ASSERT_TRUE(PakInterface::NormalizeFileName(c.name, &key)) << c.name;
    EXPECT_EQ(key, c.key) << c.name;
  }
  // A name under the working folder is taken relative to it, in any case.
  std::string key;
  ASSERT_TRUE(PakInterface::NormalizeFileName(dir.path() + "/data/images/a.png", &key));
  EXPECT_EQ(key, "DATA\\IMAGES\\A.PNG");
  // Too long for a key: matches nothing.
  EXPECT_FALSE(PakInterface::NormalizeFileName(std::string(300, 'a'), &key));
}

TEST(PakInterface, FindsHandWrittenMembersByAnySpelling) {
  TempDir dir;
  WriteFile("game.pak", HandArchive());
  PakInterface pak;
  ASSERT_TRUE(pak.AddPakFile("game.pak"));
  for (std::string name : std::vector<std::string>{"data/images/a.png", "DATA//IMAGES\\A.PNG", "data\\sounds\\..\\images\\a.png",
                           "sounds\\..\\data\\images\\a.png", dir.path() + "/data/images/a.png"})
    EXPECT_EQ(ReadAll(pak, name.c_str()), "PNGDATA") << name;
  // The leading "\" and ".\" survive normalising, so these keys differ from the stored one
  // although the rest of the path is the same.
  for (const char* name : {"\\data\\images\\a.png", ".\\data\\images\\a.png", "data/images/b.png"}) {
    EXPECT_FALSE(pak.IsInPak(name)) << name;
    EXPECT_EQ(pak.FOpen(name, "rb"), nullptr) << name;  // not on the disk either
  }
  const PakRecordMap& map = pak.GetPakRecordMap();
  // The map is keyed by the normalised upper-case name, while the record keeps the spelling and
  // time written in the archive.
  auto it = map.find("DATA\\IMAGES\\A.PNG");
  ASSERT_NE(it, map.end());
  EXPECT_EQ(it->second.mFileName, "data\\images\\a.png");
  EXPECT_EQ(it->second.mFileTime, 0x0123456789ABCDEFull);
  EXPECT_EQ(it->second.mSize, 7);
  EXPECT_TRUE(pak.FileExists("data/notes.txt"));
  EXPECT_TRUE(pak.IsInPak("GAME.PAK"));  // the archive's own entry
}

TEST(PakInterface, OwnEntryStaysInsideTheMappedFile) {
  TempDir dir;
  std::string bytes = HandArchive();
  WriteFile("game.pak", bytes);
  PakInterface pak;
  ASSERT_TRUE(pak.AddPakFile("game.pak"));
  // Reading the archive through its own entry gives the unscrambled bytes, from the header to the
  // last member. Scrambling the file's bytes a second time produces the same text to compare with,
  // and equality also fixes the length.
  EXPECT_EQ(ReadAll(pak, "game.pak"), Scramble(bytes));
}

TEST(PakInterface, ReadsFollowTheCLibraryRules) {
  TempDir dir;
  WriteFile("game.pak", HandArchive());
  PakInterface pak;
  ASSERT_TRUE(pak.AddPakFile("game.pak"));

  PFILE* f = pak.FOpen("data/images/a.png", "RB");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(pak.FSeek(f, 0, SEEK_END), 0);
  EXPECT_EQ(pak.FTell(f), 7);
  // Seeks are clamped to the member: 7 - 100 ends at 0, and 100 from the start ends at 7.
  pak.FSeek(f, -100, SEEK_CUR);
  EXPECT_EQ(pak.FTell(f), 0);
  pak.FSeek(f, 100, SEEK_SET);
  EXPECT_EQ(pak.FTell(f), 7);
  // The end is judged from the position alone; no read has failed yet at this point.
  EXPECT_NE(pak.FEof(f), 0);
  EXPECT_EQ(pak.FGetC(f), -1);
  pak.FSeek(f, 1, SEEK_SET);
  uint32_t words[10];
  EXPECT_EQ(pak.FRead(words, 4, 10, f), 1u);  // 6 bytes left: one whole element
  EXPECT_EQ(pak.FTell(f), 7);
  // The count covers whole elements only, 6 / 4 = 1, but the two bytes left over are copied too
  // and the position moves past them to 7.
  EXPECT_EQ(std::memcmp(words, "NGDATA", 6), 0);
  EXPECT_EQ(pak.FRead(words, 0, 10, f), 0u);
  pak.FSeek(f, 0, SEEK_SET);
  // At position 0 there is nothing to step back over: the character is returned as if accepted,
  // yet the position stays where it is.
  EXPECT_EQ(pak.UnGetC('x', f), 'x');
  EXPECT_EQ(pak.FTell(f), 0);
  EXPECT_EQ(pak.FGetC(f), 'P');
  EXPECT_EQ(pak.UnGetC('x', f), 'x');
  EXPECT_EQ(pak.FGetC(f), 'P');  // the archived byte, not the one handed back
  pak.FClose(f);
}

TEST(PakInterface, FgetsDropsCarriageReturns) {
  TempDir dir;
  WriteFile("game.pak", HandArchive());
  PakInterface pak;
  ASSERT_TRUE(pak.AddPakFile("game.pak"));
  // A length includes the terminator, so 2 leaves room for one character. The carriage return
  // takes up none of that room: the third read passes over it and still delivers "\n".
  struct Case {
    int length;
    std::vector<std::string> lines;
  } cases[] = {{10, {"ab\n", "cd"}}, {2, {"a", "b", "\n", "c", "d"}}};
  for (const Case& c : cases) {
    PFILE* f = pak.FOpen("data/notes.txt", "rt");
    ASSERT_NE(f, nullptr);
    char buf[16];
    for (const std::string& line : c.lines) {
      ASSERT_NE(pak.FGetS(buf, c.length, f), nullptr) << c.length;
      EXPECT_EQ(std::string(buf), line) << c.length;
    }
    EXPECT_EQ(pak.FGetS(buf, c.length, f), nullptr) << c.length;
    pak.FClose(f);
  }
}

TEST(PakInterface, WideReadsSkipCarriageReturnUnits) {
  TempDir dir;
  // Nine bytes: four 16-bit units and a lone "z". The unit 13 is skipped, and the single byte left
  // cannot form a unit, so the read after 0x0416 reports 0xFFFF.
  std::string text = U16('h') + U16(13) + U16(10) + U16(0x0416) + "z";  // odd last byte
  WriteFile("w.pak", Scramble(kHeader + Record("w.txt", uint32_t(text.size())) + char(0x80) + text));
  PakInterface pak;
  ASSERT_TRUE(pak.AddPakFile("w.pak"));
  PFILE* f = pak.FOpen("w.txt", "r");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(pak.FGetWC(f), 'h');
  EXPECT_EQ(pak.FGetWC(f), 10);
  EXPECT_EQ(pak.FGetWC(f), 0x0416);
  EXPECT_EQ(pak.FGetWC(f), 0xFFFF);
  pak.FClose(f);
}

TEST(PakInterface, WritingModesGoToTheDisk) {
  TempDir dir;
  WriteFile("game.pak", HandArchive());
  PakInterface pak;
  ASSERT_TRUE(pak.AddPakFile("game.pak"));
  fs::create_directories("data/images");
  // The archive holds this very name, so a null mRecord shows that it was bypassed. The order
  // matters: "r+" and "rb+" need a file that already exists, and "wb" has created it by then. Both
  // count as writing despite the "r".
  for (const char* mode : {"wb", "w", "ab", "r+", "rb+"}) {
    PFILE* f = pak.FOpen("data/images/a.png", mode);
    ASSERT_NE(f, nullptr) << mode;
    EXPECT_EQ(f->mRecord, nullptr) << mode;
    EXPECT_NE(f->mFP, nullptr) << mode;
    pak.FClose(f);
  }
  EXPECT_TRUE(fs::exists("data/images/a.png"));
}

TEST(PakInterface, DiskFallbackFoldsCaseAndSeparators) {
  TempDir dir;
  WriteFile("Data/Sounds/Hit.WAV", "RIFF");
  PakInterface pak;
  // No archive is mounted here, so the answer can come from the disk alone, whose folders and file
  // are spelled in another case.
  EXPECT_EQ(ReadAll(pak, "data\\sounds\\hit.wav"), "RIFF");
  EXPECT_TRUE(pak.FileExists("DATA/SOUNDS"));  // a folder counts
  EXPECT_FALSE(pak.FileExists("data/sounds/miss.wav"));
}

TEST(PakInterface, TheArchiveAddedLastWins) {
  TempDir dir;
  WriteFile("one.pak", Scramble(kHeader + Record("a.txt", 3) + char(0x80) + "one"));
  WriteFile("two.pak", Scramble(kHeader + Record("A.TXT", 3) + char(0x80) + "two"));
  PakInterface pak;
  ASSERT_TRUE(pak.AddPakFile("one.pak"));
  ASSERT_TRUE(pak.AddPakFile("two.pak"));
  EXPECT_EQ(ReadAll(pak, "a.txt"), "two");
  // Both spellings share one key, and the later record replaces the earlier one as a whole,
  // including its stored name.
  EXPECT_EQ(pak.GetPakRecordMap().at("A.TXT").mFileName, "A.TXT");
}

TEST(PakInterface, RejectsBadArchives) {
  TempDir dir;
  // A well-formed directory and member, so that a refusal in the first three cases is due to the
  // header alone.
  const std::string body = Record("m.txt", 1) + char(0x80) + "m";
  struct Case {
    const char* file;
    std::string bytes;
  } cases[] = {
      {"version1.pak", Scramble(U32(0xBAC04AC0) + U32(1) + body)},
      {"signature.pak", Scramble(U32(0xBAC04AC1) + U32(0) + body)},
      {"unscrambled.pak", kHeader + body},
      {"short.pak", Scramble(U32(0xBAC04AC0))},
      {"empty.pak", ""},
  };
  for (const Case& c : cases) {
    WriteFile(c.file, c.bytes);
    PakInterface pak;
    EXPECT_FALSE(pak.AddPakFile(c.file)) << c.file;
    EXPECT_FALSE(pak.IsInPak("m.txt")) << c.file;
  }
  PakInterface pak;
  EXPECT_FALSE(pak.AddPakFile("missing.pak"));
  EXPECT_TRUE(pak.GetPakRecordMap().empty());
}

TEST(PakInterface, RefusesEntriesThatRunPastTheEnd) {
  TempDir dir;
  // b.txt claims 100 bytes but only 2 follow; c.txt starts past the end as well; d.txt is empty
  // and starts right at the end, so it still fits.
  std::string plain = kHeader + Record("a.txt", 3) + Record("b.txt", 100) + Record("c.txt", 1) +
                      char(0x80) + "aaabb";
  WriteFile("bad.pak", Scramble(plain));
  PakInterface pak;
  // Bad entries are dropped one by one and the archive still mounts. With 5 bytes of data, a.txt
  // covers 0 to 3, b.txt would run from 3 to 103, and c.txt would start at 103.
  ASSERT_TRUE(pak.AddPakFile("bad.pak"));
  EXPECT_EQ(ReadAll(pak, "a.txt"), "aaa");
  EXPECT_FALSE(pak.IsInPak("b.txt"));
  EXPECT_FALSE(pak.IsInPak("c.txt"));

  // A record larger than any signed size.
  WriteFile("huge.pak", Scramble(kHeader + Record("h.txt", 0xFFFFFFF0u) + char(0x80) + "h"));
  PakInterface pak2;
  // Taken as a signed 32-bit number, 0xFFFFFFF0 is -16, which would put the member's end before
  // its start and slip past a plain comparison with the file's end.
  ASSERT_TRUE(pak2.AddPakFile("huge.pak"));
  EXPECT_FALSE(pak2.IsInPak("h.txt"));
}

TEST(PakInterface, DirectoryRunningOutOfDataKeepsWhatWasRead) {
  TempDir dir;
  // No end record, and the second record is cut inside its size field.
  std::string plain = kHeader + Record("a.txt", 0) + std::string(1, '\0') + char(5) + "b.txt" + "\x01\x00";
  WriteFile("cut.pak", Scramble(plain));
  PakInterface pak;
  // A cut directory is no reason to refuse the archive: the complete record stays and the partial
  // one is dropped. No data follows, and a.txt is still valid because its size is 0.
  ASSERT_TRUE(pak.AddPakFile("cut.pak"));
  EXPECT_TRUE(pak.IsInPak("a.txt"));
  EXPECT_FALSE(pak.IsInPak("b.txt"));
  EXPECT_EQ(ReadAll(pak, "a.txt"), "");
}

TEST(PakInterface, StemTest) {
  TempDir dir;
  std::vector<PakWriterEntry> entries = {{"img\\tree.png", "x", 0}, {"img\\bush", "y", 0},
                                         {"img\\rock-2.png", "z", 0}, {"img\\rock.jpg", "w", 0}};
  ASSERT_TRUE(WritePakFile("s.pak", entries));
  PakInterface pak;
  ASSERT_TRUE(pak.AddPakFile("s.pak"));
  EXPECT_TRUE(pak.IsStemInPak("img/tree.gif"));
  EXPECT_TRUE(pak.IsStemInPak("IMG/TREE"));
  EXPECT_TRUE(pak.IsStemInPak("img/bush.png"));
  // The next key, "IMG\TREE.PNG", begins with this stem but goes on with "E"; a match needs the
  // name to end there or continue with a dot.
  EXPECT_FALSE(pak.IsStemInPak("img/tre"));
  // '-' (0x2D) sorts before '.' (0x2E), so the first key at or after "IMG\ROCK" is the one for
  // rock-2, and the search does not go on to "IMG\ROCK.JPG".
  EXPECT_FALSE(pak.IsStemInPak("img/rock.png"));  // "ROCK-2.PNG" sorts first and hides it
}

TEST(PakInterface, FindListsArchiveMatchesThenTheDisk) {
  TempDir dir;
  std::vector<PakWriterEntry> entries = {
      {"xml\\a.xml", "1", 116444736000000000ull}, {"xml\\sub\\b.xml", "22", 0},
      {"xml\\sub\\c.xml", "333", 0}, {"xml\\a.xml.bak", "4", 0}, {"xmlx\\q.xml", "5", 0}};
  ASSERT_TRUE(WritePakFile("f.pak", entries));
  WriteFile("xml/disk.xml", "disk");
  PakInterface pak;
  ASSERT_TRUE(pak.AddPakFile("f.pak"));

  auto list = [&](const char* pattern) { return ListMatches(pak, pattern); };
  // Archive matches come out in the upper case of their keys, disk matches as spelled on the disk.
  // The two members below xml\sub give a single "SUB/", and xmlx is not taken for the folder xml.
  EXPECT_EQ(list("xml\\*.*"), (std::vector<std::string>{"A.XML", "A.XML.BAK", "SUB/", "disk.xml"}));
  // Only real suffixes: the backup file is left out.
  EXPECT_EQ(list("xml/*.xml"), (std::vector<std::string>{"A.XML", "disk.xml"}));
  EXPECT_EQ(list("xml\\a*"), (std::vector<std::string>{"A.XML", "A.XML.BAK"}));
  EXPECT_EQ(list("xml\\a.xml"), (std::vector<std::string>{}));  // no '*': the disk only
  EXPECT_EQ(list("xml\\disk.xml"), (std::vector<std::string>{"disk.xml"}));
  EXPECT_EQ(list("none\\*.*"), (std::vector<std::string>{}));

  PakFindFileData data;
  // A marker value, to show below that the search leaves this field alone.
  data.nFileSizeHigh = 77;
  PakFindHandle h = pak.FindFirstFile("XML\\*.XML", &data);
  ASSERT_NE(h, InvalidFindHandle());
  EXPECT_EQ(data.nFileSizeLow, 1u);
  EXPECT_EQ(data.nFileSizeHigh, 77u);  // left as the caller had it
  EXPECT_EQ(data.ftLastWriteTime, 116444736000000000ull);
  // A record holds one time, which is reported both as the write time and as the creation time.
  EXPECT_EQ(data.ftCreationTime, 116444736000000000ull);
  pak.FindClose(h);
}

TEST(PakInterface, PackerArchivesRoundTrip) {
  TempDir dir;
  // 70000 bytes is more than 16 bits can count, so a size or offset cut to 16 bits would show up
  // here. As 7 and 256 share no factor, i * 7 runs through all 256 byte values, including 0, 0x80
  // and the line-end bytes.
  std::string big(70000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7);
  std::vector<PakWriterEntry> entries = {{"data/one.bin", big, 5}, {"data/empty", "", 6}, {"two.txt", "2", 7}};
  ASSERT_TRUE(WritePakFile("p.pak", entries));
  EXPECT_FALSE(fs::exists("p.pak.tmp"));
  PakInterface pak;
  ASSERT_TRUE(pak.AddPakFile("p.pak"));
  EXPECT_EQ(ReadAll(pak, "data\\one.bin"), big);
  EXPECT_EQ(ReadAll(pak, "DATA/EMPTY"), "");
  EXPECT_EQ(ReadAll(pak, "two.txt"), "2");
  // The entry was given as "data/one.bin"; the stored name has the separator turned into a
  // backslash.
  EXPECT_EQ(pak.GetPakRecordMap().at("DATA\\ONE.BIN").mFileName, "data\\one.bin");

  std::string image;
  // The name length is kept in one byte, so 256 does not fit; an empty name is refused as well.
  EXPECT_FALSE(BuildPakImage({{std::string(256, 'n'), "", 0}}, &image));
  EXPECT_FALSE(BuildPakImage({{"", "", 0}}, &image));
}

TEST(PakInterface, FreeFunctionsGoThroughThePublishedLayer) {
  TempDir dir;
  WriteFile("game.pak", HandArchive());
  WriteFile("Disk.txt", "disk");
  PakInterface pak;  // private: another layer is published
  EXPECT_NE(GetPakPtr(), &pak);
  ASSERT_TRUE(pak.AddPakFile("game.pak"));
  // Constructing a PakInterface does not publish it; from here on the p_ functions work on pak.
  // Being declared after pak, this object is destroyed before it.
  PublishedLayer published(&pak);
  PFILE* f = p_fopen("data/notes.txt", "r");
  ASSERT_NE(f, nullptr);
  char buf[8];
  EXPECT_STREQ(p_fgets(buf, 8, f), "ab\n");
  EXPECT_EQ(p_fgetc(f), 'c');
  // Positions count archive bytes, not characters delivered: the line took 4 bytes including the
  // dropped carriage return, and 'c' is the fifth. One byte is left, so the end is not reached
  // yet.
  EXPECT_EQ(p_ftell(f), 5);
  EXPECT_EQ(p_feof(f), 0);
  EXPECT_EQ(p_fclose(f), 0);
  EXPECT_TRUE(p_fexists("data/images/a.png"));
  EXPECT_TRUE(p_fexists("disk.TXT"));
  f = p_fopen("DISK.txt", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(p_fread(buf, 1, 8, f), 4u);
  p_fclose(f);
}

TEST(PakInterface, ProcessLayerExistsBeforeMain) {
  ASSERT_NE(GetProcessPakInterface(), nullptr);
  // Holds only if a test that published its own layer earlier in the same process has put this one
  // back.
  EXPECT_EQ(GetPakPtr(), GetProcessPakInterface());
}
