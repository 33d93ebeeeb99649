#pragma once
// A look over an Ogg stream's pages before it is played: each page carries a checksum of its
// own, and the last one a flag that ends the stream, so a flipped bit and a cut file show here
// although the decoder passes over both without a word.
#include <cstddef>
#include <cstdint>
#include <string>

namespace Nimb {

// Empty for a stream whose pages are all whole and whose last page ends it; otherwise what is
// wrong, in words ("page 12 does not match its checksum", "it ends in the middle of page 40").
std::string OggStreamDamage(const uint8_t* bytes, size_t size);

}  // namespace Nimb
