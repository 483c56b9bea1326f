// What the window tells about the game's update server: a failed check, or lists that do
// not fit the client, is warned about once per program run and server; afterwards the
// state shows as a line under the tree.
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
  // The answered server's lists do not account for the scanned client; true when the user
  // should be warned now (the first time for this server in this run).
  bool ListsMismatched();
  // No check was made (connecting is off, or the client gives no server).
  void NotAsked();
  // The line under the tree in language; empty while nothing is wrong.
  std::string StatusLine(unsigned language) const;

 private:
  mutable std::mutex mutex_;
  std::set<std::string> warned_;
  std::set<std::string> warnedMismatch_;
  std::string server_;  // of the last answer
  bool unreachable_ = false;
  bool mismatched_ = false;
};

}  // namespace zelvar
