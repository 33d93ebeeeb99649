#include "engine/base/HTTPTransfer.h"

#include <algorithm>

#include "engine/base/StringUtil.h"
#include "platform/TcpSocket.h"
#include "platform/Time.h"

namespace Nimb {
namespace {

std::atomic<int32_t> gNextTransferId{1};
std::atomic<HTTPDemoChannel*> gDemoChannel{nullptr};

constexpr int kPollSliceMs = 100;
constexpr size_t kReceiveSize = 256;

enum class Number { Ok, NotNumber, TooLarge };

// Digits only (decimal or hexadecimal), no sign, no blanks, at most maxValue: replies are
// untrusted, so a number that overflows or carries junk is refused rather than wrapped.
Number ParseBoundedNumber(const std::string& text, int base, uint64_t maxValue, uint64_t& value) {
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

bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

}  // namespace

HTTPTransfer& GetHTTPTransfer() {
  static HTTPTransfer transfer;
  return transfer;
}

void HTTPTransfer::SetDemoChannel(HTTPDemoChannel* channel) { gDemoChannel = channel; }

void HTTPTransfer::ClearDemoChannel(HTTPDemoChannel* channel) { gDemoChannel.compare_exchange_strong(channel, nullptr); }

HTTPTransfer::HTTPTransfer() : mTransferId(gNextTransferId++) {}

HTTPTransfer::~HTTPTransfer() {
  Abort();
  if (mThread.joinable()) mThread.join();
}

void HTTPTransfer::Reset() {
  if (mThreadRunning) {
    Abort();
    WaitFor();
  }
  if (mThread.joinable()) mThread.join();
  mResult = RESULT_IDLE;
  mLastReportedResult = RESULT_IDLE;
  mTransferId = gNextTransferId++;
  {
    std::lock_guard<std::mutex> lock(mContentLock);
    mContent.clear();
  }
  mURL.clear();
  mRequest.clear();
  mPath.clear();
  mExit = false;
  mAborted = false;
}

void HTTPTransfer::PrepareTransfer(const std::string& url) {
  Reset();
  mTransferId = gNextTransferId++;
  mURL = url;
  mExit = false;
  mAborted = false;
  mResult = RESULT_IN_PROGRESS;
  mContentLength = 0;
  mPort = 80;
  mPortValid = true;

  size_t hostStart = 0;
  size_t slashes = url.find("//");
  if (slashes != std::string::npos) hostStart = slashes + 2;
  size_t pathStart = url.find('/', hostStart);
  if (pathStart == std::string::npos) {
    mHost = url.substr(hostStart);
    mPath = "/";
  } else {
    mHost = url.substr(hostStart, pathStart - hostStart);
    mPath = url.substr(pathStart);
  }
  size_t colon = mHost.find(':');
  if (colon != std::string::npos) {
    // A port that is not a number from 1 to 65535 is refused when connecting, instead of
    // connecting to whatever its low 16 bits happen to name.
    uint64_t port = 0;
    mPortValid = ParseBoundedNumber(mHost.substr(colon + 1), 10, 65535, port) == Number::Ok && port != 0;
    mPort = static_cast<int>(port);
    mHost.erase(colon);
  }
}

void HTTPTransfer::StartThread() {
  mPending = true;
  HTTPDemoChannel* channel = gDemoChannel;
  if (channel && channel->IsPlayingBackDemo()) return;  // the result comes from the demo
  if (mThread.joinable()) mThread.join();
  mThreadRunning = true;
  mStartTick = platform::TickCountMs();
  mThread = std::thread([this] { TransferThreadProc(); });
}

void HTTPTransfer::Post(const std::string& url, const std::string& request) {
  PrepareTransfer(url);
  mRequest = request;
  StartThread();
}

void HTTPTransfer::Abort() {
  mAborted = true;
  mExit = true;
}

void HTTPTransfer::Fail(int code) {
  mResult = code;
  mExit = true;
}

std::string HTTPTransfer::GetContent() const {
  std::lock_guard<std::mutex> lock(mContentLock);
  return mContent;
}

void HTTPTransfer::AppendContent(const char* data, size_t size) {
  std::lock_guard<std::mutex> lock(mContentLock);
  mContent.append(data, size);
}

void HTTPTransfer::UpdateStatus() {
  HTTPDemoChannel* channel = gDemoChannel;
  if (!channel) return;
  if (channel->IsPlayingBackDemo()) {
    int result = 0;
    std::string content;
    if (channel->ReplayHTTPResult(mTransferId, result, content)) {
      mResult = result;
      {
        std::lock_guard<std::mutex> lock(mContentLock);
        mContent = content;
      }
      mLastReportedResult = result;
      // A replayed transfer ends when its final result arrives.
      if (result != RESULT_IN_PROGRESS) mPending = false;
    }
    return;
  }
  int result = mResult;
  if (result == mLastReportedResult) return;
  std::string content = result == RESULT_IN_PROGRESS ? std::string() : GetContent();
  if (channel->RecordHTTPResult(mTransferId, result, content)) mLastReportedResult = result;
}

void HTTPTransfer::WaitFor() {
  while (mPending) {
    UpdateStatus();
    if (mPending) platform::SleepMs(20);
  }
}

int HTTPTransfer::GetResultCode() {
  UpdateStatus();
  return mResult;
}

bool HTTPTransfer::TimedOut() const {
  return static_cast<uint32_t>(platform::TickCountMs() - mStartTick) >= static_cast<uint32_t>(mTimeoutMs);
}

void HTTPTransfer::TransferThreadProc() {
  RunTransfer();
  if (mAborted) Fail(RESULT_ABORTED);
  else if (mResult == RESULT_IN_PROGRESS) mResult = RESULT_DONE;
  mThreadRunning = false;
  mPending = false;
}

namespace {

// Waits in short slices so that Abort is seen within about 100 ms, and gives up when the
// transfer's overall time has run out. Ready also when told to stop (the caller then checks).
template <typename TimedOutFn>
platform::SocketWait WaitSliced(platform::TcpSocket& socket, bool readable, bool writable,
                                const std::atomic<bool>& exitFlag, TimedOutFn timedOut) {
  while (!exitFlag) {
    if (timedOut()) return platform::SocketWait::TimedOut;
    platform::SocketWait wait = socket.Wait(readable, writable, kPollSliceMs);
    if (wait != platform::SocketWait::TimedOut) return wait;
  }
  return platform::SocketWait::Ready;
}

}  // namespace

void HTTPTransfer::RunTransfer() {
  if (mExit) return;
  uint32_t address = 0;
  if (!platform::TcpSocket::Resolve(mHost, address)) return Fail(RESULT_CANT_RESOLVE);
  if (!mPortValid) return Fail(RESULT_CANT_CONNECT);

  platform::TcpSocket socket;
  bool socketFailed = false;
  if (!socket.StartConnect(address, static_cast<uint16_t>(mPort), socketFailed))
    return Fail(socketFailed ? RESULT_SOCKET_ERROR : RESULT_CANT_CONNECT);
  auto timedOut = [this] { return TimedOut(); };
  platform::SocketWait wait = WaitSliced(socket, false, true, mExit, timedOut);
  if (mExit) return;
  if (wait != platform::SocketWait::Ready || !socket.ConnectSucceeded()) return Fail(RESULT_CANT_CONNECT);

  size_t sent = 0;
  while (sent < mRequest.size() && !mExit) {
    wait = WaitSliced(socket, false, true, mExit, timedOut);
    if (mExit) return;
    if (wait != platform::SocketWait::Ready) return Fail(RESULT_CANT_SEND);
    long n = socket.Send(mRequest.data() + sent, mRequest.size() - sent);
    if (n < 0) return Fail(RESULT_CANT_SEND);
    sent += static_cast<size_t>(n);
  }
  mRequest.erase(0, sent);
  if (mExit) return;

  // The reply, parsed as far as the received bytes allow, receiving more when it stalls.
  std::string received;
  size_t pos = 0;
  bool headersDone = false, chunked = false, trailingCRLF = false;
  uint64_t chunkLeft = 0, lengthLeft = 0;
  size_t bodySize = 0;
  auto addBody = [&](size_t n) {
    if (bodySize + n > mMaxBody) {
      Fail(RESULT_HTTP_ERROR);
      return false;
    }
    AppendContent(received.data() + pos, n);
    bodySize += n;
    pos += n;
    return true;
  };

  while (!mExit) {
    bool progressed = false;
    if (!headersDone) {
      size_t end = received.find("\r\n", pos);
      if (end != std::string::npos) {
        std::string line = received.substr(pos, end - pos);
        pos = end + 2;
        progressed = true;
        if (StartsWith(line, "HTTP/1.")) {
          // "HTTP/1.x SSS": a line too short to hold a status is not a "200".
          std::string status = line.size() >= 12 ? line.substr(9, 3) : std::string();
          if (status == "404") return Fail(RESULT_NOT_FOUND);
          if (status != "200") return Fail(RESULT_HTTP_ERROR);
        } else if (line == "Transfer-Encoding: chunked") {
          chunked = true;
        } else if (StartsWith(line, "Transfer-Encoding: ")) {
          if (line.substr(19) != "identity") chunked = true;
        } else if (StartsWith(line, "Content-Length: ")) {
          uint64_t length = 0;
          if (ParseBoundedNumber(line.substr(16), 10, mMaxBody, length) != Number::Ok) return Fail(RESULT_HTTP_ERROR);
          mContentLength = static_cast<int>(length);
          lengthLeft = length;
        } else if (line.empty()) {
          headersDone = true;
        }
      } else if (received.size() - pos > kMaxHeaderLine) {
        return Fail(RESULT_HTTP_ERROR);
      }
    } else if (chunked) {
      if (trailingCRLF) {
        // The chunk's closing "\r\n" may arrive in a later read than its data.
        if (received.size() - pos >= 2) {
          pos += 2;
          trailingCRLF = false;
          progressed = true;
        }
      } else if (chunkLeft == 0) {
        size_t end = received.find("\r\n", pos);
        if (end != std::string::npos) {
          // A size line that is no hexadecimal number ends the body with what was collected.
          uint64_t size = 0;
          Number parsed = ParseBoundedNumber(Trim(received.substr(pos, end - pos)), 16, mMaxBody, size);
          if (parsed == Number::TooLarge) return Fail(RESULT_HTTP_ERROR);
          if (parsed == Number::NotNumber || size == 0) break;
          chunkLeft = size;
          pos = end + 2;
          progressed = true;
        } else if (received.size() - pos > kMaxHeaderLine) {
          return Fail(RESULT_HTTP_ERROR);
        }
      } else {
        size_t n = static_cast<size_t>(std::min<uint64_t>(chunkLeft, received.size() - pos));
        if (n >= 1) {
          if (!addBody(n)) return;
          chunkLeft -= n;
          if (chunkLeft == 0) trailingCRLF = true;
          progressed = true;
        }
      }
    } else if (mContentLength < 1) {
      size_t n = received.size() - pos;
      if (n >= 1) {
        if (!addBody(n)) return;
        progressed = true;
      }
    } else {
      size_t n = static_cast<size_t>(std::min<uint64_t>(lengthLeft, received.size() - pos));
      if (n >= 1) {
        if (!addBody(n)) return;
        lengthLeft -= n;
        progressed = true;
      }
      if (lengthLeft == 0) break;
    }
    // Parsed bytes are dropped so that the buffer holds at most one line or read's worth.
    if (pos > 4096) {
      received.erase(0, pos);
      pos = 0;
    }
    if (progressed) continue;

    wait = WaitSliced(socket, true, false, mExit, timedOut);
    if (mExit) return;
    if (wait != platform::SocketWait::Ready) return Fail(RESULT_SOCKET_ERROR);
    char chunk[kReceiveSize];
    long n = socket.Receive(chunk, sizeof chunk);
    if (n == platform::TcpSocket::kWouldBlock) continue;
    if (n < 1) break;  // closed (or an error): the reply ends here
    received.append(chunk, static_cast<size_t>(n));
  }
}

}  // namespace Nimb
