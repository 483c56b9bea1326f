/*
 * Splits a URL into its parts with WinHttpCrackUrl and gives them back as UTF-8. A URL that the
 * system cannot parse yields a default RIURI.
 */
#include "net/Http.h"

#include "core/Utf8.h"

#include <windows.h>
#include <winhttp.h>

namespace zelvar {

RIURI ParseURI(const std::string& url) {
  RIURI result;
  const std::u16string units = Utf8ToUtf16(url);
  const std::wstring wide(units.begin(), units.end());
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  // A length of -1 asks for pointers into wide instead of copies, so wide must stay alive and each
  // part is read by its length, not to a terminator.
  parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUserNameLength = parts.dwPasswordLength =
      parts.dwUrlPathLength = parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(wide.c_str(), 0, 0, &parts)) return result;
  const auto text = [](const wchar_t* start, DWORD length) {
    return start == nullptr ? std::string() : Utf16ToUtf8(std::u16string(start, start + length));
  };
  result.Protocol = text(parts.lpszScheme, parts.dwSchemeLength);
  result.UserName = text(parts.lpszUserName, parts.dwUserNameLength);
  result.Password = text(parts.lpszPassword, parts.dwPasswordLength);
  result.Host = text(parts.lpszHostName, parts.dwHostNameLength);
  // Only a port written in the address, as libcurl's parser gives it.
  const std::string authority = url.substr(0, url.find_first_of("/?#", url.find("//") + 2));
  if (authority.find(':', authority.rfind('@') == std::string::npos ? authority.find("//") + 2
                                                                    : authority.rfind('@')) != std::string::npos)
    result.Port = std::to_string(parts.nPort);
  result.Path = text(parts.lpszUrlPath, parts.dwUrlPathLength);
  if (result.Path.empty()) result.Path = "/";
  result.Path += text(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  std::string upper = result.Protocol;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  result.IsHTTPS = upper.find("HTTPS") != std::string::npos;
  return result;
}

}  // namespace zelvar
