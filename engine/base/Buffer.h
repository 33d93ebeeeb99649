#pragma once
// The engine's growable byte stream that can also be written and read bit by bit.
// It carries the demo recording (and what the demo replays: registry reads, file reads,
// HTTP results), so its layout is a file format: everything is packed densely, numbers
// are little-endian and bits go least significant bit first. A value written with a bit
// count that is not a multiple of eight leaves the stream unaligned, and later bytes
// straddle two stored bytes.
//
// Positions are counted in bits: bit p lies in byte p / 8 at bit p % 8 (bit 0 = LSB).
// Reading never goes beyond the stored bytes: byte reads past the end give 0 and do not
// move, bit reads stop at the last stored byte (see ReadByte and ReadNumBits).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Nimb {

class Buffer {
 public:
  // Strings carry a 16-bit length that is read back as signed, so this is the longest
  // string that survives a round trip; WriteString cuts longer ones to it.
  static constexpr int kMaxStringLength = 0x7FFF;

  Buffer() = default;
  virtual ~Buffer() = default;
  // Each owner keeps its own buffer; nothing copies one.
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  // Writing always appends at the write position; the data size (in bits) is raised to
  // the write position when it falls behind.
  void WriteByte(uint8_t value);
  // The low n bits of value, least significant first; bits above n are not stored.
  void WriteNumBits(int32_t value, int numBits);
  void WriteBoolean(bool value);
  void WriteShort(uint16_t value);
  void WriteLong(uint32_t value);
  // A 16-bit length, then the bytes, no terminator. A text longer than
  // kMaxStringLength is cut to that many bytes, so that the length always describes
  // exactly the bytes that follow and the stream after it stays readable.
  void WriteString(const std::string& text);
  void WriteBytes(const void* data, size_t count);

  // 0 without moving when the byte would reach past the last stored byte.
  uint8_t ReadByte();
  // Up to n bits (n at most 32), stopping early at the end of the stored bytes; may read
  // the unwritten (zero) bits of a partly written last byte. With signExtend, a last
  // bit of 1 sets every bit above it.
  int32_t ReadNumBits(int numBits, bool signExtend);
  bool ReadBoolean();
  int16_t ReadShort();
  int32_t ReadLong();
  // A negative or zero length gives an empty string.
  std::string ReadString();
  // count ReadByte results into dest; a null dest reads nothing and leaves the read position.
  void ReadBytes(void* dest, size_t count);

  // Read position back to the front; nothing else changes.
  void SeekFront();
  // Empties the buffer: no bytes, all positions 0.
  void Clear();
  // The stored bytes become a copy of data; the data size becomes 8 * length bits and
  // the read and write positions stay where they were (fill, then read from the front).
  void SetData(const void* data, size_t length);
  // The first stored byte, or null when none is stored.
  const uint8_t* GetDataPtr() const;
  // Stored length in bytes: (data size + 7) / 8.
  int64_t GetDataLen() const;
  // True when the read position has reached the data size.
  bool AtEnd() const;

  // The read position in bits, saved and put back by readers that look ahead (a demo
  // command that turns out to belong to someone else is left in place).
  int64_t GetReadPos() const { return mReadBitPos; }
  void SetReadPos(int64_t bitPos) { mReadBitPos = bitPos < 0 ? 0 : bitPos; }

 private:
  // The byte at index, appending zero bytes when the stored data is shorter (SetData
  // may leave the write position beyond the bytes it stored).
  uint8_t& ByteForWrite(int64_t index);
  void RaiseDataSize();

  std::vector<uint8_t> mData;
  // Counted in bits. 64-bit so that a long recording cannot overflow them.
  int64_t mDataBitSize = 0;
  int64_t mReadBitPos = 0;
  int64_t mWriteBitPos = 0;
};

}  // namespace Nimb
