// A loopback server run by a Python script (tests/net/loopback.py and the servers built on
// it) for the life of one test or suite: HTTPS, stalled and broken answers, and the update
// server's files, which the in-process LoopbackServer does not serve.
#pragma once

#include <cstdio>
#include <string>

namespace zelvar::testing {

class ScriptedServer {
 public:
  // script: relative to the source folder; arguments are passed as they stand. The
  // lifetime is only the backstop for a test that never ends: a slow suite under
  // ThreadSanitizer on a busy machine outlives a minute.
  explicit ScriptedServer(const std::string& script, const std::string& arguments = {}) {
    const std::string command = "exec python3 '" ZELVAR_SOURCE_DIR "/" + script + "' --lifetime 600 " + arguments;
    pipe_ = popen(command.c_str(), "r");
    if (!pipe_ || std::fscanf(pipe_, "%d %d", &port_, &deadPort_) != 2) port_ = deadPort_ = 0;
  }
  // Closing the pipe is the server's signal to stop.
  ~ScriptedServer() {
    if (pipe_) pclose(pipe_);
  }
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  bool Running() const { return port_ != 0; }
  std::string Url(const std::string& path, const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::string DeadUrl(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(deadPort_) + path; }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  FILE* pipe_ = nullptr;
  int port_ = 0;
  int deadPort_ = 0;
};

}  // namespace zelvar::testing
