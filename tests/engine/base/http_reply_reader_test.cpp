/*
 * Feeds canned HTTP replies to the reply reader and checks the final status and the body passed to
 * its callback. One helper cuts a reply into pieces of a chosen size, stops at the first final
 * status and otherwise reports that the connection closed. Running the same reply with several
 * piece sizes shows that the result does not depend on where the network happens to split it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/HTTPReplyReader.h"

using Nimb::HTTPReplyReader;
using Status = HTTPReplyReader::Status;

namespace {

struct Result {
  Status status;
  std::string body;
};

// Feeds the reply in pieces of `step` bytes (0: whole), then closes when it still wants more.
Result ReadReply(const std::string& reply, size_t step, size_t cap = 1000, bool close = true) {
  Result r{Status::NeedMore, {}};
  // The callback writes into the result, which is declared first so that it outlives the reader.
  HTTPReplyReader reader(cap, [&r](const char* d, size_t n) { r.body.append(d, n); });
  // Feeding ends with the first status other than NeedMore, so pieces after the end of a reply are
  // never handed over.
  for (size_t pos = 0; pos < reply.size() && r.status == Status::NeedMore;) {
    size_t n = step ? std::min(step, reply.size() - pos) : reply.size();
    r.status = reader.Feed(reply.data() + pos, n);
    pos += n;
  }
  // The close settles what is still open: a body without a length is then complete, while a reply
  // that promised more has failed.
  if (close && r.status == Status::NeedMore) r.status = reader.Closed();
  return r;
}

}  // namespace

TEST(HTTPReplyReader, BodiesAreTheSameInEverySplit) {
  struct Case {
    const char* reply;
    Status status;
    const char* body;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", Status::Done, "hello"},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n2\r\n!!\r\n0\r\n\r\n", Status::Done,
       "hello!!"},
      // A chunk extension is no part of the size.
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n3;x\r\ncde\r\n0\r\n\r\n", Status::Done, "abcde"},
      {"HTTP/1.0 200 OK\r\n\r\nuntil the close", Status::Done, "until the close"},
      // A length of 0 is an empty body: what follows belongs to no reply.
      {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\nnot read", Status::Done, ""},
      {"HTTP/1.1 200 OK\r\ncontent-LENGTH:\t2 \r\n\r\nokNOT", Status::Done, "ok"},
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nnot", Status::NotFound, ""},
      {"HTTP/1.0 500 Server Error\r\n\r\n", Status::HttpError, ""},
      {"HTTP/1.1 20\r\n\r\nx", Status::HttpError, ""},  // too short to hold a status at index 9
      {"HTTP/1.1 200\r\n\r\nx", Status::Done, "x"},
  };
  for (const Case& c : cases) {
    // Step 0 hands over the whole reply at once, and step 1 separates the two bytes of every line
    // end.
    for (size_t step : {0, 1, 2, 3, 7, 256}) {
      Result r = ReadReply(c.reply, step);
      EXPECT_EQ(r.status, c.status) << c.reply << " step " << step;
      // The body is compared only for replies that succeed; for the others the text in the table
      // is not checked.
      if (c.status == Status::Done) {
        EXPECT_EQ(r.body, c.body) << c.reply << " step " << step;
      }
    }
  }
}

// Each of these leaves the reader wanting more until the close. Only a reply with no length and no
// chunking may end that way, so all of them must come out as errors.
TEST(HTTPReplyReader, AReplyCutShortIsNoSuccess) {
  const char* cut[] = {
      "",                                                        // nothing at all
      "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n",                // headers unfinished
      "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort",      // sized body short
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel",          // inside a chunk
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n",  // no last chunk
      "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n",                // headers unfinished, length 0
  };
  for (const char* reply : cut) EXPECT_EQ(ReadReply(reply, 4).status, Status::HttpError) << reply;
}

TEST(HTTPReplyReader, ASizedBodyEndsWithoutTheClose) {
  // The helper is told not to report a close, so Done can only come from the length. Fed byte by
  // byte, the reader gets "ok" and nothing of "EXTRA".
  Result r = ReadReply("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokEXTRA", 1, 1000, false);
  EXPECT_EQ(r.status, Status::Done);
  EXPECT_EQ(r.body, "ok");
}

TEST(HTTPReplyReader, LinesAndBodiesStayWithinTheirLimits) {
  const std::string head = "HTTP/1.1 200 OK\r\n";
  const size_t max = HTTPReplyReader::kMaxLine;
  // "X: " takes three characters, so this header line is exactly at the limit without its line
  // end; the next one is a single character longer.
  EXPECT_EQ(ReadReply(head + "X: " + std::string(max - 3, 'h') + "\r\n\r\nb", 100).status, Status::Done);
  EXPECT_EQ(ReadReply(head + "X: " + std::string(max - 2, 'h') + "\r\n\r\nb", 100).status, Status::HttpError);
  // Body cap 4: at it, one past it, one short of it, for each body form.
  struct Case {
    std::string reply;
    // The cap counts body bytes over all chunks together: chunks of 2 and 3 make 5, which is one
    // too many for a cap of 4. The long row of f digits does not fit a 64-bit size and must fail,
    // not wrap round to a small one.
    size_t cap;
    Status status;
  } cases[] = {
      {head + "Content-Length: 4\r\n\r\nbody", 4, Status::Done},
      {head + "Content-Length: 4\r\n\r\nbody", 3, Status::HttpError},
      {head + "Content-Length: 4\r\n\r\nbody", 5, Status::Done},
      {head + "\r\nbody", 4, Status::Done},
      {head + "\r\nbodyX", 4, Status::HttpError},
      {head + "Transfer-Encoding: chunked\r\n\r\n2\r\nbo\r\n2\r\ndy\r\n0\r\n\r\n", 4, Status::Done},
      {head + "Transfer-Encoding: chunked\r\n\r\n2\r\nbo\r\n3\r\ndyX\r\n0\r\n\r\n", 4, Status::HttpError},
      {head + "Transfer-Encoding: chunked\r\n\r\nfffffffffffffffffffff\r\n", 1 << 20, Status::HttpError},
      {head + "Content-Length: +4\r\n\r\nbody", 100, Status::HttpError},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadReply(c.reply, 3, c.cap).status, c.status) << c.reply << " cap " << c.cap;
}
