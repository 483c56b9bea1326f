#include "frontend/ServerNotice.h"

#include "core/Texts.h"

namespace zelvar {

bool TServerNotice::Answered(const std::string& server, bool reached) {
  std::lock_guard lock(mutex_);
  unreachable_ = !reached;
  return !reached && warned_.insert(server).second;
}

void TServerNotice::NotAsked() {
  std::lock_guard lock(mutex_);
  unreachable_ = false;
}

std::string TServerNotice::StatusLine() const {
  std::lock_guard lock(mutex_);
  return unreachable_ ? Text(sServerUnreachable) : std::string();
}

}  // namespace zelvar
