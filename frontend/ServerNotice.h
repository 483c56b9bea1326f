// What the window tells about the game's update server: a failed check is warned about
// once per program run and server; afterwards the state shows as a line under the tree.
// The checks run on the scan's worker, the line is read on the window's thread.
#pragma once

#include <mutex>
#include <set>
#include <string>

namespace zelvar {

class TServerNotice {
 public:
  // A check's outcome; true when the user should be warned now (the first failure of
  // this server in this run).
  bool Answered(const std::string& server, bool reached);
  // No check was made (connecting is off, or the client gives no server).
  void NotAsked();
  // The line under the tree; empty while nothing is wrong.
  std::string StatusLine() const;

 private:
  mutable std::mutex mutex_;
  std::set<std::string> warned_;
  bool unreachable_ = false;
};

}  // namespace zelvar
