#include "engine/res/PakWriter.h"

#include <limits>

#include "engine/res/PakFormat.h"
#include "platform/FileWrite.h"

namespace Nimb {

namespace {

void PutU32(std::string* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutU64(std::string* out, uint64_t v) {
  PutU32(out, static_cast<uint32_t>(v));
  PutU32(out, static_cast<uint32_t>(v >> 32));
}

}  // namespace

bool BuildPakImage(const std::vector<PakWriterEntry>& entries, std::string* image) {
  std::string out;
  PutU32(&out, kPakSignature);
  PutU32(&out, kPakVersion);
  uint64_t total = 0;
  for (const PakWriterEntry& e : entries) {
    if (e.mName.empty() || e.mName.size() > 255) return false;
    std::string name = e.mName;
    for (char& c : name)
      if (c == '/') c = '\\';
    out.push_back(0);
    out.push_back(static_cast<char>(name.size()));
    out += name;
    PutU32(&out, static_cast<uint32_t>(e.mData.size()));
    PutU64(&out, e.mFileTime);
    total += e.mData.size();
  }
  out.push_back(static_cast<char>(kPakEndOfDirectory));
  if (out.size() + total > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
  for (const PakWriterEntry& e : entries) out += e.mData;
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
