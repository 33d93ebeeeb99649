// A small JPEG 2000 decoder library over OpenJPEG, exporting the functions the engine's
// image reader looks up by name.
#include "platform/j2k-codec/J2KCodec.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The reader looks the functions up by name, so they need unmangled C names that stay visible even
// in a build that hides symbols by default.
#define J2K_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Kept per thread and written only on failure: a later success does not reset it, so it means
// something only right after a call that failed.
thread_local int gLastError = 0;

// These values leave the library as plain ints; a new one needs its text in J2K_getErrorStr too.
enum Error { kOk = 0, kBadArgument = 1, kReadFailed = 2, kNotJ2K = 3, kHeaderFailed = 4, kDecodeFailed = 5,
             kBufferTooSmall = 6 };

// What a caller's handle points to. It keeps the whole file in data, because each decode starts
// again from the first byte; pos is the place the stream callbacks have reached. The three
// pointers are OpenJPEG objects owned here and freed by Release, as there is no destructor to do
// it.
struct Codec {
  std::vector<uint8_t> data;
  size_t pos = 0;
  opj_image_t* header = nullptr;
  opj_codec_t* codec = nullptr;
  opj_stream_t* stream = nullptr;
};

// Gives what is left when less than asked remains, and -1, OpenJPEG's sign for the end, once
// nothing does: with 10 bytes and pos 8, a request for 16 returns 2, the next one -1.
OPJ_SIZE_T StreamRead(void* buffer, OPJ_SIZE_T bytes, void* user) {
  Codec* c = static_cast<Codec*>(user);
  if (c->pos >= c->data.size()) return static_cast<OPJ_SIZE_T>(-1);
  size_t n = std::min<size_t>(bytes, c->data.size() - c->pos);
  std::memcpy(buffer, c->data.data() + c->pos, n);
  c->pos += n;
  return n;
}

// Stops at either end of the data and reports the distance really moved: from 90 of 100 bytes, a
// skip of 20 moves 10.
OPJ_OFF_T StreamSkip(OPJ_OFF_T bytes, void* user) {
  Codec* c = static_cast<Codec*>(user);
  OPJ_OFF_T target = std::clamp<OPJ_OFF_T>(static_cast<OPJ_OFF_T>(c->pos) + bytes, 0,
                                          static_cast<OPJ_OFF_T>(c->data.size()));
  OPJ_OFF_T moved = target - static_cast<OPJ_OFF_T>(c->pos);
  c->pos = static_cast<size_t>(target);
  return moved;
}

// An offset equal to the size is accepted; the next read then reports the end.
OPJ_BOOL StreamSeek(OPJ_OFF_T offset, void* user) {
  Codec* c = static_cast<Codec*>(user);
  if (offset < 0 || static_cast<size_t>(offset) > c->data.size()) return OPJ_FALSE;
  c->pos = static_cast<size_t>(offset);
  return OPJ_TRUE;
}

void Quiet(const char*, void*) {}

// Leaves data alone, so ReadHeader can build everything anew from it. Clearing the pointers makes
// a second call harmless and lets J2K_GetInfo see that there is no header.
void Release(Codec* c) {
  if (c->stream) opj_stream_destroy(c->stream);
  if (c->codec) opj_destroy_codec(c->codec);
  if (c->header) opj_image_destroy(c->header);
  c->stream = nullptr;
  c->codec = nullptr;
  c->header = nullptr;
}

// The decoder keeps several kilobytes for every component of every tile as soon as it
// reads the header, so a few header bytes could promise gigabytes. No picture of ours
// comes near this many tile-components.
constexpr uint64_t kMaxTileComponents = 4096;

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Where the code stream starts: at 0 for a bare code stream, else inside the boxed file's
// code stream box. Past the end when there is none.
size_t CodestreamStart(const std::vector<uint8_t>& d, OPJ_CODEC_FORMAT format) {
  if (format == OPJ_CODEC_J2K) return 0;
  size_t pos = 0;
  // The length check at the bottom keeps pos within the data, so this unsigned subtraction cannot
  // wrap.
  while (d.size() - pos >= 8) {
    uint64_t length = Be32(&d[pos]);
    size_t header = 8;
    // A length of 1 means that the real one follows the type as 64 bits, which makes the box
    // header 16 bytes long.
    if (length == 1) {
      if (d.size() - pos < 16) break;
      length = uint64_t(Be32(&d[pos + 8])) << 32 | Be32(&d[pos + 12]);
      header = 16;
    } else if (length == 0) {
      length = d.size() - pos;  // the last box runs to the end
    }
    // Tested before the length is checked, so a code stream box is found even when its stated
    // length runs past the data.
    if (std::memcmp(&d[pos + 4], "jp2c", 4) == 0) return pos + header;
    // A box shorter than its own header could hold the loop in place; one longer than the rest
    // would carry pos past the end.
    if (length < header || length > d.size() - pos) break;
    pos += static_cast<size_t>(length);
  }
  return d.size();
}

// True when the code stream's size marker can be read and asks for a bounded number of
// tile-components.
bool SizeMarkerBounded(const std::vector<uint8_t>& d, OPJ_CODEC_FORMAT format) {
  // Start of code stream, then the size marker: length, capabilities, then the image and
  // tile extents and offsets (eight 32-bit numbers) and the component count.
  const size_t at = CodestreamStart(d, format);
  // With no code stream, at equals the size, nothing remains and the file is refused here.
  if (at > d.size() || d.size() - at < 4 + 2 + 2 + 32 + 2) return false;
  const uint8_t* p = &d[at];
  if (p[0] != 0xFF || p[1] != 0x4F || p[2] != 0xFF || p[3] != 0x51) return false;
  // Skips the two markers, the length and the capabilities. The image offsets at v + 8 and v + 12
  // are not needed for the count.
  const uint8_t* v = p + 8;
  const uint64_t width = Be32(v), height = Be32(v + 4), tileWidth = Be32(v + 16), tileHeight = Be32(v + 20);
  const uint64_t tileX = Be32(v + 24), tileY = Be32(v + 28);
  const uint64_t components = uint64_t(v[32]) << 8 | v[33];
  if (tileWidth == 0 || tileHeight == 0 || width <= tileX || height <= tileY) return false;
  // Tiles are counted from the tile offset, rounding up: a width of 1000 with offset 0 and tiles
  // of 256 gives 1255 / 256 = 4 columns.
  const uint64_t columns = (width - tileX + tileWidth - 1) / tileWidth;
  const uint64_t rows = (height - tileY + tileHeight - 1) / tileHeight;
  // Bounding each factor first keeps the product below within 64 bits.
  if (columns > kMaxTileComponents || rows > kMaxTileComponents) return false;
  return components > 0 && columns * rows * components <= kMaxTileComponents;
}

// Sets up the codec and reads the header; the data was read whole beforehand.
bool ReadHeader(Codec* c, int reduce) {
  // The reduction has to be set before the header is read, so every call drops the old codec,
  // stream and picture and starts over.
  Release(c);
  c->pos = 0;
  static const uint8_t kJp2Box[] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' '};
  static const uint8_t kJp2Magic[] = {0x0D, 0x0A, 0x87, 0x0A};
  static const uint8_t kCodestream[] = {0xFF, 0x4F, 0xFF, 0x51};
  OPJ_CODEC_FORMAT format;
  const auto& d = c->data;
  if (d.size() >= 8 && std::memcmp(d.data(), kJp2Box, 8) == 0) format = OPJ_CODEC_JP2;
  else if (d.size() >= 4 && std::memcmp(d.data(), kJp2Magic, 4) == 0) format = OPJ_CODEC_JP2;
  else if (d.size() >= 4 && std::memcmp(d.data(), kCodestream, 4) == 0) format = OPJ_CODEC_J2K;
  else {
    gLastError = kNotJ2K;
    return false;
  }
  if (!SizeMarkerBounded(d, format)) {
    gLastError = kHeaderFailed;
    return false;
  }
  c->codec = opj_create_decompress(format);
  opj_set_info_handler(c->codec, Quiet, nullptr);
  opj_set_warning_handler(c->codec, Quiet, nullptr);
  opj_set_error_handler(c->codec, Quiet, nullptr);
  opj_dparameters_t params;
  opj_set_default_decoder_parameters(&params);
  // The number of halvings to leave out while decoding: 2 gives a quarter of the width and height.
  params.cp_reduce = static_cast<OPJ_UINT32>(std::max(reduce, 0));
  c->stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
  // No free function is given: the stream only borrows c, and destroying it must not delete the
  // Codec.
  opj_stream_set_user_data(c->stream, c, nullptr);
  opj_stream_set_user_data_length(c->stream, c->data.size());
  opj_stream_set_read_function(c->stream, StreamRead);
  opj_stream_set_skip_function(c->stream, StreamSkip);
  opj_stream_set_seek_function(c->stream, StreamSeek);
  if (!opj_setup_decoder(c->codec, &params) || !opj_read_header(c->stream, c->codec, &c->header)) {
    gLastError = kHeaderFailed;
    Release(c);
    return false;
  }
  return true;
}

// Maps a picture position to the component's own grid and returns its value as 8 bits. A component
// at half width has dx 2, so x 5 reads column 2; the last column and row serve for positions
// beyond them. Needs data and a size of at least 1 by 1, which J2K_Decode checks first.
int Sample(const opj_image_comp_t& comp, int x, int y) {
  int cx = std::min<int>(x / static_cast<int>(std::max<OPJ_UINT32>(comp.dx, 1)), static_cast<int>(comp.w) - 1);
  int cy = std::min<int>(y / static_cast<int>(std::max<OPJ_UINT32>(comp.dy, 1)), static_cast<int>(comp.h) - 1);
  int v = comp.data[static_cast<size_t>(cy) * comp.w + cx];
  // Moves signed values up to start from zero: at 8 bits, -128 becomes 0. The shifts then fit
  // other depths, so a 12-bit 4095 becomes 255.
  if (comp.sgnd) v += 1 << (comp.prec - 1);
  if (comp.prec > 8) v >>= comp.prec - 8;
  else if (comp.prec < 8) v <<= 8 - comp.prec;
  return std::clamp(v, 0, 255);
}

// The key counts only at the start or after a comma: in "bpp=4,rl=2", "rl" gives 2, while "url=3"
// would not match it. Reading stops at the first character that is no digit, and a value without
// digits gives 0.
int OptionValue(const char* options, const char* key, int fallback) {
  if (!options) return fallback;
  std::string text = options;
  std::string want = std::string(key) + "=";
  size_t at = 0;
  while ((at = text.find(want, at)) != std::string::npos) {
    if (at == 0 || text[at - 1] == ',') return std::atoi(text.c_str() + at + want.size());
    at += want.size();
  }
  return fallback;
}

}  // namespace

// Equal to kJ2KMinVersion, the lowest the reader accepts; the two must agree.
J2K_EXPORT int J2K_getVersion() { return 0x120000; }

// Copies the whole stream into memory, so the callbacks are not used after the return. close runs
// once reading has ended, whether or not the header proves good, but not when the arguments are
// refused or the seek fails.
J2K_EXPORT void* J2K_OpenCustom(void* data, J2K_Callbacks* callbacks) {
  if (!callbacks || !callbacks->seek || !callbacks->read) {
    gLastError = kBadArgument;
    return nullptr;
  }
  auto* c = new Codec;
  if (callbacks->seek(data, 0) != 0) {
    gLastError = kReadFailed;
    delete c;
    return nullptr;
  }
  char chunk[16384];
  // Zero or a negative count ends the loop alike; whether enough arrived is left to ReadHeader.
  int n;
  while ((n = callbacks->read(chunk, sizeof chunk, data)) > 0) c->data.insert(c->data.end(), chunk, chunk + n);
  if (callbacks->close) callbacks->close(data);
  if (!ReadHeader(c, 0)) {
    // ReadHeader leaves no OpenJPEG objects behind when it fails, so deleting is enough.
    delete c;
    return nullptr;
  }
  return c;
}

// An empty file opens but fails in ReadHeader as kNotJ2K, since no signature fits.
J2K_EXPORT void* J2K_OpenFile(const char* fileName) {
  FILE* f = fileName ? std::fopen(fileName, "rb") : nullptr;
  if (!f) {
    gLastError = kReadFailed;
    return nullptr;
  }
  auto* c = new Codec;
  char chunk[16384];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) c->data.insert(c->data.end(), chunk, chunk + n);
  std::fclose(f);
  if (!ReadHeader(c, 0)) {
    delete c;
    return nullptr;
  }
  return c;
}

J2K_EXPORT void J2K_Close(void* handle) {
  Codec* c = static_cast<Codec*>(handle);
  if (!c) return;
  Release(c);
  delete c;
}

// After a decode whose header could not be read again, the handle has no header and this answers
// kBadArgument.
J2K_EXPORT int J2K_GetInfo(void* handle, int* width, int* height, int* components) {
  Codec* c = static_cast<Codec*>(handle);
  if (!c || !c->header || !width || !height || !components) return gLastError = kBadArgument;
  *width = static_cast<int>(c->header->x1 - c->header->x0);
  *height = static_cast<int>(c->header->y1 - c->header->y0);
  *components = static_cast<int>(c->header->numcomps);
  return kOk;
}

// Rounds each corner by itself, not the width: a picture from x 1 to 4 at level 1 has corners 1
// and 2, so it is 1 wide, not 2. The limit of 31 keeps the divisor well within 64 bits.
J2K_EXPORT int J2K_GetResolutionDimensions(void* handle, int level, int* width, int* height) {
  Codec* c = static_cast<Codec*>(handle);
  if (!c || !c->header || !width || !height || level < 0 || level > 31) return gLastError = kBadArgument;
  // Each level halves the picture, rounding up.
  int64_t div = int64_t(1) << level;
  *width = static_cast<int>((int64_t(c->header->x1) + div - 1) / div - (int64_t(c->header->x0) + div - 1) / div);
  *height = static_cast<int>((int64_t(c->header->y1) + div - 1) / div - (int64_t(c->header->y0) + div - 1) / div);
  return kOk;
}

// Writes into the caller's buffer and allocates none. The handle can be decoded again at another
// level, since ReadHeader starts afresh from the kept bytes.
J2K_EXPORT int J2K_Decode(void* handle, unsigned char** buffer, int* size, const char* options, int* pitch) {
  Codec* c = static_cast<Codec*>(handle);
  if (!c || !buffer || !*buffer || !size || !pitch) return gLastError = kBadArgument;
  int level = OptionValue(options, "rl", 0);
  if (OptionValue(options, "bpp", 4) != 4) return gLastError = kBadArgument;
  if (!ReadHeader(c, level)) return gLastError;
  opj_image_t* image = c->header;
  if (!opj_decode(c->codec, c->stream, image) || !opj_end_decompress(c->codec, c->stream) || image->numcomps == 0) {
    return gLastError = kDecodeFailed;
  }
  // Sample indexes up to w - 1 and h - 1, so an empty component would make it read outside the
  // data.
  for (OPJ_UINT32 i = 0; i < image->numcomps; ++i)
    if (!image->comps[i].data || image->comps[i].w == 0 || image->comps[i].h == 0) return gLastError = kDecodeFailed;
  // A level outside 0 to 31 leaves both at zero, which the size check below refuses.
  int width = 0, height = 0;
  J2K_GetResolutionDimensions(handle, level, &width, &height);
  // The pitch may exceed the row, and the bytes after each row stay untouched. A picture of 100 by
  // 50 needs a pitch of at least 400, and with that a size of 20000.
  const int rowPitch = *pitch;
  // The caller sized its buffer from the resolution; a picture that disagrees is not written.
  if (width <= 0 || height <= 0 || int64_t(width) * 4 > rowPitch || int64_t(rowPitch) * height > *size)
    return gLastError = kBufferTooSmall;
  // One component is grey, two are grey and alpha, three are colour, four or more colour and
  // alpha; grey is copied to all three channels.
  bool color = image->numcomps >= 3;
  bool alpha = image->numcomps == 2 || image->numcomps >= 4;
  for (int y = 0; y < height; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(*buffer + static_cast<size_t>(y) * rowPitch);
    for (int x = 0; x < width; ++x) {
      int r = Sample(image->comps[0], x, y);
      int g = color ? Sample(image->comps[1], x, y) : r;
      int b = color ? Sample(image->comps[2], x, y) : r;
      int a = alpha ? Sample(image->comps[color ? 3 : 1], x, y) : 255;
      row[x] = (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
    }
  }
  return kOk;
}

J2K_EXPORT int J2K_getLastError() { return gLastError; }

// Returns string literals, which the caller must not free; an unknown code gets a text too, not
// null.
J2K_EXPORT const char* J2K_getErrorStr(int error) {
  switch (error) {
    case kOk: return "no error";
    case kBadArgument: return "bad argument";
    case kReadFailed: return "cannot read the data";
    case kNotJ2K: return "not a JPEG 2000 file";
    case kHeaderFailed: return "bad JPEG 2000 header";
    case kDecodeFailed: return "cannot decode the picture";
    case kBufferTooSmall: return "buffer too small for the picture";
    default: return "unknown error";
  }
}
