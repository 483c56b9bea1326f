// One WinHTTP request with the rules of every transfer here: only http and https, an
// HTTPS request never redirected down to HTTP, bounded redirects and time-outs, and the
// user's proxy.
#pragma once

#include <windows.h>
#include <winhttp.h>

#include <cstdint>
#include <memory>
#include <mutex>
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
  // The status of the answer Send read (after redirects); 0 before.
  std::int32_t Status() const { return status_; }
  // The Content-Length the server sent; 0 when unknown.
  std::int64_t ContentLength();
  // The next chunk of the body into buffer; 0 at its end, -1 on an error (Error() tells).
  std::int64_t Read(char* buffer, std::size_t size);
  // May come from another thread: ends a call waiting there at once (closing the handle
  // is the system's way to abort a request), and every later call fails.
  void Abort();

 private:
  // Runs call with the request's handle unless the request was aborted. The handle is
  // taken under the lock that Abort closes it under, so no call starts after Abort; one
  // already on its way in is what the close ends (it fails as cancelled or as given a
  // closed handle).
  template <typename Call>
  bool WithHandle(Call call);
  HINTERNET Handle();
  struct RTarget {
    std::wstring Url, Host;
    INTERNET_PORT Port;
    std::wstring Path;
    bool Https;
  };
  bool Prepare(const RTarget& target, const wchar_t* method, const std::vector<std::string>& headers,
               const RWinHttpLimits& limits, const WINHTTP_CURRENT_USER_IE_PROXY_CONFIG& ie);
  bool Fail();
  bool Fail(DWORD error);
  PInternet session_, connection_;
  std::mutex mutex_;
  HINTERNET request_ = nullptr;  // under mutex_
  bool aborted_ = false;         // under mutex_
  std::int32_t error_ = 0;
  std::int32_t status_ = 0;
};

// libcurl's number for a WinHTTP error code.
std::int32_t CurlCodeOfWinHttpError(unsigned long error);

}  // namespace zelvar
