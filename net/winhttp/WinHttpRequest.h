// One WinHTTP request with the rules of every transfer here: only http and https, an
// HTTPS request never redirected down to HTTP, bounded redirects and time-outs.
#pragma once

#include <windows.h>
#include <winhttp.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelvar {

struct RWinHttpLimits {
  std::int32_t ConnectTimeout = -1;  // ms; negative: the system's default
  std::int32_t ReadTimeout = -1;     // ms without a byte received; negative: none
  int MaxRedirects = 10;
};

struct HInternetDeleter {
  void operator()(void* handle) const { WinHttpCloseHandle(handle); }
};
using PInternet = std::unique_ptr<void, HInternetDeleter>;

class TWinHttpRequest {
 public:
  // Prepares the request. Error() is a libcurl error number when something failed, so
  // the callers judge both engines' failures alike.
  TWinHttpRequest(const std::string& url, const wchar_t* method, const std::vector<std::string>& headers,
                  const RWinHttpLimits& limits);
  // Sends it with the body and reads the response's head.
  bool Send(const std::string& body = {});
  ~TWinHttpRequest();
  TWinHttpRequest(const TWinHttpRequest&) = delete;
  TWinHttpRequest& operator=(const TWinHttpRequest&) = delete;

  std::int32_t Error() const { return error_; }
  // The Content-Length the server sent; 0 when unknown.
  std::int64_t ContentLength() const;
  // The next chunk of the body into buffer; 0 at its end, -1 on an error (Error() tells).
  std::int64_t Read(char* buffer, std::size_t size);
  // Ends a wait in another thread's call at once: the system's way to abort a request.
  void Abort();

 private:
  bool Fail();
  PInternet session_, connection_;
  std::atomic<void*> request_{nullptr};
  std::int32_t error_ = 0;
};

// libcurl's number for a WinHTTP error code.
std::int32_t CurlCodeOfWinHttpError(unsigned long error);

}  // namespace zelvar
