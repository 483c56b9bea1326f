#include "net/HttpTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "core/AsciiCase.h"
#include "net/Http.h"

namespace zelvar {

static_assert(kBodyTooLargeCode == CURLE_FILESIZE_EXCEEDED);

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxRedirects = 10;
constexpr auto kAttemptPause = std::chrono::milliseconds(500);
constexpr long kMinBufferSize = 1024;  // libcurl's limits for CURLOPT_BUFFERSIZE
constexpr long kMaxBufferSize = CURL_MAX_READ_SIZE;

struct EasyDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct AttemptState {
  const TransferOptions& options;
  const TransferSink& sink;
  CURL* curl = nullptr;
  bool started = false;    // the body began (or the response ended without one)
  bool tooLarge = false;
  bool threw = false;
  bool stalled = false;
  std::int64_t received = 0;
  curl_off_t lastReceived = -1;
  Clock::time_point lastActivity = Clock::now();
};

std::int64_t ContentLength(CURL* curl) {
  curl_off_t length = -1;
  if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0) return 0;
  return static_cast<std::int64_t>(length);
}

void StartBody(AttemptState& state) {
  state.started = true;
  if (state.sink.Start) state.sink.Start(ContentLength(state.curl));
}

// C callbacks: exceptions must not cross libcurl, so they become flags.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& state = *static_cast<AttemptState*>(user);
  const std::size_t bytes = size * count;
  try {
    if (static_cast<std::int64_t>(bytes) > state.options.MaxSize - state.received) {
      state.tooLarge = true;
      return 0;
    }
    if (!state.started) StartBody(state);
    state.received += static_cast<std::int64_t>(bytes);
    state.sink.Write(data, bytes);
    return bytes;
  } catch (...) {
    state.threw = true;
    return 0;
  }
}

// The read time-out counts from the last byte received once the connection stands;
// libcurl has only a whole-transfer limit and a low-speed limit in seconds.
int OnTransferInfo(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t) {
  auto& state = *static_cast<AttemptState*>(user);
  if (state.options.ReadTimeout < 0) return 0;
  const auto now = Clock::now();
  curl_off_t connectTime = 0;
  curl_easy_getinfo(state.curl, CURLINFO_CONNECT_TIME_T, &connectTime);
  if (connectTime == 0 || downloaded != state.lastReceived) {
    state.lastReceived = downloaded;
    state.lastActivity = now;
    return 0;
  }
  if (now - state.lastActivity > std::chrono::milliseconds(state.options.ReadTimeout)) {
    state.stalled = true;
    return 1;
  }
  return 0;
}

bool StartsWithHttps(const std::string& url) {
  return StartsWithTextAscii(url, "https:");
}

CURLcode RunAttempt(AttemptState& state) {
  const TransferOptions& options = state.options;
  std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
  if (!curl) return CURLE_FAILED_INIT;
  state.curl = curl.get();
  std::unique_ptr<curl_slist, ListDeleter> headers;
  for (const std::string& line : options.Headers) {
    // Appending returns the same head, or null and leaves the list as it was.
    curl_slist* head = curl_slist_append(headers.get(), line.c_str());
    if (!head) return CURLE_OUT_OF_MEMORY;
    if (!headers) headers.reset(head);
  }
  CURL* h = curl.get();
  curl_easy_setopt(h, CURLOPT_URL, options.URL.c_str());
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  // Only the web: a URL from outside input must not reach files or other protocols,
  // and an HTTPS request is never redirected down to plain HTTP.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, StartsWithHttps(options.URL) ? "https" : "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  if (options.ConnectTimeout >= 0)
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.ConnectTimeout));
  if (options.BufferSize > 0)
    curl_easy_setopt(h, CURLOPT_BUFFERSIZE, std::clamp<long>(options.BufferSize, kMinBufferSize, kMaxBufferSize));
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.MaxSize));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &state);
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnTransferInfo);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &state);
  const CURLcode code = curl_easy_perform(h);
  if (code == CURLE_OK && !state.started && !state.tooLarge && !state.threw) StartBody(state);  // an empty body
  return code;
}

}  // namespace

void EnsureCurlInitialized() {
  // curl_global_init is not thread-safe in every build; a function-local static is.
  static const bool initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)initialized;
}

TransferOutcome PerformTransfer(const TransferOptions& options, const TransferSink& sink) {
  EnsureCurlInitialized();
  TransferOutcome outcome{true, CURLE_FAILED_INIT};
  const int attempts = std::max(1, static_cast<int>(options.Attempts));
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(kAttemptPause);
    AttemptState state{options, sink};
    CURLcode code = CURLE_OK;
    try {
      code = RunAttempt(state);
      if (!state.tooLarge && code != CURLE_FILESIZE_EXCEEDED && !state.threw && (code == CURLE_OK || state.started)) {
        if (sink.Finish) sink.Finish();
        return {false, 200};
      }
    } catch (...) {
      state.threw = true;
    }
    try {
      if (sink.Discard) sink.Discard();
    } catch (...) {
    }
    if (state.tooLarge || code == CURLE_FILESIZE_EXCEEDED) return {true, kBodyTooLargeCode};
    if (state.threw)
      outcome = {true, -1};
    else
      outcome = {true, static_cast<std::int32_t>(state.stalled ? CURLE_OPERATION_TIMEDOUT : code)};
  }
  return outcome;
}

}  // namespace zelvar
