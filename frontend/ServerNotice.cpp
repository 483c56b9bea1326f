/*
 * Keeps the last answer under one mutex. Answered stores the server under which ListsMismatched
 * then files its warning, so it has to come first, and NotAsked clears both flags before the next
 * check.
 */
#include "frontend/ServerNotice.h"

#include "core/Texts.h"

namespace zelvar {

bool TServerNotice::Answered(const std::string& server, bool reached) {
  std::lock_guard lock(mutex_);
  server_ = server;
  unreachable_ = !reached;
  // A reached server ends the test early, so only failures enter the set.
  return !reached && warned_.insert(server).second;
}

bool TServerNotice::ListsMismatched() {
  std::lock_guard lock(mutex_);
  mismatched_ = true;
  return warnedMismatch_.insert(server_).second;
}

void TServerNotice::NotAsked() {
  std::lock_guard lock(mutex_);
  server_.clear();
  unreachable_ = mismatched_ = false;
}

std::string TServerNotice::StatusLine(unsigned language) const {
  std::lock_guard lock(mutex_);
  if (unreachable_) return Text(sServerUnreachable, language);
  return mismatched_ ? Text(sServerListsMismatchLine, language) : std::string();
}

}  // namespace zelvar
