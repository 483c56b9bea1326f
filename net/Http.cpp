/*
 * Runs blocking GET requests and gathers the body in a new string, a caller's string or a file.
 * The three transfer functions share one path: the request record becomes TransferOptions, a
 * TransferSink writes to the target, PerformTransfer runs both, and its outcome fills the result.
 * Attempts repeat inside PerformTransfer, so each sink brings a Discard that takes back what a
 * failed attempt wrote. The sink lambdas refer to locals, which works because PerformTransfer
 * returns only when the transfer is over.
 */
#include "net/Http.h"

#include <stdexcept>
#include <system_error>
#include <utility>

#include "core/FolderPath.h"
#include "net/HttpTransfer.h"
#include "net/Utf8Text.h"
#include "platform/FileSystem.h"

namespace zelvar {

// The extern declarations in Http.h give these const pointers external linkage; without them each
// would be local to this file.
const char* const kBrowserUserAgent =
    "Mozilla/5.0 (Windows NT 10.0) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/94.0.4606.81 Safari/537.36";
const char* const kBrowserAcceptLanguage = "ru-RU,ru;q=0.9,en-US;q=0.8,en;q=0.7";
const char* const kBrowserAccept =
    "text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,image/apng,*/*;q=0.8,application/"
    "signed-exchange;v=b3";

namespace {

constexpr std::int32_t kWriteErrorCode = 23;  // libcurl's number for a target that cannot be written

// A value with a line break would smuggle in a header of its own.
void AddHeader(std::vector<std::string>& headers, const char* name, const std::string& value) {
  // A value with a line break drops the whole header instead of being cut: "a\r\nX: b" adds
  // nothing to the list.
  if (value.empty() || value.find_first_of("\r\n") != std::string::npos) return;
  headers.push_back(std::string(name) + ": " + value);
}

// libcurl sends "Accept: */*" by itself; an empty line for a header removes it.
void SuppressDefaultAccept(std::vector<std::string>& headers, const std::string& accept) {
  if (accept.empty()) headers.emplace_back("Accept:");
}

// Deadline keeps its default of -1, so a long download is bounded by its read time-out and rate,
// not by total time. With the default rate an attempt fails when a 30000 ms window brings fewer
// than 1024 * 30000 / 1000 = 30720 bytes.
TransferOptions DownloadOptions(const RIFileRequest& request) {
  TransferOptions options;
  options.URL = request.URL;
  AddHeader(options.Headers, "User-Agent", request.UserAgent);
  SuppressDefaultAccept(options.Headers, {});
  options.ConnectTimeout = request.ConnectTimeout;
  options.ReadTimeout = request.ReadTimeout;
  options.Attempts = request.Attempts;
  options.MaxSize = request.MaxSize;
  options.BufferSize = request.BufferSize;
  options.MinRate = request.MinRate;
  options.MinRateWindow = request.MinRateWindow;
  options.StopRequested = request.StopRequested;
  return options;
}

}  // namespace

RIRequest InitRequest(const std::string& url, const std::string& userAgent, const std::string& acceptLanguage,
                      const std::string& accept, std::int32_t connectTimeout, std::int32_t readTimeout,
                      std::int32_t attempts) {
  RIRequest request;
  request.URL = url;
  request.UserAgent = userAgent;
  request.AcceptLanguage = acceptLanguage;
  request.Accept = accept;
  request.ConnectTimeout = connectTimeout;
  request.ReadTimeout = readTimeout;
  request.Attempts = attempts;
  return request;
}

// onStart and onProgress share a type, as do the two time-outs, so swapped arguments still
// compile. MaxSize, the rate limit and StopRequested keep the record's defaults.
RIFileRequest InitFileRequest(const std::string& url, std::int32_t bufferSize, const std::string& userAgent,
                              std::function<void(std::int64_t)> onStart, std::function<void(std::int64_t)> onProgress,
                              std::function<void()> onFinish, std::int32_t connectTimeout, std::int32_t readTimeout,
                              std::int32_t attempts) {
  RIFileRequest request;
  request.URL = url;
  request.BufferSize = bufferSize;
  request.UserAgent = userAgent;
  request.OnStart = std::move(onStart);
  request.OnProgress = std::move(onProgress);
  request.OnFinish = std::move(onFinish);
  request.ConnectTimeout = connectTimeout;
  request.ReadTimeout = readTimeout;
  request.Attempts = attempts;
  return request;
}

RIRequest InitBrowserRequest(const std::string& url) {
  return InitRequest(url, kBrowserUserAgent, kBrowserAcceptLanguage, kBrowserAccept, 5000, 3000, 2);
}

RIStringResult RequestString(const RIRequest& request) {
  TransferOptions options;
  options.URL = request.URL;
  AddHeader(options.Headers, "User-Agent", request.UserAgent);
  AddHeader(options.Headers, "Accept-Language", request.AcceptLanguage);
  AddHeader(options.Headers, "Accept", request.Accept);
  SuppressDefaultAccept(options.Headers, request.Accept);
  options.ConnectTimeout = request.ConnectTimeout;
  // A stalled server must not hold the caller for ever, so the read time-out applies here too.
  options.ReadTimeout = request.ReadTimeout;
  options.Attempts = request.Attempts;
  options.MaxSize = request.MaxSize;
  options.Deadline = request.Deadline;
  options.StopRequested = request.StopRequested;

  RIStringResult result;
  TransferSink sink;
  sink.Write = [&](const char* data, std::size_t size) { result.Text.append(data, size); };
  sink.Discard = [&] { result.Text.clear(); };
  const TransferOutcome outcome = PerformTransfer(options, sink);
  result.Error = outcome.Error;
  result.Code = outcome.Code;
  result.Empty = result.Text.empty();
  return result;
}

RIStringResult RequestStringUTF8(const RIRequest& request) {
  RIStringResult result = RequestString(request);
  // Empty is not computed again, so it keeps describing the body as received, before decoding.
  if (!result.Error && !result.Empty) result.Text = DecodeUTF8Body(result.Text);
  return result;
}

RIFileResult RequestStream(const RIFileRequest& request, std::string& stream) {
  // Text already in stream is kept and not counted: with 100 bytes there before, chunks of 40 and
  // 60 report 40 and 100, and a failed attempt shrinks stream back to 100.
  const std::size_t before = stream.size();
  TransferSink sink;
  sink.Start = request.OnStart;
  sink.Write = [&](const char* data, std::size_t size) {
    stream.append(data, size);
    if (request.OnProgress) request.OnProgress(static_cast<std::int64_t>(stream.size() - before));
  };
  // Runs only after an accepted attempt, so a failed request never calls OnFinish.
  sink.Finish = request.OnFinish;
  sink.Discard = [&] { stream.resize(before); };
  const TransferOutcome outcome = PerformTransfer(DownloadOptions(request), sink);
  RIFileResult result;
  result.Error = outcome.Error;
  result.Code = outcome.Code;
  result.Size = static_cast<std::int64_t>(stream.size() - before);
  return result;
}

RIFileResult RequestFile(const RIFileRequest& request, const std::string& fileName) {
  // Preset for the early returns below, which report an unusable target before any request is
  // sent.
  RIFileResult result;
  result.Error = true;
  result.Code = kWriteErrorCode;
  result.Size = -1;
  if (fileName.empty()) return result;
  std::error_code ec;
  // A bare file name has no folder to create.
  if (fileName.find('/') != std::string::npos && !CreateFolders(ContainingFolder(fileName), ec)) return result;
  TFile file = TFile::Open(fileName, TFile::Access::Write, ec);
  if (!file.IsOpen()) return result;

  std::int64_t written = 0;
  TransferSink sink;
  sink.Start = request.OnStart;
  sink.Write = [&](const char* data, std::size_t size) {
    std::error_code error;
    // PerformTransfer catches this and counts the attempt as failed; if no later attempt succeeds,
    // Code is -1, not kWriteErrorCode.
    if (!file.Write(data, size, error)) throw std::runtime_error("write failed: " + error.message());
    written += static_cast<std::int64_t>(size);
    if (request.OnProgress) request.OnProgress(written);
  };
  sink.Finish = request.OnFinish;
  sink.Discard = [&] {
    std::error_code error;
    // Both steps are needed: truncating alone would leave the position behind, and the next
    // attempt would write past the new end.
    if (!file.Seek(0, TFile::From::Start, error) || !file.SetSize(0, error)) throw std::runtime_error("discard failed");
    written = 0;
  };
  // OnFinish runs in here, while the file is still open.
  const TransferOutcome outcome = PerformTransfer(DownloadOptions(request), sink);
  // Taken before Close, because the facts come from the open file.
  const RPathFacts facts = file.Facts();
  file.Close();
  result.Error = outcome.Error;
  result.Code = outcome.Code;
  result.Size = facts.Error ? -1 : static_cast<std::int64_t>(facts.Size);
  return result;
}

}  // namespace zelvar
