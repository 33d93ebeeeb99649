#pragma once
// A non-blocking TCP socket for the engine's HTTP client and for the loopback servers of its
// tests. Every wait is bounded by a time-out in milliseconds; nothing here blocks forever.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

enum class SocketWait { Ready, TimedOut, Failed };

class TcpSocket {
 public:
  TcpSocket() = default;
  ~TcpSocket();
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;
  TcpSocket(TcpSocket&& other) noexcept;
  TcpSocket& operator=(TcpSocket&& other) noexcept;

  bool IsOpen() const { return mFd >= 0; }
  void Close();

  // Resolves host (a dotted IPv4 address or a name) to its first IPv4 address; false when it
  // has none.
  static bool Resolve(const std::string& host, uint32_t& addressHostOrder);
  // Opens a non-blocking socket and starts connecting; false when the socket cannot be made
  // (socketFailed) or the connection is refused at once.
  bool StartConnect(uint32_t addressHostOrder, uint16_t port, bool& socketFailed);
  // After StartConnect, once writable: true when the connection was made.
  bool ConnectSucceeded();

  // Waits up to timeoutMs for the socket to become readable and/or writable. Failed when the
  // wait fails or the socket reports an error condition.
  SocketWait Wait(bool readable, bool writable, int timeoutMs);

  // Sends what the socket takes now (never raises SIGPIPE); -1 on error, 0 when it would block.
  long Send(const char* data, size_t size);
  // Receives up to size bytes; 0 when the peer closed, -1 on error, kWouldBlock when nothing
  // is there yet.
  static constexpr long kWouldBlock = -2;
  long Receive(char* data, size_t size);

  // Server side (tests): listens on 127.0.0.1 at an ephemeral port, told by Port().
  bool ListenLoopback();
  uint16_t Port() const;
  // Waits up to timeoutMs for a connection; the accepted socket is non-blocking.
  bool Accept(TcpSocket& client, int timeoutMs);

 private:
  int mFd = -1;
};

}  // namespace platform
