/*
 * Checks how sound files become PCM samples, first through the WAV, AU and Ogg readers fed from
 * memory, then through a sound manager that loads files from a temporary folder. The reader tests
 * build each file byte by byte, so every expected sample can be worked out by hand. The manager
 * tests follow a sound from its source into a scrambled cache file that records the source's name
 * and time, and back out of it. State passes between managers through the files on disk, so a test
 * drops one manager and makes another to see whether the cache is used. The last test puts an
 * archive layer in front of the disk and changes the time it reports for its entry.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <memory>

#include "audio_test_support.h"
#include "engine/audio/DSoundManager.h"
#include "engine/audio/PlainAudioHost.h"
#include "engine/audio/SoundByteReader.h"
#include "engine/audio/SoundFileFormats.h"
#include "engine/base/PakInterfaceBase.h"
#include "platform/SoundBuffer.h"

namespace sound_files_test {

using namespace audiotest;
using Nimb::DSoundManager;
using Nimb::MemoryByteReader;
using Nimb::PcmSound;
using Nimb::PlainAudioHost;

namespace {

int gWindowStandIn;
const Nimb::AudioWindow kWindow = &gWindowStandIn;

// The lambda answers every source name with the same time, so a test decides whether a "dep "
// chunk matches. The default of 0 is what the reader takes as a missing source.
bool ReadWav(const std::vector<uint8_t>& bytes, PcmSound& out, uint64_t sourceTime = 0) {
  MemoryByteReader in(bytes.data(), bytes.size());
  return Nimb::ReadWavSound(in, [=](const std::string&) { return sourceTime; }, out);
}

bool ReadAu(const std::vector<uint8_t>& bytes, PcmSound& out) {
  MemoryByteReader in(bytes.data(), bytes.size());
  return Nimb::ReadAuSound(in, out);
}

// Six big-endian fields make 24 bytes, and the resize pads them to the data offset of 28 written
// in the second field. A claimedSize of 0xFFFFFFFF means "use the real data size", so a test that
// wants a false size has to pass another value.
std::vector<uint8_t> Au(uint32_t encoding, uint32_t rate, uint32_t channels, const std::vector<uint8_t>& data,
                        uint32_t claimedSize = 0xFFFFFFFF) {
  std::vector<uint8_t> out = {'.', 's', 'n', 'd'};
  PutBE(out, 28);
  PutBE(out, claimedSize == 0xFFFFFFFF ? static_cast<uint32_t>(data.size()) : claimedSize);
  PutBE(out, encoding);
  PutBE(out, rate);
  PutBE(out, channels);
  out.resize(28, 0);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// Gives the time in the unit the cache file records: 100-nanosecond ticks, with the Unix seconds
// shifted by a fixed offset first. A file that can't be read by stat gives 0.
uint64_t DiskFileTime(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return 0;
  return (static_cast<uint64_t>(st.st_mtim.tv_sec) + 11644473600ull) * 10000000ull +
         static_cast<uint64_t>(st.st_mtim.tv_nsec) / 100;
}

// The top byte is widened before the shift because a byte promotes to a signed int, which a value
// of 0x80 or more would overflow at 24 bits. Nothing checks the range here: the caller makes sure
// that at + 3 lies inside the vector.
uint32_t LE32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t LE16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

std::string Text(const std::vector<uint8_t>& b, size_t at, size_t n) {
  return std::string(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
}

TEST(WavReader, DataBeforeFormatUsesTheDefaults) {
  PcmSound s;
  // The format chunk asks for stereo, 8000 Hz and 8 bits but comes after the data, so none of it
  // reaches the result.
  ASSERT_TRUE(ReadWav(Riff({Data16({1, 2}), Fmt(1, 2, 8000, 8)}), s));
  EXPECT_EQ(s.channels, 1);
  EXPECT_EQ(s.samplesPerSec, 22050u);
  EXPECT_EQ(s.bitsPerSample, 16);
  EXPECT_EQ(s.data, (std::vector<uint8_t>{1, 0, 2, 0}));
}

TEST(WavReader, LongFormatChunksAndUnknownChunksAreSkipped) {
  PcmSound s;
  Chunk junk{"LIST", {1, 2, 3, 4, 5}};  // odd size: no pad byte follows
  // The length is given because a plain literal would end at the null character and leave an
  // identifier of three bytes.
  Chunk zeroId{std::string("dat\0", 4), {9, 9}};
  ASSERT_TRUE(ReadWav(Riff({Fmt(1, 2, 11025, 8, 2), junk, zeroId, Chunk{"data", {0x80, 0x81}}}), s));
  EXPECT_EQ(s.channels, 2);
  EXPECT_EQ(s.samplesPerSec, 11025u);
  EXPECT_EQ(s.bitsPerSample, 8);
  EXPECT_EQ(s.data, (std::vector<uint8_t>{0x80, 0x81}));
}

TEST(WavReader, Refusals) {
  PcmSound s;
  EXPECT_FALSE(ReadWav(Riff({Fmt(3, 1, 44100, 32), Data16({1, 2})}), s)) << "floating point";
  EXPECT_FALSE(ReadWav(Riff({Fmt(1, 1, 44100, 16)}), s)) << "no data chunk";
  std::vector<uint8_t> notWave = MonoWav({1});
  // Offset 8 holds the first letter of "WAVE", after the "RIFF" identifier and the four size
  // bytes.
  notWave[8] = 'X';
  EXPECT_FALSE(ReadWav(notWave, s));
  // A data chunk claiming more than the file holds is refused before anything is allocated.
  std::vector<uint8_t> lying = MonoWav({1, 2});
  // The data size sits at offset 40: 12 bytes of RIFF header, 24 of format chunk and 4 of the
  // "data" identifier. The four bytes make it 0xFFFFFFF0.
  lying[40] = 0xF0;
  lying[41] = lying[42] = lying[43] = 0xFF;
  EXPECT_FALSE(ReadWav(lying, s));
  // Three samples are six bytes. The header still claims six after one is removed, and the reader
  // refuses rather than returning a short sound.
  std::vector<uint8_t> cut = MonoWav({1, 2, 3});
  cut.pop_back();
  EXPECT_FALSE(ReadWav(cut, s));
}

TEST(WavReader, ScrambledAndDatedFiles) {
  // The body is a two-byte name length, the name and an eight-byte source time. The halves of the
  // time differ (2 and 1), so a reader that swapped them would not match.
  Chunk dep{"dep ", {}};
  PutLE(dep.body, 5, 2);
  dep.body.insert(dep.body.end(), {'a', '.', 'o', 'g', 'g'});
  PutLE(dep.body, 0x0000000200000001ull, 8);
  Chunk xorChunk{"xor ", {0x0F}};
  std::vector<uint8_t> file = Riff({Fmt(1, 1, 44100, 8), dep, xorChunk, Chunk{"data", {0x8F, 0x0F}}});
  PcmSound s;
  EXPECT_TRUE(ReadWav(file, s, 0x0000000200000001ull));
  // Each data byte is XORed with the byte of the "xor " chunk: 0x8F ^ 0x0F = 0x80 and 0x0F ^ 0x0F
  // = 0x00.
  EXPECT_EQ(s.data, (std::vector<uint8_t>{0x80, 0x00}));
  EXPECT_FALSE(ReadWav(file, s, 0x0000000200000002ull)) << "the source changed since";
  EXPECT_FALSE(ReadWav(file, s, 0)) << "the source is gone";
}

// Bytes that differ in the top bit alone decode to opposite values, with the bit set for the
// positive one: 0x90 gives 15744 and 0x10 gives -15744. Zero therefore has two codes, 0xFF and
// 0x7F.
TEST(AuReader, MuLawTable) {
  struct Case {
    uint8_t in;
    int16_t out;
  } cases[] = {{0xFF, 0},   {0x80, 31616}, {0x00, -31616}, {0x7F, 0}, {0xF0, 120},
               {0xEF, 128},  // (0xEF - 0xEF) * 4 + 0x20 = 32, times 4
               {0xE0, 368},  // (0xEF - 0xE0) * 4 + 0x20 = 92, times 4
               {0x90, 15744},  // (0x9F - 0x90) * 128 + 0x7E0 = 3936, times 4
               {0x10, -15744}};
  for (const Case& c : cases) EXPECT_EQ(Nimb::MuLawToLinear(c.in), c.out) << int(c.in);
}

TEST(AuReader, EncodingsAndSizes) {
  PcmSound s;
  ASSERT_TRUE(ReadAu(Au(1, 8000, 1, {0x80, 0x00, 0xFF}), s));
  EXPECT_EQ(s.bitsPerSample, 16);
  EXPECT_EQ(s.samplesPerSec, 8000u);
  // Each mu-law byte grows to two, low byte first: 31616 is 0x7B80, stored as 0x80, 0x7B, and
  // -31616 is 0x8480.
  EXPECT_EQ(s.data, (std::vector<uint8_t>{0x80, 0x7B, 0x80, 0x84, 0, 0}));  // 31616, -31616, 0

  ASSERT_TRUE(ReadAu(Au(2, 11025, 2, {0x00, 0x7F, 0x80, 0xFF}), s));
  EXPECT_EQ(s.bitsPerSample, 8);
  EXPECT_EQ(s.channels, 2);
  // Signed AU samples become the unsigned samples 8-bit buffers play.
  EXPECT_EQ(s.data, (std::vector<uint8_t>{0x80, 0xFF, 0x00, 0x7F}));

  EXPECT_FALSE(ReadAu(Au(3, 8000, 1, {1, 2}), s)) << "16-bit linear is not read";
  EXPECT_FALSE(ReadAu(Au(1, 8000, 1, {1, 2}, 0xFFFFFF00), s)) << "size beyond the file";
  EXPECT_FALSE(ReadAu(Au(1, 8000, 0, {1, 2}), s)) << "no channels";
}

TEST(OggReader, DecodesWholeStreams) {
  TempFolder folder;
  ASSERT_TRUE(MakeOggTone(folder / "tone.ogg", 22050, 0.5));
  std::vector<uint8_t> bytes = ReadFile(folder / "tone.ogg");
  PcmSound s;
  MemoryByteReader in(bytes.data(), bytes.size());
  ASSERT_TRUE(Nimb::ReadOggSound(in, s));
  EXPECT_EQ(s.channels, 1);
  EXPECT_EQ(s.samplesPerSec, 22050u);
  EXPECT_EQ(s.bitsPerSample, 16);
  // Half a second at 22050 Hz is 11025 samples of two bytes each, with no decoder padding left at
  // either end.
  EXPECT_EQ(s.data.size(), 22050u / 2 * 2);
  std::vector<uint8_t> junk(200, 'x');
  MemoryByteReader bad(junk.data(), junk.size());
  EXPECT_FALSE(Nimb::ReadOggSound(bad, s));
}

class SoundFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { host_.SetQuiet(true); }
  // Each call gives a manager that has loaded nothing yet, on the same host and folder, so what an
  // earlier manager left on disk is all it can find. A failed start is recorded as a test failure,
  // but the manager is still returned.
  std::unique_ptr<DSoundManager> NewManager() {
    auto m = std::make_unique<DSoundManager>(kWindow, false, host_);
    EXPECT_TRUE(m->Initialized());
    return m;
  }
  // The cache file as the disk knows it, with forward slashes; GetCachePath puts a backslash after
  // "cached".
  std::string CacheFile(const std::string& path) { return folder_.Path() + "/appdata/cached/" + path + ".wav"; }

  // Must stay declared before host_, whose initializer reads its path.
  TempFolder folder_;
  PlainAudioHost host_{folder_.Path() + "/appdata/"};
};

TEST_F(SoundFilesTest, ExtensionOrderFallsThroughBadFormats) {
  // The WAV file is tried first but holds floating point, which the reader refuses, so the 8000 Hz
  // of the AU file shows that loading went on to the next extension.
  WriteFile(folder_ / "sfx.wav", Riff({Fmt(3, 1, 44100, 32), Data16({1, 2})}));
  WriteFile(folder_ / "sfx.au", Au(1, 8000, 1, {0x80}));
  auto m = NewManager();
  int id = m->LoadSound("sfx");
  ASSERT_EQ(id, 511);
  EXPECT_EQ(m->SourceBuffer(id)->Format().samplesPerSec, 8000u);
  EXPECT_EQ(m->SourceBuffer(id)->Samples(), (std::vector<uint8_t>{0x80, 0x7B}));
  EXPECT_TRUE(fs::exists(CacheFile("sfx"))) << "decoded AU sounds are cached";
}

TEST_F(SoundFilesTest, ASoundFileLargerThanOneCanBeIsRefusedNamingIt) {
  const size_t limit = static_cast<size_t>(Nimb::kMaxSoundFileBytes);
  ASSERT_EQ(limit, 16u << 20);
  auto m = NewManager();
  // The limit is inclusive: 16777216 bytes still load and 16777217 do not. The message must appear
  // for the refused size and stay away for the other two.
  for (size_t size : {limit - 1, limit, limit + 1}) {
    WriteFile(folder_ / "big.wav", WavOfSize(size));
    ::testing::internal::CaptureStderr();
    const bool loaded = m->LoadWAVSound(7, "big.wav");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(loaded, size <= limit) << size;
    EXPECT_EQ(said.find("big.wav: 16777217 bytes, larger than a sound file can be") != std::string::npos, size > limit)
        << said;
  }
}

TEST_F(SoundFilesTest, WavSoundsAreNeverCached) {
  WriteFile(folder_ / "sounds/w.wav", MonoWav({1, 2}));
  auto m = NewManager();
  ASSERT_EQ(m->LoadSound("sounds/w"), 511);
  EXPECT_FALSE(fs::exists(CacheFile("sounds/w")));
  // The cache subfolder is made although no file is written into it.
  EXPECT_TRUE(fs::is_directory(folder_.Path() + "/appdata/cached/sounds"));
}

TEST_F(SoundFilesTest, CacheFileLayout) {
  ASSERT_TRUE(MakeOggTone(folder_ / "sounds/x.ogg", 22050, 0.25));
  auto m = NewManager();
  int id = m->LoadSound("sounds/x");
  ASSERT_EQ(id, 511);
  EXPECT_EQ(m->GetCachePath("sounds/x"), folder_.Path() + "/appdata/cached\\sounds/x.wav");
  std::vector<uint8_t> f = ReadFile(CacheFile("sounds/x"));
  const std::vector<uint8_t>& pcm = m->SourceBuffer(id)->Samples();
  const std::string source = "sounds/x.ogg";
  const size_t n = source.size();
  // In order: RIFF header 12, format chunk 24, "dep " header 8, name length and time 10, the name,
  // "xor " chunk 9, "data" header 8, samples. With the 12-character name here, "xor " starts at
  // 66, "data" at 75 and the samples at 83. The one-byte "xor " body gets no pad byte, so a reader
  // that rounds chunks up to even sizes would lose its place.
  ASSERT_EQ(f.size(), 12 + 24 + 8 + 10 + n + 9 + 8 + pcm.size());
  EXPECT_EQ(Text(f, 0, 4), "RIFF");
  EXPECT_EQ(LE32(f, 4), f.size() - 8);
  EXPECT_EQ(Text(f, 8, 8), "WAVEfmt ");
  EXPECT_EQ(LE32(f, 16), 16u);
  EXPECT_EQ(LE16(f, 20), 1);
  EXPECT_EQ(LE16(f, 22), 1);
  EXPECT_EQ(LE32(f, 24), 22050u);
  EXPECT_EQ(LE32(f, 28), 44100u);
  EXPECT_EQ(LE16(f, 32), 2);
  EXPECT_EQ(LE16(f, 34), 16);
  EXPECT_EQ(Text(f, 36, 4), "dep ");
  EXPECT_EQ(LE32(f, 40), n + 10);
  EXPECT_EQ(LE16(f, 44), n);
  EXPECT_EQ(Text(f, 46, n), source);
  // The low half of the time comes first, straight after the name.
  uint64_t time = LE32(f, 46 + n) | (static_cast<uint64_t>(LE32(f, 50 + n)) << 32);
  EXPECT_EQ(time, DiskFileTime(folder_ / "sounds/x.ogg"));
  EXPECT_EQ(Text(f, 54 + n, 4), "xor ");
  EXPECT_EQ(LE32(f, 58 + n), 1u);
  const uint8_t scramble = f[62 + n];
  EXPECT_EQ(Text(f, 63 + n, 4), "data");
  EXPECT_EQ(LE32(f, 67 + n), pcm.size());
  for (size_t i = 0; i < pcm.size(); ++i) ASSERT_EQ(f[71 + n + i] ^ scramble, pcm[i]) << i;
}

TEST_F(SoundFilesTest, CacheIsReusedUntilTheSourceChanges) {
  ASSERT_TRUE(MakeOggTone(folder_ / "sounds/y.ogg", 22050, 0.25));
  std::vector<uint8_t> decoded;
  {
    auto m = NewManager();
    ASSERT_EQ(m->LoadSound("sounds/y"), 511);
    decoded = m->SourceBuffer(511)->Samples();
  }
  // Mark the cache file so that a read from it shows.
  std::vector<uint8_t> cache = ReadFile(CacheFile("sounds/y"));
  // The file ends with the samples, so this changes the last one. The flip survives unscrambling,
  // since XOR can be applied in any order: the loaded byte is the decoded one ^ 0x55.
  cache.back() ^= 0x55;
  WriteFile(CacheFile("sounds/y"), cache);
  {
    auto m = NewManager();
    ASSERT_EQ(m->LoadSound("sounds/y"), 511);
    EXPECT_EQ(m->SourceBuffer(511)->Samples().back(), decoded.back() ^ 0x55);
  }
  // A newer source makes the cache stale: decoded again and written with the new time.
  fs::last_write_time(folder_ / "sounds/y.ogg", fs::last_write_time(folder_ / "sounds/y.ogg") + std::chrono::seconds(10));
  {
    auto m = NewManager();
    ASSERT_EQ(m->LoadSound("sounds/y"), 511);
    // Equal samples prove that the marked cache file was passed over, since its last byte would
    // differ.
    EXPECT_EQ(m->SourceBuffer(511)->Samples(), decoded);
  }
  std::vector<uint8_t> rewritten = ReadFile(CacheFile("sounds/y"));
  const size_t n = std::string("sounds/y.ogg").size();
  uint64_t time = LE32(rewritten, 46 + n) | (static_cast<uint64_t>(LE32(rewritten, 50 + n)) << 32);
  EXPECT_EQ(time, DiskFileTime(folder_ / "sounds/y.ogg"));
}

TEST_F(SoundFilesTest, PathsWithoutACacheFile) {
  WriteFile(folder_ / "sub/z.au", Au(1, 8000, 1, {0x80, 0x00}));
  auto m = NewManager();
  // An empty GetCachePath means that the sound is not cached. The third path leaves the folder and
  // comes back into it by name, so it reaches the same file as "sub/z" and is still refused a
  // cache file.
  struct Case {
    std::string path;
    bool cached;
  } cases[] = {
      {folder_ / "sub/z", false},  // absolute
      {"sub/../sub/z", false},     // would climb out of the cache folder
      {"../" + fs::path(folder_.Path()).filename().string() + "/sub/z", false},
      {"sub/z", true},
      {"ab", false},               // too short
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!m->GetCachePath(c.path).empty(), c.cached) << c.path;
  }
  // Sounds without a cache path must still load, straight from their source. The checks below also
  // show that asking for the path of "sub/z" above created no folder.
  ASSERT_GE(m->LoadSound("sub/../sub/z"), 0);
  ASSERT_GE(m->LoadSound(folder_ / "sub/z"), 0);
  EXPECT_FALSE(fs::exists(folder_.Path() + "/appdata/sub"));
  EXPECT_FALSE(fs::exists(folder_.Path() + "/appdata/cached/sub"));
}

// An archive layer holding one entry, served from a file elsewhere, with a settable time.
class OneEntryArchive : public Nimb::PakInterfaceBase {
 public:
  // The entry is stored in the form Key gives, so lookups ignore case and the kind of slash.
  OneEntryArchive(std::string entry, std::string backing) : entry_(Key(entry)), backing_(std::move(backing)) {}
  // Reported by FindFirstFile as the entry's last write time; the backing file's own time is not
  // used there.
  uint64_t time = 0;

  static std::string Key(std::string name) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : name) c = c == '\\' ? '/' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
  }
  bool Holds(const char* name) const { return name && Key(name) == entry_; }

  // The entry is opened for reading whatever the mode says, while other names go to the disk with
  // the caller's mode. The returned PFILE belongs to the caller until FClose deletes it.
  Nimb::PFILE* FOpen(const char* name, const char* mode) override {
    FILE* fp = Holds(name) ? std::fopen(backing_.c_str(), "rb") : Nimb::DiskFOpen(name, mode);
    if (!fp) return nullptr;
    auto* f = new Nimb::PFILE;
    f->mFP = fp;
    return f;
  }
  int FClose(Nimb::PFILE* f) override {
    int r = std::fclose(f->mFP);
    delete f;
    return r;
  }
  int FSeek(Nimb::PFILE* f, long offset, int origin) override { return std::fseek(f->mFP, offset, origin); }
  int FTell(Nimb::PFILE* f) override { return static_cast<int>(std::ftell(f->mFP)); }
  size_t FRead(void* b, int size, int count, Nimb::PFILE* f) override {
    return std::fread(b, static_cast<size_t>(size), static_cast<size_t>(count), f->mFP);
  }
  int FGetC(Nimb::PFILE* f) override { return std::fgetc(f->mFP); }
  int FGetWC(Nimb::PFILE* f) override { return Nimb::DiskFGetWC(f->mFP); }
  int UnGetC(int c, Nimb::PFILE* f) override { return std::ungetc(c, f->mFP); }
  char* FGetS(char* b, int n, Nimb::PFILE* f) override { return std::fgets(b, n, f->mFP); }
  int FEof(Nimb::PFILE* f) override { return std::feof(f->mFP); }
  // Files on disk count here too, whereas IsInPak answers for the archive's entry alone.
  bool FileExists(const std::string& name) override { return Holds(name.c_str()) || Nimb::DiskFileExists(name.c_str()); }
  bool IsInPak(const std::string& name) override { return Holds(name.c_str()); }
  bool IsStemInPak(const std::string&) override { return false; }
  Nimb::PakFindHandle FindFirstFile(const char* pattern, Nimb::PakFindFileData* data) override {
    std::string p = Key(pattern);
    // Patterns must end in '*', and what stands before it must begin the entry: "sounds\p.*"
    // becomes "SOUNDS/P.*" and matches "SOUNDS/P.OGG".
    if (p.empty() || p.back() != '*' || entry_.compare(0, p.size() - 1, p, 0, p.size() - 1) != 0)
      return Nimb::InvalidFindHandle();
    // Gives the name without its folder. With no slash, rfind returns npos, and adding 1 wraps to
    // 0, which keeps the whole name.
    std::string name = entry_.substr(entry_.rfind('/') + 1);
    std::strncpy(data->cFileName, name.c_str(), sizeof data->cFileName - 1);
    data->dwFileAttributes = 0;
    data->ftLastWriteTime = time;
    return this;
  }
  bool FindNextFile(Nimb::PakFindHandle, Nimb::PakFindFileData*) override { return false; }
  bool FindClose(Nimb::PakFindHandle) override { return true; }

 private:
  std::string entry_;
  std::string backing_;
};

TEST_F(SoundFilesTest, ArchiveEntriesMakeTheCacheStaleWhenTheyChange) {
  ASSERT_TRUE(MakeOggTone(folder_ / "elsewhere.ogg", 22050, 0.25));
  OneEntryArchive archive("sounds/p.ogg", folder_ / "elsewhere.ogg");
  archive.time = 0x01D0000012345678ull;
  Nimb::ClearPakPtr();
  ASSERT_TRUE(Nimb::PublishPakPtr(&archive));
  // Declared after the archive and so destroyed before it: the published pointer is cleared while
  // the archive still exists, also when an ASSERT leaves the test early.
  struct Unpublish {
    ~Unpublish() { Nimb::ClearPakPtr(); }
  } unpublish;

  auto recordedTime = [&] {
    std::vector<uint8_t> f = ReadFile(CacheFile("sounds/p"));
    const size_t n = std::string("sounds/p.ogg").size();
    // A cache file too short to hold the time gives 0, which differs from both times the test
    // expects.
    return f.size() < 54 + n ? 0 : LE32(f, 46 + n) | (static_cast<uint64_t>(LE32(f, 50 + n)) << 32);
  };
  {
    auto m = NewManager();
    ASSERT_EQ(m->LoadSound("sounds/p"), 511);
  }
  // The cache records the time the archive reports, not the disk time of elsewhere.ogg.
  EXPECT_EQ(recordedTime(), archive.time);
  archive.time += 1;  // a new archive with a changed entry
  {
    auto m = NewManager();
    ASSERT_EQ(m->LoadSound("sounds/p"), 511);
  }
  // One tick of difference is enough to make the cache stale, and the sound is written again with
  // the new time.
  EXPECT_EQ(recordedTime(), archive.time);
}

}  // namespace

}  // namespace sound_files_test
