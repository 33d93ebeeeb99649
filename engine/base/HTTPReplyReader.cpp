#include "engine/base/HTTPReplyReader.h"

#include <algorithm>
#include <utility>

#include "engine/base/StringUtil.h"

namespace Nimb {
using Number = HTTPNumber;

namespace {

bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

}  // namespace

HTTPNumber ParseBoundedNumber(const std::string& text, int base, uint64_t maxValue, uint64_t& value) {
  value = 0;
  if (text.empty()) return Number::NotNumber;
  bool tooLarge = false;
  for (char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return Number::NotNumber;
    if (!tooLarge) value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    if (value > maxValue) tooLarge = true;
  }
  return tooLarge ? Number::TooLarge : Number::Ok;
}

HTTPReplyReader::HTTPReplyReader(size_t maxBody, BodySink sink) : mMaxBody(maxBody), mSink(std::move(sink)) {}

HTTPReplyReader::Status HTTPReplyReader::Finish(Status status) {
  mStatus = status;
  mReceived.clear();
  mPos = 0;
  return status;
}

HTTPReplyReader::Status HTTPReplyReader::Feed(const char* data, size_t size) {
  if (mStatus != Status::NeedMore) return mStatus;
  mReceived.append(data, size);
  return Parse();
}

HTTPReplyReader::Status HTTPReplyReader::Closed() {
  if (mStatus != Status::NeedMore) return mStatus;
  // Only a body that runs to the close may end with it; a reply cut short in its headers, a
  // sized body or a chunk would otherwise pass for a complete one.
  if (!mHeadersDone || mChunked || mHasLength) return Finish(Status::HttpError);
  return Finish(Status::Done);
}

bool HTTPReplyReader::HeaderLine(const std::string& line) {
  // The reply starts with its status line, "HTTP/1.x SSS reason".
  if (!mStatusSeen) {
    if (!StartsWith(line, "HTTP/1.") || line.size() < 12 || line[8] != ' ') return Finish(Status::HttpError), false;
    mStatusSeen = true;
    std::string status = line.substr(9, 3);
    if (status == "404") return Finish(Status::NotFound), false;
    if (status != "200") return Finish(Status::HttpError), false;
    return true;
  }
  if (line.empty()) {
    mHeadersDone = true;
    return true;
  }
  // "name: value", the name without regard to case, blanks around the value.
  size_t colon = line.find(':');
  if (colon == std::string::npos || colon == 0) return Finish(Status::HttpError), false;
  std::string name = StringToLower(line.substr(0, colon));
  std::string value = Trim(line.substr(colon + 1));
  if (name == "transfer-encoding") {
    mChunked = StringToLower(value) != "identity";
  } else if (name == "content-length") {
    uint64_t length = 0;
    if (ParseBoundedNumber(value, 10, mMaxBody, length) != Number::Ok) return Finish(Status::HttpError), false;
    mHasLength = true;
    mContentLength = length;
    mLengthLeft = length;
  }
  return true;
}

void HTTPReplyReader::Body(size_t n) {
  mSink(mReceived.data() + mPos, n);
  mBodySize += n;
  mPos += n;
}

HTTPReplyReader::Status HTTPReplyReader::Parse() {
  for (;;) {
    const size_t avail = mReceived.size() - mPos;
    if (!mHeadersDone || (mChunked && !mTrailingCRLF && mChunkLeft == 0)) {
      size_t end = mReceived.find("\r\n", mPos);
      if (end == std::string::npos) {
        if (avail > kMaxLine) return Finish(Status::HttpError);
        break;
      }
      if (end - mPos > kMaxLine) return Finish(Status::HttpError);
      std::string line = mReceived.substr(mPos, end - mPos);
      mPos = end + 2;
      if (!mHeadersDone) {
        if (!HeaderLine(line)) return mStatus;
        // A sized body of nothing is complete with its headers: no wait for more.
        if (mHeadersDone && !mChunked && mHasLength && mContentLength == 0) return Finish(Status::Done);
        continue;
      }
      // A chunk size in hexadecimal, an extension after ';' ignored; anything else is no
      // chunked body. The size 0 ends the body (trailers are not needed).
      uint64_t size = 0;
      Number parsed = ParseBoundedNumber(Trim(line.substr(0, line.find(';'))), 16, mMaxBody, size);
      if (parsed != Number::Ok) return Finish(Status::HttpError);
      if (size == 0) return Finish(Status::Done);
      mChunkLeft = size;
    } else if (mChunked && mTrailingCRLF) {
      // The chunk's closing "\r\n" may arrive in a later read than its data; anything else
      // there means the framing is broken.
      if (avail < 2) break;
      if (mReceived.compare(mPos, 2, "\r\n") != 0) return Finish(Status::HttpError);
      mPos += 2;
      mTrailingCRLF = false;
    } else {
      uint64_t want = mChunked ? mChunkLeft : mHasLength ? mLengthLeft : UINT64_MAX;
      size_t n = static_cast<size_t>(std::min<uint64_t>(want, avail));
      if (n > 0) {
        if (n > mMaxBody - mBodySize) return Finish(Status::HttpError);
        Body(n);
        if (mChunked) {
          mChunkLeft -= n;
          if (mChunkLeft == 0) mTrailingCRLF = true;
        } else if (mHasLength) {
          mLengthLeft -= n;
        }
      }
      if (!mChunked && mHasLength && mLengthLeft == 0) return Finish(Status::Done);
      if (n == 0) break;
    }
  }
  // Parsed bytes are dropped so that the buffer holds at most a line or a read's worth.
  if (mPos > 4096) {
    mReceived.erase(0, mPos);
    mPos = 0;
  }
  return mStatus;
}

}  // namespace Nimb
