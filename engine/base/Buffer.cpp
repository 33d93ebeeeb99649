#include "engine/base/Buffer.h"

#include <algorithm>

namespace Nimb {

uint8_t& Buffer::ByteForWrite(int64_t index) {
  // While a buffer is only written the index is always the last byte; after SetData the
  // write position can lie past the stored bytes, and writing must not reach beyond them.
  if (static_cast<uint64_t>(index) >= mData.size()) mData.resize(static_cast<size_t>(index) + 1, 0);
  return mData[static_cast<size_t>(index)];
}

void Buffer::RaiseDataSize() {
  if (mDataBitSize < mWriteBitPos) mDataBitSize = mWriteBitPos;
}

void Buffer::WriteByte(uint8_t value) {
  const int shift = static_cast<int>(mWriteBitPos % 8);
  if (shift == 0) {
    mData.push_back(value);
  } else {
    // The low bits fill the top of the current byte, the high bits start a new one.
    ByteForWrite(mWriteBitPos / 8) |= static_cast<uint8_t>(value << shift);
    mData.push_back(static_cast<uint8_t>(value >> (8 - shift)));
  }
  mWriteBitPos += 8;
  RaiseDataSize();
}

void Buffer::WriteNumBits(int32_t value, int numBits) {
  const uint32_t bits = static_cast<uint32_t>(value);
  for (int i = 0; i < numBits; ++i) {
    if (mWriteBitPos % 8 == 0) mData.push_back(0);
    if (bits & (1u << (i % 32))) {
      ByteForWrite(mWriteBitPos / 8) |= static_cast<uint8_t>(1u << (mWriteBitPos % 8));
    }
    ++mWriteBitPos;
  }
  RaiseDataSize();
}

void Buffer::WriteBoolean(bool value) { WriteByte(value ? 1 : 0); }

void Buffer::WriteShort(uint16_t value) {
  WriteByte(static_cast<uint8_t>(value & 0xFF));
  WriteByte(static_cast<uint8_t>(value >> 8));
}

void Buffer::WriteLong(uint32_t value) {
  for (int i = 0; i < 4; ++i) WriteByte(static_cast<uint8_t>(value >> (8 * i)));
}

void Buffer::WriteString(const std::string& text) {
  // A longer length would read back negative (as an empty string) or wrapped, and the
  // reader would then take the string's bytes for the records after it.
  const size_t length = std::min(text.size(), static_cast<size_t>(kMaxStringLength));
  WriteShort(static_cast<uint16_t>(length));
  WriteBytes(text.data(), length);
}

void Buffer::WriteBytes(const void* data, size_t count) {
  if (!data) return;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < count; ++i) WriteByte(bytes[i]);
}

uint8_t Buffer::ReadByte() {
  // Unaligned reads need the following byte too: (pos + 7) / 8 is its index.
  if ((mReadBitPos + 7) / 8 >= static_cast<int64_t>(mData.size())) return 0;
  const size_t index = static_cast<size_t>(mReadBitPos / 8);
  const int shift = static_cast<int>(mReadBitPos % 8);
  uint8_t result;
  if (shift == 0) {
    result = mData[index];
  } else {
    result = static_cast<uint8_t>((mData[index] >> shift) | (mData[index + 1] << (8 - shift)));
  }
  mReadBitPos += 8;
  return result;
}

int32_t Buffer::ReadNumBits(int numBits, bool signExtend) {
  uint32_t result = 0;
  bool lastBit = false;
  for (int i = 0; i < numBits; ++i) {
    if (mReadBitPos / 8 >= static_cast<int64_t>(mData.size())) break;
    lastBit = (mData[static_cast<size_t>(mReadBitPos / 8)] >> (mReadBitPos % 8)) & 1;
    ++mReadBitPos;
    if (lastBit && i < 32) result |= 1u << i;
  }
  if (signExtend && lastBit && numBits < 32) result |= ~((1u << numBits) - 1u);
  return static_cast<int32_t>(result);
}

bool Buffer::ReadBoolean() { return ReadByte() != 0; }

int16_t Buffer::ReadShort() {
  const uint16_t low = ReadByte();
  const uint16_t high = ReadByte();
  return static_cast<int16_t>(low | (high << 8));
}

int32_t Buffer::ReadLong() {
  uint32_t result = 0;
  for (int i = 0; i < 4; ++i) result |= static_cast<uint32_t>(ReadByte()) << (8 * i);
  return static_cast<int32_t>(result);
}

std::string Buffer::ReadString() {
  const int length = ReadShort();
  std::string text;
  if (length <= 0) return text;
  text.reserve(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) text.push_back(static_cast<char>(ReadByte()));
  return text;
}

void Buffer::ReadBytes(void* dest, size_t count) {
  if (!dest) return;
  uint8_t* bytes = static_cast<uint8_t*>(dest);
  for (size_t i = 0; i < count; ++i) bytes[i] = ReadByte();
}

void Buffer::SeekFront() { mReadBitPos = 0; }

void Buffer::Clear() {
  mData.clear();
  mDataBitSize = 0;
  mReadBitPos = 0;
  mWriteBitPos = 0;
}

void Buffer::SetData(const void* data, size_t length) {
  if (!data) length = 0;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  mData.assign(bytes, bytes + length);
  mDataBitSize = static_cast<int64_t>(length) * 8;
}

const uint8_t* Buffer::GetDataPtr() const { return mData.empty() ? nullptr : mData.data(); }

int64_t Buffer::GetDataLen() const { return (mDataBitSize + 7) / 8; }

bool Buffer::AtEnd() const { return mReadBitPos >= mDataBitSize; }

}  // namespace Nimb
