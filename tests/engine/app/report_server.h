#pragma once
// The test's own report server on 127.0.0.1: reads a whole HTTP request from a client.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/TcpSocket.h"
#include "platform/Time.h"

namespace gvtest {

// The header, then as many body bytes as its Content-Length says (or what came in 3 s).
inline std::string ReceiveRequest(platform::TcpSocket& client) {
  std::string text;
  const uint32_t start = platform::TickCountMs();
  while (platform::TickCountMs() - start < 3000) {
    const size_t end = text.find("\r\n\r\n");
    const size_t at = text.find("Content-Length: ");
    if (end != std::string::npos && at != std::string::npos && text.size() >= end + 4 + std::stoul(text.substr(at + 16)))
      break;
    char bytes[4096];
    if (client.Wait(true, false, 50) != platform::SocketWait::Ready) continue;
    const long n = client.Receive(bytes, sizeof bytes);
    if (n <= 0 && n != platform::TcpSocket::kWouldBlock) break;
    if (n > 0) text.append(bytes, static_cast<size_t>(n));
  }
  return text;
}

// A report server answering each connection with the next reply; it keeps what it received.
struct ReportServer {
  platform::TcpSocket listener;
  std::vector<std::string> received;
  std::thread thread;

  explicit ReportServer(std::vector<std::string> replies) {
    EXPECT_TRUE(listener.ListenLoopback());
    thread = std::thread([this, replies] {
      for (const std::string& reply : replies) {
        platform::TcpSocket client;
        // Long enough for a window to open on a busy machine (20 s was not, under a load of 40).
        if (!listener.Accept(client, 120000)) return;
        received.push_back(gvtest::ReceiveRequest(client));
        client.Send(reply.data(), reply.size());
        client.Close();
      }
    });
  }
  ~ReportServer() {
    if (thread.joinable()) thread.join();
  }
  std::string Host() const { return "127.0.0.1:" + std::to_string(listener.Port()); }
};

}  // namespace gvtest
