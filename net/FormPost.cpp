/*
 * Sends one form POST through libcurl and reduces the outcome to true or false, exceptions
 * included. PostForm owns the handle, header list and encoded body until the transfer ends, while
 * its callbacks drop the answer and pass on the cancel flag.
 */
#include "net/FormPost.h"

#include <curl/curl.h>

#include <memory>

namespace zelvar {
namespace {

// Returning the full size tells libcurl the data was consumed; a smaller number would abort the
// transfer.
size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

// A non-zero return makes libcurl abort, so PostForm gives false.
int CheckCancel(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

}  // namespace

bool PostForm(const RFormPost& post, const std::atomic<bool>* cancel) {
  try {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return false;
    curl_slist* headers = nullptr;
    for (const auto& h : post.Headers) headers = curl_slist_append(headers, h.c_str());
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(headers, curl_slist_free_all);
    const std::string body = EncodeForm(post.Fields);
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, post.URL.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    // Keeps libcurl from using signals for timeouts, which matters when the caller is a worker
    // thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, post.ConnectTimeoutMs);
    // This limit covers the whole transfer, connecting included, hence the sum: 10000 + 5000 =
    // 15000 ms by default.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, post.ConnectTimeoutMs + post.ReadTimeoutMs);
    if (!post.UserAgent.empty()) curl_easy_setopt(c, CURLOPT_USERAGENT, post.UserAgent.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    // libcurl does not copy these bytes, so body must outlive curl_easy_perform.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, DiscardBody);
    if (cancel != nullptr) {
      // The progress callback is called only when NOPROGRESS is 0.
      curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
      curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, CheckCancel);
      curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel));
    }
    return curl_easy_perform(c) == CURLE_OK;
  } catch (...) {
    return false;
  }
}

}  // namespace zelvar
