#pragma once
// A minimal HTTP/1.x client: the caller hands it a URL and the complete request text, a worker
// thread connects, sends the text byte for byte, reads the reply and collects the body
// (close-delimited, Content-Length or chunked). The caller polls a result code.
//
// Every change of a result is exchanged with the demo stream through a channel the
// application provides, so a recorded run replays its transfers without opening a socket.
//
// The reply is untrusted: every line and body is bounded, numbers are parsed strictly, and
// the whole transfer has a time limit, so a silent or hostile server cannot hang the worker
// or grow its memory without end.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace Nimb {

// The demo stream's side of the transfers (the application implements it).
class HTTPDemoChannel {
 public:
  virtual ~HTTPDemoChannel() = default;
  virtual bool IsPlayingBackDemo() const = 0;
  // Playback: when the command due now is the result of transfer id, reads it and answers true.
  virtual bool ReplayHTTPResult(int32_t id, int& result, std::string& content) = 0;
  // Recording: writes the result (true) or does nothing while not recording (false).
  virtual bool RecordHTTPResult(int32_t id, int result, const std::string& content) = 0;
};

class HTTPTransfer {
 public:
  enum Result {
    RESULT_DONE = 0,
    RESULT_IDLE = 1,
    RESULT_IN_PROGRESS = 2,
    RESULT_NOT_FOUND = 3,
    RESULT_HTTP_ERROR = 4,  // another status, or a reply that breaks the limits below
    RESULT_ABORTED = 5,
    RESULT_SOCKET_ERROR = 6,  // also a wait that ran out of the overall time
    RESULT_CANT_RESOLVE = 7,
    RESULT_CANT_CONNECT = 8,
    RESULT_CANT_SEND = 9,
  };

  static constexpr int kDefaultTimeoutMs = 60000;
  static constexpr size_t kDefaultMaxBody = 16u << 20;
  static constexpr size_t kMaxHeaderLine = 8192;  // the reply reader's line limit

  HTTPTransfer();
  virtual ~HTTPTransfer();
  HTTPTransfer(const HTTPTransfer&) = delete;
  HTTPTransfer& operator=(const HTTPTransfer&) = delete;

  // The process-wide demo channel (none: transfers are neither recorded nor replayed).
  static void SetDemoChannel(HTTPDemoChannel* channel);
  // Clears the channel only while it is still the given one.
  static void ClearDemoChannel(HTTPDemoChannel* channel);

  void Reset();
  void PrepareTransfer(const std::string& url);
  void StartThread();
  void Post(const std::string& url, const std::string& request);
  void Abort();
  void UpdateStatus();
  void WaitFor();
  int GetResultCode();

  // Limits: the whole transfer (resolve to the last body byte) and the body size.
  void SetTimeoutMs(int ms) { mTimeoutMs = ms; }
  void SetMaxBodySize(size_t bytes) { mMaxBody = bytes; }

  int32_t GetTransferId() const { return mTransferId; }
  std::string GetContent() const;
  const std::string& GetHost() const { return mHost; }
  int GetPort() const { return mPort; }
  const std::string& GetPath() const { return mPath; }
  int GetContentLength() const { return mContentLength.load(); }

 private:
  void Fail(int code);
  void TransferThreadProc();
  void RunTransfer();
  bool TimedOut() const;
  void AppendContent(const char* data, size_t size);

  int32_t mTransferId;
  std::string mRequest;
  std::string mURL;
  std::string mHost;
  int mPort = 80;
  bool mPortValid = true;
  std::string mPath;
  std::atomic<int> mContentLength{0};
  mutable std::mutex mContentLock;
  std::string mContent;
  std::atomic<bool> mPending{false};
  std::atomic<bool> mThreadRunning{false};
  std::atomic<bool> mExit{false};
  std::atomic<bool> mAborted{false};
  std::atomic<int> mResult{RESULT_IDLE};
  int mLastReportedResult = RESULT_IDLE;
  int mTimeoutMs = kDefaultTimeoutMs;
  size_t mMaxBody = kDefaultMaxBody;
  uint32_t mStartTick = 0;
  std::thread mThread;
};

// The engine's one transfer (the crash report upload uses it).
HTTPTransfer& GetHTTPTransfer();

}  // namespace Nimb
