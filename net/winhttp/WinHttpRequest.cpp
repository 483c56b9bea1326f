/*
 * Carries out one blocking WinHTTP request. The constructor parses the URL and opens session,
 * connection and request; Send then transmits and waits for the response head, after which
 * ContentLength and Read may be used. The first failure in the constructor is kept in error_, and
 * the later calls then return at once. Abort may come from another thread, which is why the
 * request handle is atomic.
 */
#include "net/winhttp/WinHttpRequest.h"

#include "core/Utf8.h"

#include <string_view>

namespace zelvar {
namespace {

// libcurl's error numbers for what the callers tell apart.
constexpr std::int32_t kUnsupportedProtocol = 1;
constexpr std::int32_t kMalformedUrl = 3;
constexpr std::int32_t kCannotResolve = 6;
constexpr std::int32_t kCannotConnect = 7;
constexpr std::int32_t kTimedOut = 28;
constexpr std::int32_t kTooManyRedirects = 47;
constexpr std::int32_t kReceiveError = 56;
constexpr std::int32_t kPeerCertificate = 60;
constexpr std::int32_t kOutOfMemory = 27;

std::wstring Wide(std::string_view text) {
  const std::u16string units = Utf8ToUtf16(text);
  return std::wstring(units.begin(), units.end());
}

// "Name:" alone asks libcurl to leave a default header out; WinHTTP adds none of those.
bool HasValue(const std::string& line) {
  const auto colon = line.find(':');
  return colon != std::string::npos && line.find_first_not_of(" \t", colon + 1) != std::string::npos;
}

}  // namespace

// Never gives 0, so error_ != 0 reliably marks a failure. Codes not listed, such as those after an
// abort, become kReceiveError.
std::int32_t CurlCodeOfWinHttpError(unsigned long error) {
  switch (error) {
    case ERROR_WINHTTP_TIMEOUT: return kTimedOut;
    case ERROR_WINHTTP_NAME_NOT_RESOLVED: return kCannotResolve;
    case ERROR_WINHTTP_REDIRECT_FAILED: return kTooManyRedirects;
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME: return kUnsupportedProtocol;
    case ERROR_WINHTTP_INVALID_URL: return kMalformedUrl;
    case ERROR_WINHTTP_SECURE_FAILURE:
    case ERROR_WINHTTP_SECURE_INVALID_CA:
    case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
    case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID: return kPeerCertificate;
    case ERROR_NOT_ENOUGH_MEMORY: return kOutOfMemory;
    // Wine reports a refused port as a connection error, Windows as "cannot connect".
    case ERROR_WINHTTP_CANNOT_CONNECT:
    case ERROR_WINHTTP_CONNECTION_ERROR:
    case ERROR_CONNECTION_REFUSED: return kCannotConnect;
    default: return kReceiveError;
  }
}

// Must run directly after the failed call, before another one changes GetLastError. It returns
// false without exception, so "!handle && !Fail()" records the error and then takes the return.
bool TWinHttpRequest::Fail() {
  error_ = CurlCodeOfWinHttpError(GetLastError());
  return false;
}

TWinHttpRequest::TWinHttpRequest(const std::string& url, const wchar_t* method, const std::vector<std::string>& headers,
                                 const RWinHttpLimits& limits) {
  const std::wstring wideUrl = Wide(url);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  // As in ParseURI, -1 asks for pointers into wideUrl, which has to live until host and path are
  // copied out.
  parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength =
      static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(wideUrl.c_str(), 0, 0, &parts)) {
    Fail();
    return;
  }
  // Only the web: a URL from outside input must not reach anything else.
  if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) {
    error_ = kUnsupportedProtocol;
    return;
  }
  const bool https = parts.nScheme == INTERNET_SCHEME_HTTPS;
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
  path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (path.empty()) path = L"/";

  session_.reset(
      WinHttpOpen(L"", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session_ && !Fail()) return;
  const int connect = limits.ConnectTimeout >= 0 ? limits.ConnectTimeout : 60000;
  const int read = limits.ReadTimeout >= 0 ? limits.ReadTimeout : 0;  // 0: no limit
  // The order is resolve, connect, send, receive. With both limits negative that gives 60000,
  // 60000, 0, 0: a minute each to resolve and to connect, then no limit.
  WinHttpSetTimeouts(session_.get(), connect, connect, read, read);
  DWORD redirects = static_cast<DWORD>(limits.MaxRedirects);
  WinHttpSetOption(session_.get(), WINHTTP_OPTION_MAX_HTTP_AUTOMATIC_REDIRECTS, &redirects, sizeof redirects);
  // A request that starts on http may be redirected to either scheme; one that starts on https has
  // to stay there.
  DWORD policy = https ? WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP : WINHTTP_OPTION_REDIRECT_POLICY_ALWAYS;
  WinHttpSetOption(session_.get(), WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy);

  connection_.reset(WinHttpConnect(session_.get(), host.c_str(), parts.nPort, 0));
  if (!connection_ && !Fail()) return;
  request_ = WinHttpOpenRequest(connection_.get(), method, path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                WINHTTP_DEFAULT_ACCEPT_TYPES, https ? WINHTTP_FLAG_SECURE : 0);
  if (request_ == nullptr && !Fail()) return;
  for (const std::string& line : headers) {
    // The headers are added with the replace flag, so of two lines with the same name the later
    // one is sent.
    if (!HasValue(line)) continue;
    const std::wstring header = Wide(line);
    WinHttpAddRequestHeaders(request_.load(), header.c_str(), static_cast<DWORD>(header.size()),
                             WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE);
  }
}

bool TWinHttpRequest::Send(const std::string& body) {
  if (error_ != 0) return false;
  void* data = body.empty() ? WINHTTP_NO_REQUEST_DATA : const_cast<char*>(body.data());
  const DWORD size = static_cast<DWORD>(body.size());
  // size is given twice, as the bytes sent now and as the total, because the body goes out in one
  // piece. WinHTTP follows redirects inside these two calls.
  if (!WinHttpSendRequest(request_.load(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, data, size, size, 0) ||
      !WinHttpReceiveResponse(request_.load(), nullptr))
    return Fail();
  return true;
}

// Closes the request first; connection_ and then session_ follow, since members are destroyed in
// reverse order of declaration.
TWinHttpRequest::~TWinHttpRequest() { Abort(); }

void TWinHttpRequest::Abort() {
  // The exchange hands the handle to one caller only, so an abort by the watch and the destructor
  // cannot both close it.
  if (void* request = request_.exchange(nullptr)) WinHttpCloseHandle(request);
}

std::int64_t TWinHttpRequest::ContentLength() const {
  if (error_ != 0 || request_ == nullptr) return 0;
  wchar_t text[32] = {};
  DWORD size = sizeof text;
  if (!WinHttpQueryHeaders(request_.load(), WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX, text, &size,
                           WINHTTP_NO_HEADER_INDEX))
    return 0;
  std::int64_t length = 0;
  for (const wchar_t* c = text; *c >= L'0' && *c <= L'9'; ++c) {
    // Keeps the next step within 64 bits: below this bound, length * 10 + 9 still fits. A larger
    // number counts as unknown, and "1500" builds up as 1, 15, 150, 1500.
    if (length > (INT64_MAX - 9) / 10) return 0;
    length = length * 10 + (*c - L'0');
  }
  return length;
}

std::int64_t TWinHttpRequest::Read(char* buffer, std::size_t size) {
  // After Abort the handle is null and this gives -1 with error_ unchanged, so RunAttempt asks the
  // watch for the reason.
  if (error_ != 0 || request_ == nullptr) return -1;
  DWORD got = 0;
  if (!WinHttpReadData(request_.load(), buffer, static_cast<DWORD>(size), &got)) {
    Fail();
    return -1;
  }
  return got;
}

}  // namespace zelvar
