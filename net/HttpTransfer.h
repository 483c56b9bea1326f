// One GET with attempts over libcurl: the engine behind the request helpers of Http.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zelvar {

struct TransferOptions {
  std::string URL;
  std::vector<std::string> Headers;  // complete "Name: value" lines
  std::int32_t ConnectTimeout = -1;  // ms; negative: the library's default
  std::int32_t ReadTimeout = -1;     // ms without a byte received; negative: none
  std::int32_t Deadline = -1;        // ms for the whole request, attempts included; negative: none
  // A body slower than MinRate bytes per second over any MinRateWindow ms is given up;
  // MinRate 0: no such limit.
  std::int64_t MinRate = 0;
  std::int32_t MinRateWindow = 0;
  std::int32_t Attempts = 1;
  std::int64_t MaxSize = 0;     // largest body accepted
  std::int32_t BufferSize = 0;  // largest chunk handed to Write; 0: the library's default
  // Asked several times a second besides the process-wide stop request; true ends the
  // request at once with kStoppedCode.
  std::function<bool()> StopRequested;
};

// Where the body goes. Every member may be empty except Write.
struct TransferSink {
  std::function<void(std::int64_t total)> Start;                  // once per reached response; 0 when unknown
  std::function<void(const char* data, std::size_t size)> Write;  // one chunk
  std::function<void()> Finish;                                   // after the last chunk
  std::function<void()> Discard;                                  // forget what a failed attempt wrote
};

struct TransferOutcome {
  bool Error = false;
  // 200; the server's status when it answered with anything but 2xx; a libcurl error
  // number (below 100); or -1 for an exception.
  std::int32_t Code = 0;
};

// libcurl's global set-up, done once for the process by the first caller. Its first call
// must come before any other thread uses libcurl.
void EnsureCurlInitialized();

// Tries up to Attempts times with a 500 ms pause between attempts. An attempt that
// reached the body ends the loop, even when the connection broke later; so does an answer
// with a status other than 2xx, whose body is never handed to the sink; a body beyond
// MaxSize is discarded and not tried again, nor is a request that was stopped, ran past
// its deadline or fell below its rate. Never throws.
TransferOutcome PerformTransfer(const TransferOptions& options, const TransferSink& sink);

}  // namespace zelvar
