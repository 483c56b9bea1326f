// The python loopback server of http_server.py, for the life of one test.
#pragma once

#include <cstdio>
#include <string>

namespace zelvar::testing {

class LoopbackServer {
 public:
  // certificate: a PEM file with certificate and key to serve HTTPS; empty for HTTP.
  explicit LoopbackServer(const std::string& certificate = {}) {
    std::string command = "exec python3 '" ZELVAR_SOURCE_DIR "/tests/net/http_server.py' --lifetime 60";
    if (!certificate.empty()) command += " --cert '" + certificate + "'";
    pipe_ = popen(command.c_str(), "r");
    if (!pipe_ || std::fscanf(pipe_, "%d %d", &port_, &deadPort_) != 2) port_ = deadPort_ = 0;
  }
  // Closing the pipe is the server's signal to stop.
  ~LoopbackServer() {
    if (pipe_) pclose(pipe_);
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  bool Running() const { return port_ != 0; }
  std::string Url(const std::string& path, const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::string DeadUrl(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(deadPort_) + path;
  }
  int Port() const { return port_; }

 private:
  FILE* pipe_ = nullptr;
  int port_ = 0;
  int deadPort_ = 0;
};

}  // namespace zelvar::testing
