#include "net/HttpTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "core/AsciiCase.h"
#include "net/AttemptRules.h"
#include "net/Http.h"

namespace zelvar {

static_assert(kBodyTooLargeCode == CURLE_FILESIZE_EXCEEDED);
static_assert(kStoppedCode == CURLE_ABORTED_BY_CALLBACK);
static_assert(kTimedOutCode == CURLE_OPERATION_TIMEDOUT);

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxRedirects = 10;
constexpr long kMinBufferSize = 1024;  // libcurl's limits for CURLOPT_BUFFERSIZE
constexpr long kMaxBufferSize = CURL_MAX_READ_SIZE;

constexpr int kPollMs = 100;  // how soon a stop request or a limit is noticed

struct EasyDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Why an attempt was ended from outside libcurl. A stall after the body began counts as a
// broken connection; the others make the whole attempt a failure.
enum class Abort { None, Stalled, Stopped, TimedOut };

struct AttemptState {
  const TransferOptions& options;
  const TransferSink& sink;
  Clock::time_point deadline;  // Clock::time_point::max() when there is none
  CURL* curl = nullptr;
  bool started = false;  // the body began (or the response ended without one)
  bool tooLarge = false;
  bool threw = false;
  long refusedStatus = 0;  // the server answered with this status, not 2xx
  Abort abort = Abort::None;
  std::int64_t received = 0;
  std::int64_t lastReceived = -1;
  Clock::time_point lastActivity = Clock::now();
  Clock::time_point rateWindowStart = Clock::now();
  std::int64_t rateWindowBytes = 0;
};

std::int64_t ContentLength(CURL* curl) {
  curl_off_t length = -1;
  if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0) return 0;
  return static_cast<std::int64_t>(length);
}

// An answer whose status is not 2xx is the server's refusal: its page is no body.
bool Refused(AttemptState& state) {
  long status = 0;
  curl_easy_getinfo(state.curl, CURLINFO_RESPONSE_CODE, &status);
  if (IsSuccessStatus(status)) return false;
  state.refusedStatus = status;
  return true;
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
    if (!state.started) {
      if (Refused(state)) return 0;
      StartBody(state);
    }
    state.received += static_cast<std::int64_t>(bytes);
    state.sink.Write(data, bytes);
    return bytes;
  } catch (...) {
    state.threw = true;
    return 0;
  }
}

// The limits libcurl lacks: a stop request, the read time-out counted from the last byte
// once the connection stands, the deadline and the minimum rate.
Abort Watch(AttemptState& state) {
  const TransferOptions& options = state.options;
  if (StopAsked(options)) return Abort::Stopped;
  const auto now = Clock::now();
  if (now >= state.deadline) return Abort::TimedOut;
  curl_off_t connectTime = 0;
  curl_easy_getinfo(state.curl, CURLINFO_CONNECT_TIME_T, &connectTime);
  if (connectTime == 0 || state.received != state.lastReceived) {
    state.lastReceived = state.received;
    state.lastActivity = now;
  } else if (options.ReadTimeout >= 0 && now - state.lastActivity > std::chrono::milliseconds(options.ReadTimeout)) {
    return Abort::Stalled;
  }
  if (options.MinRate > 0 && options.MinRateWindow > 0) {
    const auto window = std::chrono::milliseconds(options.MinRateWindow);
    if (now - state.rateWindowStart >= window) {
      if (state.received - state.rateWindowBytes < options.MinRate * options.MinRateWindow / 1000)
        return Abort::TimedOut;
      state.rateWindowStart = now;
      state.rateWindowBytes = state.received;
    }
  }
  return Abort::None;
}

bool StartsWithHttps(const std::string& url) { return StartsWithTextAscii(url, "https:"); }

// The easy handle driven through a multi handle, so that the loop wakes every kPollMs
// and a stop request or a limit ends the wait at once.
CURLcode Perform(AttemptState& state, CURL* easy) {
  std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
  if (!multi || curl_multi_add_handle(multi.get(), easy) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode code = CURLE_OK;
  for (int running = 1;;) {
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
      code = CURLE_FAILED_INIT;
      break;
    }
    if (running == 0) {
      int left = 0;
      const CURLMsg* message = curl_multi_info_read(multi.get(), &left);
      code = message != nullptr && message->msg == CURLMSG_DONE ? message->data.result : CURLE_FAILED_INIT;
      break;
    }
    if ((state.abort = Watch(state)) != Abort::None) {
      code = state.abort == Abort::Stopped ? CURLE_ABORTED_BY_CALLBACK : CURLE_OPERATION_TIMEDOUT;
      break;
    }
    if (curl_multi_poll(multi.get(), nullptr, 0, kPollMs, nullptr) != CURLM_OK) {
      code = CURLE_FAILED_INIT;
      break;
    }
  }
  curl_multi_remove_handle(multi.get(), easy);
  return code;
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
  const CURLcode code = Perform(state, h);
  if (code == CURLE_OK && !state.started && !state.tooLarge && !state.threw && !Refused(state))
    StartBody(state);  // an empty body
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
  const Clock::time_point deadline =
      options.Deadline < 0 ? Clock::time_point::max() : Clock::now() + std::chrono::milliseconds(options.Deadline);
  const int attempts = std::max(1, static_cast<int>(options.Attempts));
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (attempt > 0 && !PauseBeforeAttempt(options, deadline))
      return StopAsked(options) ? TransferOutcome{true, kStoppedCode} : outcome;
    AttemptState state{options, sink, deadline};
    CURLcode code = CURLE_OK;
    try {
      code = RunAttempt(state);
      if (state.refusedStatus != 0) {
        if (sink.Discard) sink.Discard();
        return {true, static_cast<std::int32_t>(state.refusedStatus)};
      }
      const bool notAborted = state.abort == Abort::None || state.abort == Abort::Stalled;
      if (!state.tooLarge && code != CURLE_FILESIZE_EXCEEDED && !state.threw && notAborted &&
          (code == CURLE_OK || state.started)) {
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
    if (state.abort == Abort::Stopped) return {true, kStoppedCode};
    if (state.threw) {
      outcome = {true, -1};
    } else {
      outcome = {true, static_cast<std::int32_t>(code)};
      if (state.abort == Abort::TimedOut && Clock::now() >= deadline) break;  // no time left to try again
    }
  }
  return outcome;
}

}  // namespace zelvar
