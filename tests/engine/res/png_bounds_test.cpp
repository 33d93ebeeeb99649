// PNG files that promise more than they hold: every chunk is bounded before libpng allocates
// it, and the problems found name the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/res/ImageCodecs.h"
#include "engine/res/ImageLib.h"
#include "tests/engine/res/ResTestSupport.h"

namespace png_bounds_test {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GV_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define GV_TEST_ASAN 1
#endif
#ifdef GV_TEST_ASAN
// The address sanitizer's allocation hooks (its header is not installed for every compiler).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#endif

using namespace restest;

namespace {

std::string BigEndian(uint32_t v) {
  return std::string{char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
}

uint32_t Crc(const std::string& bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

std::string Chunk(const std::string& type, const std::string& data) {
  return BigEndian(uint32_t(data.size())) + type + data + BigEndian(Crc(type + data));
}

const std::string kSignature = "\x89PNG\r\n\x1A\n";

// Width 1, height 1, 8-bit RGBA.
std::string Header() { return Chunk("IHDR", BigEndian(1) + BigEndian(1) + std::string{8, 6, 0, 0, 0}); }

// The one row (filter 0, then R G B A) in a stored deflate block, with its Adler-32.
std::string OnePixelData() {
  const std::string row{0, char(0x10), char(0x20), char(0x30), char(0xFF)};
  uint32_t a = 1, b = 0;
  for (unsigned char c : row) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  std::string z{char(0x78), char(0x01), char(0x01), char(0x05), char(0x00), char(0xFA), char(0xFF)};
  return Chunk("IDAT", z + row + BigEndian(b << 16 | a));
}

std::unique_ptr<Nimb::ImageLib::Image> Load(const std::string& name) {
  return std::unique_ptr<Nimb::ImageLib::Image>(Nimb::ImageLib::GetPNGImage(name));
}

#ifdef GV_TEST_ASAN
size_t gLargest = 0;
void NoteAllocation(const volatile void*, size_t size) {
  if (size > gLargest) gLargest = size;
}
void NoteFree(const volatile void*) {}
#endif

}  // namespace

TEST(PngBounds, ATinyFileClaimingAHugeChunkTakesNoMemoryForIt) {
#ifndef GV_TEST_ASAN
  GTEST_SKIP() << "allocation sizes are watched through the address sanitizer";
#else
  TempDir dir;
  // 112 bytes, whose sPLT chunk claims 2^31 - 1 bytes.
  std::string file = kSignature + Header() + BigEndian(0x7FFFFFFF) + "sPLT";
  file += std::string(112 - file.size(), 'x');
  ASSERT_EQ(file.size(), 112u);
  WriteFile("tiny.png", file);
  gLargest = 0;
  __sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteFree);
  testing::internal::CaptureStderr();
  auto image = Load("tiny.png");
  std::string said = testing::internal::GetCapturedStderr();
  __sanitizer_install_malloc_and_free_hooks(nullptr, nullptr);
  EXPECT_EQ(image, nullptr);
  EXPECT_LT(gLargest, size_t(1) << 20);
  EXPECT_NE(said.find("tiny.png"), std::string::npos) << said;
#endif
}

TEST(PngBounds, AncillaryChunksUpToTheLimitLoad) {
  TempDir dir;
  const size_t limit = Nimb::ImageLib::kMaxPngChunkBytes;
  struct Case {
    size_t length;
    bool loads;
  } cases[] = {{limit - 1, true}, {limit, true}, {limit + 1, false}};
  for (const Case& c : cases) {
    std::string text = "Comment" + std::string(1, '\0') + std::string(c.length - 8, 'c');
    WriteFile("text.png", kSignature + Header() + Chunk("tEXt", text) + OnePixelData() + Chunk("IEND", ""));
    testing::internal::CaptureStderr();
    auto image = Load("text.png");
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(image != nullptr, c.loads) << c.length;
    if (image) {
      EXPECT_EQ(image->mBits[0], 0xFF102030u) << c.length;
    } else {
      EXPECT_NE(said.find("text.png"), std::string::npos) << said;
    }
  }
}

namespace {

// Every reader opens its file through the one size check: a picture file of the limit loads,
// one byte more is refused before any reader sees it, with the file named.
TEST(PictureFileSize, AFileLargerThanAPictureCanBeIsRefusedNamingIt) {
  TempDir dir;
  const size_t limit = static_cast<size_t>(Nimb::ImageLib::kMaxImageFileBytes);
  ASSERT_EQ(limit, 32u << 20);
  // A valid picture with blank bytes after its end, which the reader never looks at.
  const std::string picture = kSignature + Header() + OnePixelData() + Chunk("IEND", "");
  for (size_t size : {limit - 1, limit, limit + 1}) {
    WriteFile("big.png", picture + std::string(size - picture.size(), '\0'));
    testing::internal::CaptureStderr();
    auto image = Load("big.png");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(image != nullptr, size <= limit) << size;
    EXPECT_EQ(said.find("big.png: 33554433 bytes, larger than a picture file can be") != std::string::npos, size > limit)
        << said;
  }
}

}  // namespace

}  // namespace png_bounds_test
