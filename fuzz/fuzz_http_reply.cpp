// An HTTP reply fed to the reply reader in pieces whose sizes the input chooses, then the
// close. Whatever the split, the outcome and the body must be the same as for the reply fed
// whole; the body never passes the cap, and a sized or chunked body that is reported done
// holds exactly what the reply announced.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/HTTPReplyReader.h"

namespace {

using Nimb::HTTPReplyReader;

constexpr size_t kCap = 4096;

void Check(bool ok) {
  if (!ok) std::abort();
}

struct Outcome {
  HTTPReplyReader::Status status;
  std::string body;
  uint64_t length;
};

// Feeds the reply in pieces of the given sizes (cycled), then closes.
Outcome Read(const std::string& reply, const uint8_t* sizes, size_t numSizes) {
  Outcome out{HTTPReplyReader::Status::NeedMore, {}, 0};
  HTTPReplyReader reader(kCap, [&out](const char* data, size_t size) {
    Check(size > 0);
    out.body.append(data, size);
  });
  size_t pos = 0, turn = 0;
  while (pos < reply.size() && out.status == HTTPReplyReader::Status::NeedMore) {
    size_t n = numSizes ? sizes[turn++ % numSizes] % 64 + 1 : reply.size();
    n = std::min(n, reply.size() - pos);
    out.status = reader.Feed(reply.data() + pos, n);
    pos += n;
    Check(out.body.size() <= kCap);
  }
  if (out.status == HTTPReplyReader::Status::NeedMore) out.status = reader.Closed();
  Check(out.status != HTTPReplyReader::Status::NeedMore);
  Check(reader.Closed() == out.status);  // a finished reader stays finished
  out.length = reader.ContentLength();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte says how many of the following bytes choose the piece sizes.
  if (size < 1) return 0;
  const size_t numSizes = std::min<size_t>(data[0] % 8, size - 1);
  const uint8_t* sizes = data + 1;
  const std::string reply(reinterpret_cast<const char*>(data + 1 + numSizes), size - 1 - numSizes);

  const Outcome whole = Read(reply, nullptr, 0);
  const Outcome split = Read(reply, sizes, numSizes);
  Check(whole.status == split.status);
  Check(whole.length == split.length);
  if (whole.status == HTTPReplyReader::Status::Done) {
    Check(whole.body == split.body);
    // Header names are matched without case and the value may follow the colon at once, so a
    // transfer coding is recognised the same way here.
    std::string lower(reply);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (whole.length > 0 && lower.find("transfer-encoding:") == std::string::npos) Check(whole.body.size() == whole.length);
  }
  return 0;
}
