// A tiny HTTP server on 127.0.0.1 for tests: records every request and answers it
// through a handler (an empty 200 answer by default); its bare listener serves tests
// of a client that must wait for an answer that never comes.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A listening socket on 127.0.0.1 with a port of the system's choice.
class LoopbackListener {
 public:
  LoopbackListener() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    listen(fd, 8);
    fd_ = fd;
  }
  ~LoopbackListener() { Close(); }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  // Also wakes a thread that waits in accept().
  void Close() {
    const int fd = fd_.exchange(-1);
    if (fd < 0) return;
    shutdown(fd, SHUT_RDWR);
    close(fd);
  }
  int Descriptor() const { return fd_; }
  int Port() const { return port_; }

 private:
  std::atomic<int> fd_{-1};
  int port_ = 0;
};

class LoopbackServer {
 public:
  // The request line and headers and body as received; gives the body of a 200 answer.
  using Handler = std::function<std::string(const std::string& request)>;

  explicit LoopbackServer(Handler handler = {}) : handler_(std::move(handler)) {
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackServer() {
    stop_ = true;
    listener_.Close();
    thread_.join();
  }

  std::string Base() const { return "http://127.0.0.1:" + std::to_string(listener_.Port()) + "/"; }

  // Waits (bounded) until count requests arrived; gives what arrived.
  std::vector<std::string> WaitFor(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock<std::mutex> lock(lock_);
    arrived_.wait_for(lock, limit, [&] { return requests_.size() >= count; });
    return requests_;
  }

 private:
  void Serve() {
    while (!stop_) {
      int client = accept(listener_.Descriptor(), nullptr, nullptr);
      if (client < 0) return;
      std::string request;
      char buffer[4096];
      size_t expected = std::string::npos;
      while (true) {
        ssize_t n = read(client, buffer, sizeof buffer);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
        auto head = request.find("\r\n\r\n");
        if (head != std::string::npos && expected == std::string::npos) {
          auto cl = request.find("Content-Length: ");
          expected = head + 4 + (cl == std::string::npos ? 0 : std::stoul(request.substr(cl + 16)));
        }
        if (expected != std::string::npos && request.size() >= expected) break;
      }
      const std::string body = handler_ ? handler_(request) : std::string();
      const std::string reply =
          "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
      (void)!write(client, reply.data(), reply.size());
      close(client);
      std::lock_guard<std::mutex> guard(lock_);
      requests_.push_back(request);
      arrived_.notify_all();
    }
  }

  Handler handler_;
  LoopbackListener listener_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex lock_;
  std::condition_variable arrived_;
  std::vector<std::string> requests_;
};
