// The HTTP client against a loopback server run by the test itself: each case scripts the
// reply as pieces sent with pauses between them, so replies split across reads, stalls and
// servers that keep the connection open are all exercised.
#include "engine/base/HTTPTransfer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/TcpSocket.h"
#include "platform/Time.h"

namespace http_transfer_test {

namespace {

using Nimb::HTTPTransfer;

// The pause after a piece gives the client time to read it before the next arrives, which makes a
// split between reads likely.
struct ReplyPiece {
  std::string bytes;
  int pauseAfterMs = 0;
};

// Accepts one connection, reads the request (up to its blank line plus any body it names),
// sends the pieces, then closes or holds the connection open for holdMs.
class LoopbackServer {
 public:
  // Listening starts before the thread does, so the port is known and a client can connect as soon
  // as the constructor returns.
  LoopbackServer(std::vector<ReplyPiece> pieces, int holdMs = 0) : mPieces(std::move(pieces)), mHoldMs(holdMs) {
    EXPECT_TRUE(mListener.ListenLoopback());
    mThread = std::thread([this] { Serve(); });
  }
  // The server's loops look at the stop flag every few milliseconds, so even a hold of several
  // seconds ends soon after the flag is set.
  ~LoopbackServer() {
    mStop = true;
    mThread.join();
  }
  std::string Url(const std::string& path = "/r") const {
    return "http://127.0.0.1:" + std::to_string(mListener.Port()) + path;
  }
  // Filled by the server thread before it sends its reply, so read it only once the transfer has
  // received that reply.
  const std::string& Request() const { return mRequest; }

 private:
  // Serves a single connection and gives up after five seconds without one. The client socket is
  // local, so leaving this function ends the connection; a body without a length depends on that.
  void Serve() {
    platform::TcpSocket client;
    uint32_t start = platform::TickCountMs();
    while (!mStop && !mListener.Accept(client, 50)) {
      if (platform::TickCountMs() - start > 5000) return;
    }
    if (!client.IsOpen()) return;
    ReadRequest(client);
    for (const ReplyPiece& piece : mPieces) {
      size_t sent = 0;
      while (sent < piece.bytes.size() && !mStop) {
        client.Wait(false, true, 50);
        // A send may take only part of the piece, so the loop goes on from what has been sent.
        // Zero means try again, and a negative result ends the serving.
        long n = client.Send(piece.bytes.data() + sent, piece.bytes.size() - sent);
        if (n < 0) return;
        sent += static_cast<size_t>(n);
      }
      Pause(piece.pauseAfterMs);
    }
    Pause(mHoldMs);
  }
  void Pause(int ms) {
    uint32_t start = platform::TickCountMs();
    while (!mStop && static_cast<int>(platform::TickCountMs() - start) < ms) platform::SleepMs(5);
  }
  void ReadRequest(platform::TcpSocket& client) {
    uint32_t start = platform::TickCountMs();
    while (!mStop && platform::TickCountMs() - start < 3000) {
      size_t end = mRequest.find("\r\n\r\n");
      if (end != std::string::npos) {
        // Finds the header only in exactly this spelling. A match after the blank line belongs to
        // the body and is ignored.
        size_t lengthAt = mRequest.find("Content-Length: ");
        size_t want = lengthAt == std::string::npos || lengthAt > end
                          ? 0 : std::stoul(mRequest.substr(lengthAt + 16));
        // Complete means headers, the four bytes of the blank line, and the announced body. For
        // "Content-Length: 3" the number starts 16 characters in, so three more bytes are awaited.
        if (mRequest.size() >= end + 4 + want) return;
      }
      if (client.Wait(true, false, 50) != platform::SocketWait::Ready) continue;
      char buffer[1024];
      long n = client.Receive(buffer, sizeof buffer);
      // Zero and -1 end the reading; any other negative result is passed over and the loop waits
      // again.
      if (n == 0 || n == -1) return;
      if (n > 0) mRequest.append(buffer, static_cast<size_t>(n));
    }
  }

  platform::TcpSocket mListener;
  std::vector<ReplyPiece> mPieces;
  int mHoldMs;
  // Set by the test's thread and read by the server's, hence atomic.
  std::atomic<bool> mStop{false};
  std::string mRequest;
  std::thread mThread;
};

// Polls until the transfer leaves the in-progress state. When the limit runs out it returns
// RESULT_IN_PROGRESS, so a stuck transfer fails the comparison and does not hang the test.
int RunToEnd(HTTPTransfer& transfer, int limitMs = 5000) {
  uint32_t start = platform::TickCountMs();
  int result = transfer.GetResultCode();
  while (result == HTTPTransfer::RESULT_IN_PROGRESS && static_cast<int>(platform::TickCountMs() - start) < limitMs) {
    platform::SleepMs(5);
    result = transfer.GetResultCode();
  }
  return result;
}

// A complete request written out by hand, since Post sends its text as given. The server looks
// only for the blank line, so the host name need not match the address.
const char kGet[] = "GET /r HTTP/1.1\r\nHost: test\r\nConnection: close\r\n\r\n";

// The scheme may be left out, the port falls back to 80 and the path to "/", and a query stays
// part of the path. Preparing alone opens no connection that these cases depend on, yet the result
// already reads as in progress.
TEST(HTTPTransfer, UrlSplitsIntoHostPortAndPath) {
  struct Case {
    const char* url;
    const char* host;
    int port;
    const char* path;
  } cases[] = {
      {"srv/x", "srv", 80, "/x"},
      {"srv:8080/a", "srv", 8080, "/a"},
      {"http://example.test", "example.test", 80, "/"},
      {"http://h:81/p/q?x=1", "h", 81, "/p/q?x=1"},
  };
  for (const Case& c : cases) {
    HTTPTransfer transfer;
    transfer.PrepareTransfer(c.url);
    EXPECT_EQ(transfer.GetHost(), c.host) << c.url;
    EXPECT_EQ(transfer.GetPort(), c.port) << c.url;
    EXPECT_EQ(transfer.GetPath(), c.path) << c.url;
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_IN_PROGRESS);
  }
}

TEST(HTTPTransfer, IdsComeFromOneCounterAndPostTakesTwo) {
  HTTPTransfer transfer;
  // Later ids are compared with this one, so it does not matter where the numbering stands. Reset
  // moves it on by one and PrepareTransfer by two, hence first + 1 and then first + 3.
  int32_t first = transfer.GetTransferId();
  transfer.Reset();
  EXPECT_EQ(transfer.GetTransferId(), first + 1);
  transfer.PrepareTransfer("127.0.0.1:1/");
  EXPECT_EQ(transfer.GetTransferId(), first + 3);
  transfer.Reset();
  EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_IDLE);
}

TEST(HTTPTransfer, SendsTheRequestByteForByteAndReadsASizedBody) {
  // The server keeps the connection open: the length alone must end the transfer.
  LoopbackServer server({{"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello"}}, 3000);
  HTTPTransfer transfer;
  const std::string request = "POST /up HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc";
  transfer.Post(server.Url(), request);
  // The limit of two seconds is shorter than the server's hold of three, so a transfer that waited
  // for the close would still be in progress here and fail.
  EXPECT_EQ(RunToEnd(transfer, 2000), HTTPTransfer::RESULT_DONE);
  EXPECT_EQ(transfer.GetContent(), "hello");
  EXPECT_EQ(transfer.GetContentLength(), 5);
  transfer.Reset();
  EXPECT_EQ(server.Request(), request);
}

TEST(HTTPTransfer, BodyWithoutLengthRunsUntilTheServerCloses) {
  // No length and no chunking: the pause spreads the body over two sends, and the server closes
  // straight after the second.
  LoopbackServer server({{"HTTP/1.0 200 OK\r\n\r\nfirst ", 50}, {"second"}});
  HTTPTransfer transfer;
  transfer.Post(server.Url(), kGet);
  EXPECT_EQ(RunToEnd(transfer), HTTPTransfer::RESULT_DONE);
  EXPECT_EQ(transfer.GetContent(), "first second");
}

TEST(HTTPTransfer, ChunkedBodyJoinsChunksSplitAcrossReads) {
  std::string big(300, 'x');  // longer than one 256-byte read
  char size[16];
  // Chunk sizes are hexadecimal, so 300 is sent as 12c.
  snprintf(size, sizeof size, "%zx", big.size());
  LoopbackServer server({{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel", 30},
                         {"lo", 30},
                         {"\r", 30},  // the chunk's closing line end arrives in two reads
                         {"\n" + std::string(size) + "\r\n" + big + "\r\n0\r\n\r\n"}},
                        2000);
  HTTPTransfer transfer;
  transfer.Post(server.Url(), kGet);
  EXPECT_EQ(RunToEnd(transfer), HTTPTransfer::RESULT_DONE);
  EXPECT_EQ(transfer.GetContent(), "hello" + big);
}

// Every reply is framed as HTTP/1.1 frames it; the server keeps the connection open, so a
// reply whose end is known must finish well before the server lets go.
TEST(HTTPTransfer, RepliesAreFramedAsHttpOneOneSays) {
  const std::string ok = "HTTP/1.1 200 OK\r\n";
  // In the case with "helloXY0" the chunk size is 5, so the two bytes after "hello" must be a line
  // end; finding XY there makes the framing invalid.
  struct Case {
    std::string reply;
    int result;
    const char* content;
  } cases[] = {
      // Header names without regard to case, blanks around the value.
      {ok + "content-length: 5\r\n\r\nhello", HTTPTransfer::RESULT_DONE, "hello"},
      {ok + "CONTENT-LENGTH:5 \r\n\r\nhello", HTTPTransfer::RESULT_DONE, "hello"},
      {ok + "transfer-encoding: Chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", HTTPTransfer::RESULT_DONE, "hello"},
      // A length of 0 is an empty body, complete at once.
      {ok + "Content-Length: 0\r\n\r\n", HTTPTransfer::RESULT_DONE, ""},
      // A chunk extension after ';' is no part of the size.
      {ok + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n4;ext=1\r\nwxyz\r\n0\r\n\r\n",
       HTTPTransfer::RESULT_DONE, "abcwxyz"},
      // Garbage framing fails instead of passing for a body.
      {ok + "Transfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n\r\n", HTTPTransfer::RESULT_HTTP_ERROR, ""},
      {ok + "Transfer-Encoding: chunked\r\n\r\n\r\n", HTTPTransfer::RESULT_HTTP_ERROR, ""},
      {ok + "Transfer-Encoding: chunked\r\n\r\n5\r\nhelloXY0\r\n\r\n", HTTPTransfer::RESULT_HTTP_ERROR, ""},
      {ok + "Content-Length 5\r\n\r\nhello", HTTPTransfer::RESULT_HTTP_ERROR, ""},
      // No status line, or one that does not come first.
      {"Content-Length: 5\r\n\r\nhello", HTTPTransfer::RESULT_HTTP_ERROR, ""},
      {"X-Early: 1\r\n" + ok + "Content-Length: 5\r\n\r\nhello", HTTPTransfer::RESULT_HTTP_ERROR, ""},
      {"garbage\r\n\r\nhello", HTTPTransfer::RESULT_HTTP_ERROR, ""},
  };
  for (const Case& c : cases) {
    LoopbackServer server({{c.reply}}, 3000);
    HTTPTransfer transfer;
    transfer.Post(server.Url(), kGet);
    // Waits half as long as the server holds the connection, so a result that came only with the
    // close would be too late.
    EXPECT_EQ(RunToEnd(transfer, 1500), c.result) << c.reply;
    if (c.result == HTTPTransfer::RESULT_DONE) {
      EXPECT_EQ(transfer.GetContent(), c.content) << c.reply;
    }
    transfer.Reset();
  }
}

TEST(HTTPTransfer, StatusLinesDecideTheResult) {
  struct Case {
    const char* reply;
    int result;
  } cases[] = {
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nnot", HTTPTransfer::RESULT_NOT_FOUND},
      {"HTTP/1.0 500 Server Error\r\n\r\noops", HTTPTransfer::RESULT_HTTP_ERROR},
      {"HTTP/1.1 200 OK\r\n\r\nbody", HTTPTransfer::RESULT_DONE},
      // Too short to hold a status: no reading past the line's end, and no "200".
      {"HTTP/1.\r\n\r\nbody", HTTPTransfer::RESULT_HTTP_ERROR},
      {"HTTP/1.1 20\r\n\r\nbody", HTTPTransfer::RESULT_HTTP_ERROR},
  };
  for (const Case& c : cases) {
    LoopbackServer server({{c.reply}});
    HTTPTransfer transfer;
    transfer.Post(server.Url(), kGet);
    EXPECT_EQ(RunToEnd(transfer), c.result) << c.reply;
    if (c.result != HTTPTransfer::RESULT_DONE) {
      // A failed transfer must not offer the error page as content, even though "not" and "oops"
      // were sent.
      EXPECT_EQ(transfer.GetContent(), "") << c.reply;
    }
  }
}

// The number must consist of digits only and fit its type: a sign, a trailing letter or twenty
// nines fail the transfer and are not read as some other length.
TEST(HTTPTransfer, LengthsAreParsedStrictlyAndBodiesCapped) {
  struct Case {
    const char* header;
    size_t cap;
    int result;
  } cases[] = {
      {"Content-Length: 4", 4, HTTPTransfer::RESULT_DONE},   // at the cap
      {"Content-Length: 4", 3, HTTPTransfer::RESULT_HTTP_ERROR},  // one past it
      {"Content-Length: 4", 5, HTTPTransfer::RESULT_DONE},   // one short of it
      {"Content-Length: -4", 100, HTTPTransfer::RESULT_HTTP_ERROR},
      {"Content-Length: 4x", 100, HTTPTransfer::RESULT_HTTP_ERROR},
      {"Content-Length: 99999999999999999999", 100, HTTPTransfer::RESULT_HTTP_ERROR},
      {"Transfer-Encoding: chunked", 3, HTTPTransfer::RESULT_HTTP_ERROR},  // chunk beyond the cap
  };
  for (const Case& c : cases) {
    // The body has to suit the header under test: one chunk of four bytes for the chunked case,
    // which exceeds its cap of 3, and four plain bytes otherwise.
    std::string body = std::string(c.header).find("chunked") != std::string::npos ? "4\r\nbody\r\n0\r\n\r\n" : "body";
    LoopbackServer server({{std::string("HTTP/1.1 200 OK\r\n") + c.header + "\r\n\r\n" + body}});
    HTTPTransfer transfer;
    // The cap is set before Post, because the transfer is under way from then on.
    transfer.SetMaxBodySize(c.cap);
    transfer.Post(server.Url(), kGet);
    EXPECT_EQ(RunToEnd(transfer), c.result) << c.header << " cap " << c.cap;
  }
}

TEST(HTTPTransfer, ACloseDelimitedBodyStopsAtTheCap) {
  LoopbackServer server({{"HTTP/1.1 200 OK\r\n\r\n" + std::string(1000, 'z')}}, 2000);
  HTTPTransfer transfer;
  // One byte less than the server sends. With no length announced, the excess can only be noticed
  // while the body arrives.
  transfer.SetMaxBodySize(999);
  transfer.Post(server.Url(), kGet);
  EXPECT_EQ(RunToEnd(transfer), HTTPTransfer::RESULT_HTTP_ERROR);
}

TEST(HTTPTransfer, AnEndlessHeaderLineIsRefused) {
  // The line never ends, so the client has to refuse it by its length and cannot wait for a line
  // end.
  LoopbackServer server({{"HTTP/1.1 200 OK\r\nX: " + std::string(HTTPTransfer::kMaxHeaderLine + 10, 'h')}}, 3000);
  HTTPTransfer transfer;
  transfer.Post(server.Url(), kGet);
  EXPECT_EQ(RunToEnd(transfer), HTTPTransfer::RESULT_HTTP_ERROR);
}

// The status line arrives but the headers never finish. Running out of time is reported as a
// socket error.
TEST(HTTPTransfer, ASilentServerRunsIntoTheOverallTimeLimit) {
  LoopbackServer server({{"HTTP/1.1 200 OK\r\n"}}, 3000);
  HTTPTransfer transfer;
  transfer.SetTimeoutMs(300);
  transfer.Post(server.Url(), kGet);
  uint32_t start = platform::TickCountMs();
  EXPECT_EQ(RunToEnd(transfer), HTTPTransfer::RESULT_SOCKET_ERROR);
  // Well below the server's hold of three seconds, so the end must come from the 300 ms limit and
  // not from the connection closing.
  EXPECT_LT(platform::TickCountMs() - start, 1500u);
}

TEST(HTTPTransfer, AbortDuringAStallEndsWithinAboutATenthOfASecond) {
  LoopbackServer server({{"HTTP/1.1 200 OK\r\n"}}, 3000);
  HTTPTransfer transfer;
  transfer.Post(server.Url(), kGet);
  // Gives the transfer time to connect and reach the stall, so that the abort meets a waiting
  // read.
  platform::SleepMs(150);
  uint32_t start = platform::TickCountMs();
  transfer.Abort();
  // Abort only asks for the end; waiting here makes the time measured below include the actual
  // stop.
  transfer.WaitFor();
  EXPECT_LT(platform::TickCountMs() - start, 400u);
  EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_ABORTED);
}

TEST(HTTPTransfer, ConnectionAndAddressFailuresHaveTheirCodes) {
  platform::TcpSocket closed;
  // Listening first obtains a port number that was free on this machine; closing it again makes a
  // refusal there the expected outcome.
  ASSERT_TRUE(closed.ListenLoopback());
  std::string refusedUrl = "127.0.0.1:" + std::to_string(closed.Port()) + "/";
  closed.Close();  // nothing listens on that port now
  // Port 0, a port above 65535 and one with a trailing letter count as failed connections, not as
  // unresolved names. The "invalid" top-level domain is reserved and never resolves.
  struct Case {
    std::string url;
    int result;
  } cases[] = {
      {refusedUrl, HTTPTransfer::RESULT_CANT_CONNECT},
      {"127.0.0.1:0/", HTTPTransfer::RESULT_CANT_CONNECT},
      {"127.0.0.1:65536/", HTTPTransfer::RESULT_CANT_CONNECT},
      {"127.0.0.1:80x/", HTTPTransfer::RESULT_CANT_CONNECT},
      {"no-such-host.invalid/", HTTPTransfer::RESULT_CANT_RESOLVE},
  };
  for (const Case& c : cases) {
    HTTPTransfer transfer;
    transfer.Post(c.url, kGet);
    // A longer limit than usual, as looking up an unknown name can take several seconds.
    EXPECT_EQ(RunToEnd(transfer, 10000), c.result) << c.url;
  }
}

// A stand-in demo stream: recording keeps every exchange, playback hands them back.
class FakeDemo : public Nimb::HTTPDemoChannel {
 public:
  struct Entry {
    int32_t id;
    int result;
    std::string content;
  };
  bool playing = false;
  std::vector<Entry> entries;
  size_t next = 0;
  bool IsPlayingBackDemo() const override { return playing; }
  bool ReplayHTTPResult(int32_t id, int& result, std::string& content) override {
    // Hands back an entry only if it is the next in order and its id matches. On a mismatch the
    // position stays put, so the same entry can still be matched later.
    if (next >= entries.size() || entries[next].id != id) return false;
    result = entries[next].result;
    content = entries[next].content;
    ++next;
    return true;
  }
  bool RecordHTTPResult(int32_t id, int result, const std::string& content) override {
    entries.push_back({id, result, content});
    return true;
  }
};

TEST(HTTPTransfer, RecordedExchangeReplaysWithoutASocket) {
  FakeDemo demo;
  // The channel is a static setting shared by transfers in general, so it is taken away again at
  // the end, before the local demo object is gone.
  HTTPTransfer::SetDemoChannel(&demo);
  int32_t recordedId = 0;
  {
    LoopbackServer server({{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"}});
    HTTPTransfer transfer;
    transfer.Post(server.Url(), kGet);
    recordedId = transfer.GetTransferId();
    EXPECT_EQ(RunToEnd(transfer), HTTPTransfer::RESULT_DONE);
  }
  ASSERT_EQ(demo.entries.size(), 2u);  // in progress with no content, then the final result
  EXPECT_EQ(demo.entries[0].result, HTTPTransfer::RESULT_IN_PROGRESS);
  EXPECT_EQ(demo.entries[0].content, "");
  EXPECT_EQ(demo.entries[1].result, HTTPTransfer::RESULT_DONE);
  EXPECT_EQ(demo.entries[1].content, "ok");

  // Playback: the same ids come back when the same calls are made; nothing listens now.
  demo.playing = true;
  // Moves the ids out of the way so that nothing matches while Post runs, since the id the new
  // transfer will get is not known yet.
  for (auto& entry : demo.entries) entry.id += 100;
  HTTPTransfer replayed;
  replayed.Post("127.0.0.1:1/", kGet);
  // Now that the id is known, both entries are given it, and the wait below can find them.
  for (auto& entry : demo.entries) entry.id = replayed.GetTransferId();
  // The first entry says in progress and the second is final, so the wait has to go through both
  // before it returns.
  replayed.WaitFor();
  EXPECT_EQ(replayed.GetResultCode(), HTTPTransfer::RESULT_DONE);
  EXPECT_EQ(replayed.GetContent(), "ok");
  EXPECT_NE(recordedId, 0);
  HTTPTransfer::SetDemoChannel(nullptr);
}

}  // namespace

}  // namespace http_transfer_test
