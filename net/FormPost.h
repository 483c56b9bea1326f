// One HTML form POST; the answer's body is not wanted.
#pragma once

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace zelvar {

struct RFormPost {
  std::string URL;
  std::string UserAgent;             // empty: not sent
  std::vector<std::string> Headers;  // complete "Name: value" lines
  std::vector<std::pair<std::string, std::string>> Fields;
  long ConnectTimeoutMs = 10000;
  long ReadTimeoutMs = 5000;
};

// The fields as an application/x-www-form-urlencoded body, every value percent-encoded.
std::string EncodeForm(const std::vector<std::pair<std::string, std::string>>& fields);

// True when a server answered (whatever its status). A set cancel flag aborts the
// transfer at its next progress check. Never throws.
bool PostForm(const RFormPost& post, const std::atomic<bool>* cancel = nullptr);

}  // namespace zelvar
