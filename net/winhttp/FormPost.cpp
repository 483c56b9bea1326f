/*
 * Sends form fields as one POST through TWinHttpRequest and reads the response to its end,
 * dropping the content. Every failure, exceptions included, comes back as false; cancel is looked
 * at only between the blocking calls.
 */
#include "net/FormPost.h"

#include "net/winhttp/WinHttpRequest.h"

namespace zelvar {

bool PostForm(const RFormPost& post, const std::atomic<bool>* cancel) {
  try {
    if (cancel != nullptr && cancel->load()) return false;
    std::vector<std::string> headers = post.Headers;
    // Added after the caller's headers, so it wins: TWinHttpRequest replaces an earlier header of
    // the same name.
    headers.push_back("Content-Type: application/x-www-form-urlencoded");
    if (!post.UserAgent.empty()) headers.push_back("User-Agent: " + post.UserAgent);
    TWinHttpRequest request(
        post.URL, L"POST", headers,
        {static_cast<std::int32_t>(post.ConnectTimeoutMs), static_cast<std::int32_t>(post.ReadTimeoutMs), 5});
    if (!request.Send(EncodeForm(post.Fields))) return false;
    char buffer[4096];
    for (;;) {
      if (cancel != nullptr && cancel->load()) return false;
      const std::int64_t got = request.Read(buffer, sizeof buffer);
      if (got < 0) return false;
      if (got == 0) return true;
    }
  } catch (...) {
    return false;
  }
}

}  // namespace zelvar
