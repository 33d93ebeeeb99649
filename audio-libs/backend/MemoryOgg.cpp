/*
 * Lets the Tremor decoder read a byte range through read, seek and tell callbacks that move a
 * shared cursor. The constructor opens the stream and notes its format; Read and SeekFrame then
 * use that decoder, and answer 0 and false if the opening failed.
 */
#include "MemoryOgg.h"

#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace gvaudio {

MemoryOgg::MemoryOgg(const uint8_t* bytes, size_t size) : source_{bytes, size, 0} {
  file_ = std::make_unique<OggVorbis_File>();
  std::memset(file_.get(), 0, sizeof(OggVorbis_File));
  ov_callbacks callbacks{};
  callbacks.read_func = &MemoryOgg::ReadCallback;
  callbacks.seek_func = [](void* s, ogg_int64_t offset, int whence) {
    return MemoryOgg::SeekCallback(s, offset, whence);
  };
  // Nothing to close: the bytes belong to the caller.
  callbacks.close_func = nullptr;
  callbacks.tell_func = &MemoryOgg::TellCallback;
  // The decoder keeps the address of source_ for its callbacks, so the object must stay where it
  // is.
  if (ov_open_callbacks(&source_, file_.get(), nullptr, 0, callbacks) < 0) return;
  open_ = true;
  vorbis_info* info = ov_info(file_.get(), -1);
  if (info) {
    channels_ = info->channels;
    rate_ = info->rate;
  }
}

MemoryOgg::~MemoryOgg() {
  if (open_) ov_clear(file_.get());
}

size_t MemoryOgg::ReadCallback(void* ptr, size_t size, size_t count, void* source) {
  auto* s = static_cast<Source*>(source);
  if (size == 0) return 0;
  // Counts whole items, as fread does: with 10 bytes left and a size of 4, at most 2 items are
  // copied.
  size_t n = std::min(count, (s->size - s->pos) / size);
  std::memcpy(ptr, s->bytes + s->pos, n * size);
  s->pos += n * size;
  return n;
}

int MemoryOgg::SeekCallback(void* source, int64_t offset, int whence) {
  auto* s = static_cast<Source*>(source);
  int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<int64_t>(s->pos)
                                                             : static_cast<int64_t>(s->size);
  int64_t target = base + offset;
  // A target equal to the size is valid, since the decoder seeks to the end to learn the length.
  if (target < 0 || target > static_cast<int64_t>(s->size)) return -1;
  s->pos = static_cast<size_t>(target);
  return 0;
}

long MemoryOgg::TellCallback(void* source) { return static_cast<long>(static_cast<Source*>(source)->pos); }

long MemoryOgg::Read(uint8_t* buffer, int bytes) {
  if (!open_) return 0;
  int section = 0;
  long n = ov_read(file_.get(), reinterpret_cast<char*>(buffer), bytes, &section);
  // A stream that only ever fails would never end: give up after many failures in a row.
  if (n < 0) return ++failures_ > 64 ? 0 : n;
  // Only unbroken failures add up: 64 are passed on, the 65th answers 0.
  failures_ = 0;
  return n;
}

bool MemoryOgg::SeekFrame(int64_t frame) { return open_ && ov_pcm_seek(file_.get(), frame) == 0; }

}  // namespace gvaudio
