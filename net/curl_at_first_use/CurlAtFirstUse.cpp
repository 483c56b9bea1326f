// libcurl's functions that net calls, loaded from the system's libcurl the first time one
// is called. Linked at start instead, libcurl and the thirty libraries it needs would cost
// every run several milliseconds before main, also the runs that never touch the network.
// When the library cannot be loaded, each function fails the way libcurl itself reports
// failure (null handle, CURLE_FAILED_INIT), and the callers' own error paths take over.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include "platform/DynamicLibrary.h"

#include <cstdarg>

namespace zelvar {
namespace {

// One pointer for each libcurl function wrapped below, with its signature taken from curl.h by
// decltype. LoadCurl fills the table once and after that it is only read, so threads share it
// without a lock. A new wrapper needs a member here, an Export line in LoadCurl and a place in the
// condition that sets Loaded.
struct RCurlFunctions {
  decltype(&curl_global_init) GlobalInit = nullptr;
  decltype(&curl_easy_init) EasyInit = nullptr;
  decltype(&curl_easy_cleanup) EasyCleanup = nullptr;
  decltype(&curl_easy_perform) EasyPerform = nullptr;
  decltype(&curl_easy_setopt) EasySetopt = nullptr;
  decltype(&curl_easy_getinfo) EasyGetinfo = nullptr;
  decltype(&curl_free) Free = nullptr;
  decltype(&curl_slist_append) SlistAppend = nullptr;
  decltype(&curl_slist_free_all) SlistFreeAll = nullptr;
  decltype(&curl_url) Url = nullptr;
  decltype(&curl_url_cleanup) UrlCleanup = nullptr;
  decltype(&curl_url_get) UrlGet = nullptr;
  decltype(&curl_url_set) UrlSet = nullptr;
  decltype(&curl_multi_init) MultiInit = nullptr;
  decltype(&curl_multi_cleanup) MultiCleanup = nullptr;
  decltype(&curl_multi_add_handle) MultiAddHandle = nullptr;
  decltype(&curl_multi_remove_handle) MultiRemoveHandle = nullptr;
  decltype(&curl_multi_perform) MultiPerform = nullptr;
  decltype(&curl_multi_poll) MultiPoll = nullptr;
  decltype(&curl_multi_info_read) MultiInfoRead = nullptr;
  // True only when the library opened and no pointer above is null. Each wrapper tests this, a
  // non-null handle or both before it calls through a pointer.
  bool Loaded = false;
};

RCurlFunctions LoadCurl() {
  // Never closed: a transfer on another thread may still be inside it at exit.
  static TDynamicLibrary* const library = new TDynamicLibrary;
  RCurlFunctions f;
  // A library that does not open gives back the table as it was built: null pointers and Loaded
  // false.
  if (!library->Open(ZELVAR_CURL_LIBRARY, nullptr)) return f;
  f.GlobalInit = library->Export<decltype(f.GlobalInit)>("curl_global_init");
  f.EasyInit = library->Export<decltype(f.EasyInit)>("curl_easy_init");
  f.EasyCleanup = library->Export<decltype(f.EasyCleanup)>("curl_easy_cleanup");
  f.EasyPerform = library->Export<decltype(f.EasyPerform)>("curl_easy_perform");
  f.EasySetopt = library->Export<decltype(f.EasySetopt)>("curl_easy_setopt");
  f.EasyGetinfo = library->Export<decltype(f.EasyGetinfo)>("curl_easy_getinfo");
  f.Free = library->Export<decltype(f.Free)>("curl_free");
  f.SlistAppend = library->Export<decltype(f.SlistAppend)>("curl_slist_append");
  f.SlistFreeAll = library->Export<decltype(f.SlistFreeAll)>("curl_slist_free_all");
  f.Url = library->Export<decltype(f.Url)>("curl_url");
  f.UrlCleanup = library->Export<decltype(f.UrlCleanup)>("curl_url_cleanup");
  f.UrlGet = library->Export<decltype(f.UrlGet)>("curl_url_get");
  f.UrlSet = library->Export<decltype(f.UrlSet)>("curl_url_set");
  f.MultiInit = library->Export<decltype(f.MultiInit)>("curl_multi_init");
  f.MultiCleanup = library->Export<decltype(f.MultiCleanup)>("curl_multi_cleanup");
  f.MultiAddHandle = library->Export<decltype(f.MultiAddHandle)>("curl_multi_add_handle");
  f.MultiRemoveHandle = library->Export<decltype(f.MultiRemoveHandle)>("curl_multi_remove_handle");
  f.MultiPerform = library->Export<decltype(f.MultiPerform)>("curl_multi_perform");
  f.MultiPoll = library->Export<decltype(f.MultiPoll)>("curl_multi_poll");
  f.MultiInfoRead = library->Export<decltype(f.MultiInfoRead)>("curl_multi_info_read");
  // All or nothing: a single null pointer makes the whole library count as not loaded, so a
  // transfer cannot start and then meet a function that is not there.
  f.Loaded = f.GlobalInit && f.EasyInit && f.EasyCleanup && f.EasyPerform && f.EasySetopt && f.EasyGetinfo && f.Free &&
             f.SlistAppend && f.SlistFreeAll && f.Url && f.UrlCleanup && f.UrlGet && f.UrlSet && f.MultiInit &&
             f.MultiCleanup && f.MultiAddHandle && f.MultiRemoveHandle && f.MultiPerform && f.MultiPoll &&
             f.MultiInfoRead;
  return f;
}

const RCurlFunctions& Curl() {
  // C++ initialises a local static once, even when several threads arrive together: one loads, the
  // others wait. The result holds for the rest of the process, so a failed load is not tried
  // again.
  static const RCurlFunctions functions = LoadCurl();
  return functions;
}

// A handle can only come from a loaded library; a null one (a failed init) must not reach it.
bool Usable(const void* handle) { return handle != nullptr && Curl().Loaded; }

}  // namespace
}  // namespace zelvar

using zelvar::Curl;
using zelvar::Usable;

extern "C" {

CURLcode curl_global_init(long flags) { return Curl().Loaded ? Curl().GlobalInit(flags) : CURLE_FAILED_INIT; }

CURL* curl_easy_init() { return Curl().Loaded ? Curl().EasyInit() : nullptr; }

void curl_easy_cleanup(CURL* curl) {
  // No test of Loaded is needed: a non-null handle came from curl_easy_init, which gives one only
  // when the library is loaded. The null test keeps a clean-up after a failed init from calling a
  // null pointer.
  if (curl != nullptr) Curl().EasyCleanup(curl);
}

CURLcode curl_easy_perform(CURL* curl) { return Usable(curl) ? Curl().EasyPerform(curl) : CURLE_FAILED_INIT; }

// The argument's type follows from the option's number, as libcurl itself reads it.
CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
  // Returning before va_start means that this path owes no va_end.
  if (!Usable(curl)) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, option);
  CURLcode result;
  // libcurl numbers its options by argument type in steps of 10000: long from 0, object pointers
  // from 10000, function pointers from 20000, curl_off_t from 30000, blobs from 40000. CURLOPT_URL
  // is 10002 and goes on as a pointer, CURLOPT_MAXFILESIZE_LARGE is 30117 and goes on as
  // curl_off_t. va_arg must name the type that was really passed, so callers have to give a long,
  // not an int, for the numeric options.
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    result = Curl().EasySetopt(curl, option, va_arg(args, long));
  } else if (option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB) {
    // curl_off_t has 64 bits even where long and pointers have 32, so it cannot share a branch
    // with either.
    result = Curl().EasySetopt(curl, option, va_arg(args, curl_off_t));
  } else {
    // Object and function pointers alike: one pointer-sized argument.
    result = Curl().EasySetopt(curl, option, va_arg(args, void*));
  }
  va_end(args);
  return result;
}

CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
  if (!Usable(curl)) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, info);
  // Each CURLINFO query takes one pointer to the place for its answer, so void* serves whatever
  // type lies behind it.
  const CURLcode result = Curl().EasyGetinfo(curl, info, va_arg(args, void*));
  va_end(args);
  return result;
}

void curl_free(void* p) {
  // Memory that libcurl allocated goes back to libcurl's own allocator, which need not be the
  // program's.
  if (p != nullptr) Curl().Free(p);
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
  // A null result leaves the list passed in unchanged and still owned by the caller, who must keep
  // the old pointer to free it.
  return Curl().Loaded ? Curl().SlistAppend(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
  if (list != nullptr) Curl().SlistFreeAll(list);
}

CURLU* curl_url() { return Curl().Loaded ? Curl().Url() : nullptr; }

void curl_url_cleanup(CURLU* url) {
  if (url != nullptr) Curl().UrlCleanup(url);
}

CURLUcode curl_url_get(CURLU* url, CURLUPart what, char** part, unsigned int flags) {
  // With CURLUE_BAD_HANDLE *part is not written, so a caller that reads or frees it must have set
  // it beforehand.
  return Usable(url) ? Curl().UrlGet(url, what, part, flags) : CURLUE_BAD_HANDLE;
}

CURLUcode curl_url_set(CURLU* url, CURLUPart what, const char* part, unsigned int flags) {
  return Usable(url) ? Curl().UrlSet(url, what, part, flags) : CURLUE_BAD_HANDLE;
}

CURLM* curl_multi_init() { return Curl().Loaded ? Curl().MultiInit() : nullptr; }

// Null gives CURLM_OK here, since after a failed init there is nothing to release.
CURLMcode curl_multi_cleanup(CURLM* multi) { return multi != nullptr ? Curl().MultiCleanup(multi) : CURLM_OK; }

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* curl) {
  // Only the multi handle is tested; curl goes on to libcurl as it is.
  return Usable(multi) ? Curl().MultiAddHandle(multi, curl) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* curl) {
  return Usable(multi) ? Curl().MultiRemoveHandle(multi, curl) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
  return Usable(multi) ? Curl().MultiPerform(multi, running) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd* extra, unsigned int count, int timeoutMs, int* ready) {
  // With an unusable handle this returns at once, without waiting timeoutMs or writing *ready, so
  // a polling loop has to end on the error or it would spin.
  return Usable(multi) ? Curl().MultiPoll(multi, extra, count, timeoutMs, ready) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* queued) {
  // Null stands both for an empty queue and for an unusable handle; in the second case *queued is
  // not written.
  return Usable(multi) ? Curl().MultiInfoRead(multi, queued) : nullptr;
}

}  // extern "C"
