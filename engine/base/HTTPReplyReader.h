#pragma once
// Reads an HTTP/1.x reply as its bytes arrive, in any split: the status line, the headers the
// transfer cares about and the body (close-delimited, Content-Length or chunked). The body goes
// to a sink as soon as it is known, so a caller can watch a long download grow.
//
// The reply is untrusted: a reply that does not start with its status line, a header line
// without a name, a header or size line longer than kMaxLine, a number that is not plain
// digits or exceeds the body cap, chunk framing that is broken, a body past the cap, and a
// reply that ends before its headers or its announced body are complete are errors, never a
// truncated success. Header names are matched without regard to case.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Nimb {

enum class HTTPNumber { Ok, NotNumber, TooLarge };
// Digits only (decimal or hexadecimal), no sign, no blanks, at most maxValue: a number that
// overflows or carries junk is refused rather than wrapped.
HTTPNumber ParseBoundedNumber(const std::string& text, int base, uint64_t maxValue, uint64_t& value);

class HTTPReplyReader {
 public:
  enum class Status { NeedMore, Done, NotFound, HttpError };
  using BodySink = std::function<void(const char* data, size_t size)>;

  static constexpr size_t kMaxLine = 8192;

  HTTPReplyReader(size_t maxBody, BodySink sink);

  // Takes the next received bytes and parses as far as they go.
  Status Feed(const char* data, size_t size);
  // The connection ended: a close-delimited body is complete, anything unfinished is an error.
  Status Closed();

  // The value of the last "Content-Length" header, 0 when none.
  uint64_t ContentLength() const { return mContentLength; }
  Status GetStatus() const { return mStatus; }

 private:
  Status Parse();
  // One header line; false when the reply is refused (mStatus says why).
  bool HeaderLine(const std::string& line);
  void Body(size_t n);
  Status Finish(Status status);

  size_t mMaxBody;
  BodySink mSink;
  Status mStatus = Status::NeedMore;
  std::string mReceived;
  size_t mPos = 0;
  bool mStatusSeen = false;
  bool mHeadersDone = false;
  bool mHasLength = false;  // a "Content-Length" header came, 0 included
  bool mChunked = false;
  bool mTrailingCRLF = false;  // a chunk's data is read, its closing "\r\n" is not yet
  uint64_t mChunkLeft = 0;
  uint64_t mContentLength = 0;
  uint64_t mLengthLeft = 0;
  size_t mBodySize = 0;
};

}  // namespace Nimb
