/*
 * Splits an address into its parts with libcurl's URL parser. ParseURI parses once and Part then
 * copies out one component at a time; an absent component becomes an empty string, and a rejected
 * address gives a record with all parts empty.
 */
#include <curl/curl.h>

#include <memory>

#include "net/Http.h"

namespace zelvar {

namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

std::string Part(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return {};
  std::string value(text);
  // libcurl allocated the text, so it is copied before being released with curl_free.
  curl_free(text);
  return value;
}

}  // namespace

RIURI ParseURI(const std::string& url) {
  RIURI result;
  std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  // The flag admits schemes that libcurl cannot transfer.
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return result;
  result.Protocol = Part(parsed.get(), CURLUPART_SCHEME);
  result.UserName = Part(parsed.get(), CURLUPART_USER);
  result.Password = Part(parsed.get(), CURLUPART_PASSWORD);
  result.Host = Part(parsed.get(), CURLUPART_HOST);
  result.Port = Part(parsed.get(), CURLUPART_PORT);
  result.Path = Part(parsed.get(), CURLUPART_PATH);
  const std::string query = Part(parsed.get(), CURLUPART_QUERY);
  // libcurl returns the query without its question mark: "/a" and "b=1" become "/a?b=1".
  if (!query.empty()) result.Path += "?" + query;
  std::string upper = result.Protocol;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  result.IsHTTPS = upper.find("HTTPS") != std::string::npos;
  return result;
}

}  // namespace zelvar
