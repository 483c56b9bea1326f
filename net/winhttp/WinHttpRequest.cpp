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

bool TWinHttpRequest::Fail() { return Fail(GetLastError()); }

bool TWinHttpRequest::Fail(DWORD error) {
  error_ = CurlCodeOfWinHttpError(error);
  return false;
}

namespace {

void FreeIeConfig(WINHTTP_CURRENT_USER_IE_PROXY_CONFIG& ie) {
  for (LPWSTR text : {ie.lpszAutoConfigUrl, ie.lpszProxy, ie.lpszProxyBypass})
    if (text != nullptr) GlobalFree(text);
  ie = {};
}

// The session, with the user's proxy: a fixed one the user set is taken as it stands
// (Wine's automatic choice does not read it); else the system's automatic choice where it
// has one (Windows 8.1 and later); else the user's script or detection, which the request
// then applies.
PInternet OpenSession(WINHTTP_CURRENT_USER_IE_PROXY_CONFIG& ie) {
  if (WinHttpGetIEProxyConfigForCurrentUser(&ie) && ie.lpszProxy != nullptr && !ie.fAutoDetect &&
      ie.lpszAutoConfigUrl == nullptr)
    return PInternet(WinHttpOpen(L"", WINHTTP_ACCESS_TYPE_NAMED_PROXY, ie.lpszProxy,
                                 ie.lpszProxyBypass != nullptr ? ie.lpszProxyBypass : WINHTTP_NO_PROXY_BYPASS, 0));
  if (HINTERNET automatic =
          WinHttpOpen(L"", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0)) {
    FreeIeConfig(ie);  // the system applies the script or detection itself
    return PInternet(automatic);
  }
  return PInternet(
      WinHttpOpen(L"", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
}

// The proxy that the user's script or detection names for this URL; nothing when it
// names none (the request then goes direct, as a browser's would).
void ApplyAutomaticProxy(HINTERNET session, HINTERNET request, const std::wstring& url,
                         const WINHTTP_CURRENT_USER_IE_PROXY_CONFIG& ie) {
  if (!ie.fAutoDetect && ie.lpszAutoConfigUrl == nullptr) return;
  WINHTTP_AUTOPROXY_OPTIONS options{};
  if (ie.lpszAutoConfigUrl != nullptr) {
    options.dwFlags = WINHTTP_AUTOPROXY_CONFIG_URL;
    options.lpszAutoConfigUrl = ie.lpszAutoConfigUrl;
  } else {
    options.dwFlags = WINHTTP_AUTOPROXY_AUTO_DETECT;
    options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
  }
  options.fAutoLogonIfChallenged = TRUE;
  WINHTTP_PROXY_INFO info{};
  if (!WinHttpGetProxyForUrl(session, url.c_str(), &options, &info)) {
    // No script or none found: the fixed proxy the user set beside it, if any.
    if (ie.lpszProxy == nullptr) return;
    WINHTTP_PROXY_INFO fixed{WINHTTP_ACCESS_TYPE_NAMED_PROXY, ie.lpszProxy, ie.lpszProxyBypass};
    WinHttpSetOption(request, WINHTTP_OPTION_PROXY, &fixed, sizeof fixed);
    return;
  }
  WinHttpSetOption(request, WINHTTP_OPTION_PROXY, &info, sizeof info);
  if (info.lpszProxy != nullptr) GlobalFree(info.lpszProxy);
  if (info.lpszProxyBypass != nullptr) GlobalFree(info.lpszProxyBypass);
}

}  // namespace

TWinHttpRequest::TWinHttpRequest(const std::string& url, const wchar_t* method, const std::vector<std::string>& headers,
                                 const RWinHttpLimits& limits) {
  const std::wstring wideUrl = Wide(url);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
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

  WINHTTP_CURRENT_USER_IE_PROXY_CONFIG ie{};
  session_ = OpenSession(ie);
  Prepare({wideUrl, host, parts.nPort, path, https}, method, headers, limits, ie);
  FreeIeConfig(ie);
}

bool TWinHttpRequest::Prepare(const RTarget& target, const wchar_t* method, const std::vector<std::string>& headers,
                              const RWinHttpLimits& limits, const WINHTTP_CURRENT_USER_IE_PROXY_CONFIG& ie) {
  const bool https = target.Https;
  if (!session_) return Fail();
  const int connect = limits.ConnectTimeout >= 0 ? limits.ConnectTimeout : 60000;
  const int read = limits.ReadTimeout >= 0 ? limits.ReadTimeout : 0;  // 0: no limit
  // A limit or a rule that did not take would let the request run unbounded or be
  // redirected down to HTTP: such a request is not sent.
  if (!WinHttpSetTimeouts(session_.get(), connect, connect, read, read)) return Fail();

  connection_.reset(WinHttpConnect(session_.get(), target.Host.c_str(), target.Port, 0));
  if (!connection_) return Fail();
  HINTERNET request = WinHttpOpenRequest(connection_.get(), method, target.Path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                         WINHTTP_DEFAULT_ACCEPT_TYPES, https ? WINHTTP_FLAG_SECURE : 0);
  if (request == nullptr) return Fail();
  {
    std::lock_guard lock(mutex_);
    request_ = request;
  }
  // On the request: Wine takes the redirect limit on no other handle.
  DWORD redirects = static_cast<DWORD>(limits.MaxRedirects);
  if (!WinHttpSetOption(request, WINHTTP_OPTION_MAX_HTTP_AUTOMATIC_REDIRECTS, &redirects, sizeof redirects))
    return Fail();
  DWORD policy = https ? WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP : WINHTTP_OPTION_REDIRECT_POLICY_ALWAYS;
  if (!WinHttpSetOption(request, WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy)) return Fail();
  // The wait for the answer's head is a wait without a byte received too.
  if (limits.ReadTimeout >= 0) {
    DWORD headWait = static_cast<DWORD>(limits.ReadTimeout);
    if (!WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &headWait, sizeof headWait)) return Fail();
  }
  ApplyAutomaticProxy(session_.get(), request, target.Url, ie);
  for (const std::string& line : headers) {
    if (!HasValue(line)) continue;
    const std::wstring header = Wide(line);
    if (!WinHttpAddRequestHeaders(request, header.c_str(), static_cast<DWORD>(header.size()),
                                  WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE))
      return Fail();
  }
  return true;
}

HINTERNET TWinHttpRequest::Handle() {
  std::lock_guard lock(mutex_);
  return aborted_ ? nullptr : request_;
}

template <typename Call>
bool TWinHttpRequest::WithHandle(Call call) {
  HINTERNET request = Handle();
  if (request == nullptr) return Fail(ERROR_WINHTTP_OPERATION_CANCELLED);
  return call(request) || Fail();
}

bool TWinHttpRequest::Send(const std::string& body) {
  if (error_ != 0) return false;
  void* data = body.empty() ? WINHTTP_NO_REQUEST_DATA : const_cast<char*>(body.data());
  const DWORD size = static_cast<DWORD>(body.size());
  return WithHandle([&](HINTERNET request) {
    if (!WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, data, size, size, 0) ||
        !WinHttpReceiveResponse(request, nullptr))
      return false;
    DWORD status = 0;
    DWORD length = sizeof status;
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &length, WINHTTP_NO_HEADER_INDEX))
      return false;
    status_ = static_cast<std::int32_t>(status);
    return true;
  });
}

// Closes the request first; connection_ and then session_ follow, since members are destroyed in
// reverse order of declaration.
TWinHttpRequest::~TWinHttpRequest() { Abort(); }

void TWinHttpRequest::Abort() {
  std::lock_guard lock(mutex_);
  aborted_ = true;
  if (request_ != nullptr) WinHttpCloseHandle(request_);
  request_ = nullptr;
}

std::int64_t TWinHttpRequest::ContentLength() {
  if (error_ != 0) return 0;
  HINTERNET request = Handle();
  wchar_t text[32] = {};
  DWORD size = sizeof text;
  if (request == nullptr || !WinHttpQueryHeaders(request, WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX,
                                                 text, &size, WINHTTP_NO_HEADER_INDEX))
    return 0;
  std::int64_t length = 0;
  for (const wchar_t* c = text; *c >= L'0' && *c <= L'9'; ++c) {
    if (length > (INT64_MAX - 9) / 10) return 0;
    length = length * 10 + (*c - L'0');
  }
  return length;
}

std::int64_t TWinHttpRequest::Read(char* buffer, std::size_t size) {
  if (error_ != 0) return -1;
  DWORD got = 0;
  if (!WithHandle(
          [&](HINTERNET request) { return WinHttpReadData(request, buffer, static_cast<DWORD>(size), &got) != FALSE; }))
    return -1;
  return got;
}

}  // namespace zelvar
