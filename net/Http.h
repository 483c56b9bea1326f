// Blocking HTTP(S) GET requests. They never raise: every outcome is in the result record.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zelvar {

// Body caps: server answers and lists are small; torrents and archives are downloads.
inline constexpr std::int64_t kMaxStringBodySize = 16LL << 20;
inline constexpr std::int64_t kMaxDownloadSize = 256LL << 20;
// Code of a result whose body went beyond the request's MaxSize (libcurl's own number
// for it); such a body is discarded, never handed over cut short.
inline constexpr std::int32_t kBodyTooLargeCode = 63;
// Code of a result ended by a stop request (libcurl's number for an abort).
inline constexpr std::int32_t kStoppedCode = 42;
// Code of a result that ran past its deadline or fell below its rate.
inline constexpr std::int32_t kTimedOutCode = 28;

// A status of a successful answer: 2xx. Any other answer is an error whose Code is that
// status (libcurl's error numbers stay below 100).
constexpr bool IsSuccessStatus(long status) { return status >= 200 && status <= 299; }
constexpr bool IsHttpStatusCode(std::int32_t code) { return code >= 100 && code <= 999; }

// Overall limits besides the read time-out, so that a server dripping a byte now and
// then cannot hold the program for ever.
inline constexpr std::int32_t kTextAnswerDeadline = 60000;     // ms for a whole text answer
inline constexpr std::int64_t kMinDownloadRate = 1024;         // bytes per second, measured
inline constexpr std::int32_t kMinDownloadRateWindow = 30000;  // over this many ms

struct RIRequest {
  std::string URL;
  std::string UserAgent;             // empty: the header is not sent
  std::string AcceptLanguage;        // empty: not sent
  std::string Accept;                // empty: not sent
  std::int32_t ConnectTimeout = -1;  // ms; negative leaves the library's default
  std::int32_t ReadTimeout = -1;     // ms
  std::int32_t Attempts = 1;
  std::int64_t MaxSize = kMaxStringBodySize;    // a longer body is refused with kBodyTooLargeCode
  std::int32_t Deadline = kTextAnswerDeadline;  // ms, attempts included; negative: none
  // Besides a stop signal; true ends the request with kStoppedCode (a job's stop).
  std::function<bool()> StopRequested;
};

struct RIFileRequest {
  std::string URL;
  std::string UserAgent;
  std::int32_t ConnectTimeout = -1;
  std::int32_t ReadTimeout = -1;
  std::int32_t Attempts = 1;
  std::function<void(std::int64_t total)> OnStart;        // once per opening; 0 when the size is unknown
  std::function<void(std::int64_t received)> OnProgress;  // after every chunk
  std::function<void()> OnFinish;                         // when the transfer loop ends
  std::int32_t BufferSize = 65536;
  std::int64_t MaxSize = kMaxDownloadSize;
  std::int64_t MinRate = kMinDownloadRate;  // 0: no rate limit
  std::int32_t MinRateWindow = kMinDownloadRateWindow;
  std::function<bool()> StopRequested;
};

struct RIStringResult {
  bool Error = false;
  std::int32_t Code = 0;  // 200, or why not: the server's status (404) or the failure's number
  std::string Text;
  bool Empty = true;
};

struct RIFileResult {
  bool Error = false;
  std::int32_t Code = 0;
  std::int64_t Size = 0;  // bytes received; -1 when the target was missing or its folder cannot be made
};

struct RIURI {
  std::string Protocol;
  std::string UserName;
  std::string Password;
  std::string Host;
  std::string Port;
  std::string Path;  // path, document and query
  bool IsHTTPS = false;
};

// The header values every caller passes.
extern const char* const kBrowserUserAgent;
extern const char* const kBrowserAcceptLanguage;
extern const char* const kBrowserAccept;

RIRequest InitRequest(const std::string& url, const std::string& userAgent, const std::string& acceptLanguage,
                      const std::string& accept, std::int32_t connectTimeout, std::int32_t readTimeout,
                      std::int32_t attempts);
RIFileRequest InitFileRequest(const std::string& url, std::int32_t bufferSize, const std::string& userAgent,
                              std::function<void(std::int64_t)> onStart, std::function<void(std::int64_t)> onProgress,
                              std::function<void()> onFinish, std::int32_t connectTimeout, std::int32_t readTimeout,
                              std::int32_t attempts);
// The browser header set, 5000 ms, 3000 ms and two attempts.
RIRequest InitBrowserRequest(const std::string& url);

RIStringResult RequestString(const RIRequest& request);
// RequestString with the body decoded from UTF-8 and a leading byte-order mark dropped.
RIStringResult RequestStringUTF8(const RIRequest& request);
// Appends the body to stream.
RIFileResult RequestStream(const RIFileRequest& request, std::string& stream);
RIFileResult RequestFile(const RIFileRequest& request, const std::string& fileName);
RIURI ParseURI(const std::string& url);
// The failure a result's Code tells, for messages and reports: "the server answered with
// status 404", "network error 7", "the transfer was stopped"; in language (0 Russian, 1 English).
std::string TransferFailureText(std::int32_t code, unsigned language);

}  // namespace zelvar
