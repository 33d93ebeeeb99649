/*
 * Turns a list of named byte strings into one archive and writes it to disk. The image is a
 * signature and version, one directory record per entry, an end mark, then the data back to back
 * in the same order. No position is stored, only sizes, so the two loops over the entries must
 * keep one order. AddPakChecksums adds an entry to the list and so has to run before the image is
 * built.
 */
#include "engine/res/PakWriter.h"

#include <limits>

#include "engine/base/LittleEndian.h"
#include "engine/res/PakChecksums.h"
#include "engine/res/PakFormat.h"
#include "platform/FileWrite.h"

namespace Nimb {

void AddPakChecksums(std::vector<PakWriterEntry>* entries) {
  std::vector<PakChecksum> sums;
  for (const PakWriterEntry& e : *entries) {
    PakChecksum sum;
    sum.name = e.mName;
    for (char& c : sum.name)
      if (c == '/') c = '\\';
    sum.size = static_cast<uint32_t>(e.mData.size());
    sum.crc = Crc32(e.mData.data(), e.mData.size());
    sums.push_back(std::move(sum));
  }
  PakWriterEntry member;
  member.mName = kPakChecksumMember;
  member.mData = FormatPakChecksums(sums);
  member.mFileTime = entries->empty() ? 0 : entries->back().mFileTime;
  // First, so that damage later in the directory cannot take the checksums with it.
  entries->insert(entries->begin(), std::move(member));
}

bool BuildPakImage(const std::vector<PakWriterEntry>& entries, std::string* image) {
  std::string out;
  ByteWriter<std::string> put(out);
  put.U32(kPakSignature).U32(kPakVersion);
  uint64_t total = 0;
  for (const PakWriterEntry& e : entries) {
    if (e.mName.empty() || e.mName.size() > 255) return false;
    std::string name = e.mName;
    for (char& c : name)
      if (c == '/') c = '\\';
    put.U8(0).U8(static_cast<uint32_t>(name.size())).Append(name.data(), name.size());
    put.U32(static_cast<uint32_t>(e.mData.size())).U64(e.mFileTime);
    total += e.mData.size();
  }
  out.push_back(static_cast<char>(kPakEndOfDirectory));
  // Checked before the data is appended; total has 64 bits, and on failure *image is left
  // untouched.
  if (out.size() + total > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
  for (const PakWriterEntry& e : entries) out += e.mData;
  // Runs last, over header, directory and data alike; the same XOR undoes it.
  for (char& c : out) c = static_cast<char>(static_cast<uint8_t>(c) ^ kPakScramble);
  *image = std::move(out);
  return true;
}

bool WritePakFile(const std::string& path, const std::vector<PakWriterEntry>& entries) {
  std::string image;
  if (!BuildPakImage(entries, &image)) return false;
  return platform::WriteFileReplacing(path, image.data(), image.size());
}

}  // namespace Nimb
