// The first image of a GIF file, decoded by our own LZW reader. Bad files (an index past
// the colour table, no colour table, a minimum code size above 11, a file that ends inside
// its blocks) load nothing; a code stream that simply stops early leaves the rest of the
// picture transparent black.
#include <cstring>
#include <memory>
#include <vector>

#include "engine/base/LittleEndian.h"
#include "engine/base/PakInterfaceBase.h"
#include "engine/res/ImageCodecs.h"

namespace Nimb {
namespace ImageLib {

namespace {

constexpr int kMaxCodes = 4096;

struct GifFile {
  PFILE* f;
  bool ok = true;  // false once the file ended inside a block

  int Byte() {
    uint8_t b;
    if (p_fread(&b, 1, 1, f) != 1) {
      ok = false;
      return -1;
    }
    return b;
  }
  int Word() {
    uint8_t b[2];
    return Bytes(b, 2) ? LoadU16(b) : -1;
  }
  bool Bytes(void* dst, int n) {
    if (n > 0 && p_fread(dst, 1, n, f) != static_cast<size_t>(n)) ok = false;
    return ok;
  }
  // Reads one data sub-block; returns its length (0 ends the data), -1 on a short file.
  int SubBlock(uint8_t* dst) {
    int n = Byte();
    if (n <= 0) return n;
    return Bytes(dst, n) ? n : -1;
  }
  bool SkipSubBlocks() {
    uint8_t buf[256];
    int n;
    while ((n = SubBlock(buf)) > 0) {
    }
    return n == 0;
  }
};

bool ReadColorTable(GifFile& in, int flags, std::vector<uint32_t>* table) {
  int entries = 1 << ((flags & 7) + 1);
  table->resize(entries);
  for (int i = 0; i < entries; ++i) {
    uint8_t rgb[3];
    if (!in.Bytes(rgb, 3)) return false;
    (*table)[i] = 0xFF000000u | (uint32_t(rgb[0]) << 16) | (uint32_t(rgb[1]) << 8) | rgb[2];
  }
  return true;
}

// Bits from the data sub-blocks, least significant first.
class CodeReader {
 public:
  explicit CodeReader(GifFile& in) : in_(in) {}
  // The next code of size bits; -1 when the data ran out (end of sub-blocks or of file).
  int Next(int size) {
    while (bitCount_ < size) {
      if (pos_ >= len_) {
        if (finished_) return -1;
        int n = in_.SubBlock(buf_);
        if (n <= 0) {
          finished_ = true;
          return -1;
        }
        len_ = n;
        pos_ = 0;
      }
      bits_ |= static_cast<uint32_t>(buf_[pos_++]) << bitCount_;
      bitCount_ += 8;
    }
    int code = static_cast<int>(bits_ & ((1u << size) - 1));
    bits_ >>= size;
    bitCount_ -= size;
    return code;
  }

 private:
  GifFile& in_;
  uint8_t buf_[256];
  int len_ = 0, pos_ = 0;
  uint32_t bits_ = 0;
  int bitCount_ = 0;
  bool finished_ = false;
};

// Decodes the LZW stream into indices (at most count of them). False on a bad stream.
bool DecodeIndices(GifFile& in, int minCodeSize, std::vector<uint8_t>* out, size_t count) {
  if (minCodeSize > 11) return false;  // the tables hold 4096 codes
  const int clear = 1 << minCodeSize, end = clear + 1;
  std::vector<uint16_t> prefix(kMaxCodes);
  std::vector<uint8_t> suffix(kMaxCodes);
  std::vector<uint8_t> stack(kMaxCodes + 1);
  for (int i = 0; i < clear; ++i) suffix[i] = static_cast<uint8_t>(i);

  int size = minCodeSize + 1, nextFree = clear + 2, previous = -1;
  uint8_t first = 0;
  CodeReader reader(in);
  while (out->size() < count) {
    int code = reader.Next(size);
    if (code < 0 || code == end || code > nextFree) break;
    if (code == clear) {
      size = minCodeSize + 1;
      nextFree = clear + 2;
      previous = -1;
      continue;
    }
    if (previous < 0) {
      if (code >= clear) break;  // nothing to expand yet
      out->push_back(static_cast<uint8_t>(code));
      first = static_cast<uint8_t>(code);
      previous = code;
      continue;
    }
    int sp = 0, walk = code;
    if (code == nextFree) {
      stack[sp++] = first;
      walk = previous;
    }
    while (walk >= clear) {
      stack[sp++] = suffix[walk];
      walk = prefix[walk];
    }
    first = static_cast<uint8_t>(walk);
    stack[sp++] = first;
    while (sp > 0 && out->size() < count) out->push_back(stack[--sp]);
    prefix[nextFree] = static_cast<uint16_t>(previous);
    suffix[nextFree] = first;
    ++nextFree;
    previous = code;
    if (nextFree >= kMaxCodes) break;  // a full dictionary ends the picture
    if (nextFree >= (1 << size)) ++size;
  }
  if (!in.ok) return false;
  return true;
}

Image* ReadGIF(GifFile& in) {
  char signature[6];
  if (!in.Bytes(signature, 6) || (std::memcmp(signature, "GIF87", 5) != 0 && std::memcmp(signature, "GIF89", 5) != 0))
    return nullptr;
  in.Word();
  in.Word();
  int flags = in.Byte();
  in.Byte();
  in.Byte();
  if (!in.ok) return nullptr;
  std::vector<uint32_t> globalTable;
  if ((flags & 0x80) && !ReadColorTable(in, flags, &globalTable)) return nullptr;

  int transparent = -1;
  for (;;) {
    int block = in.Byte();
    if (block < 0 || block == ';') return nullptr;
    if (block == ',') break;
    if (block != '!') continue;
    int label = in.Byte();
    if (label < 0) return nullptr;
    if (label == 0xF9) {
      uint8_t buf[256];
      int n;
      while ((n = in.SubBlock(buf)) > 0)
        if (n >= 4) transparent = (buf[0] & 1) ? buf[3] : -1;
      if (n < 0) return nullptr;
    } else if (!in.SkipSubBlocks()) {
      return nullptr;  // comments, application blocks and the rest carry nothing we use
    }
  }

  in.Word();
  in.Word();
  int width = in.Word(), height = in.Word();
  int imageFlags = in.Byte();
  if (!in.ok || width <= 0 || height <= 0) return nullptr;
  size_t count = static_cast<size_t>(width) * height;
  if (count > gMaxImagePixels) return nullptr;
  std::vector<uint32_t> localTable;
  if ((imageFlags & 0x80) && !ReadColorTable(in, imageFlags, &localTable)) return nullptr;
  const std::vector<uint32_t>& table = (imageFlags & 0x80) ? localTable : globalTable;
  if (table.empty()) return nullptr;

  int minCodeSize = in.Byte();
  if (minCodeSize < 0) return nullptr;
  std::vector<uint8_t> indices;
  indices.reserve(count);
  if (!DecodeIndices(in, minCodeSize, &indices, count)) return nullptr;

  auto image = std::make_unique<Image>(width, height);
  // Rows in picture order: the interlaced passes start at rows 0, 4, 2 and 1.
  std::vector<int> rows;
  rows.reserve(height);
  if (imageFlags & 0x40) {
    static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = kStart[pass]; y < height; y += kStep[pass]) rows.push_back(y);
  } else {
    for (int y = 0; y < height; ++y) rows.push_back(y);
  }
  for (size_t i = 0; i < indices.size(); ++i) {
    int index = indices[i];
    if (index >= static_cast<int>(table.size())) return nullptr;
    uint32_t pixel = index == transparent ? 0 : table[index];
    image->mBits[static_cast<size_t>(rows[i / width]) * width + i % width] = pixel;
  }
  return image.release();
}

}  // namespace

Image* GetGIFImage(const std::string& fileName) {
  PFILE* f = OpenImageFile(fileName);
  if (!f) return nullptr;
  GifFile in{f};
  Image* image = ReadGIF(in);
  p_fclose(f);
  return image;
}

}  // namespace ImageLib
}  // namespace Nimb
