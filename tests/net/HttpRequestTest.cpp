#include "net/Http.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <stdexcept>
#include <thread>

#include "core/Language.h"
#include "platform/Terminal.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TempTree.h"

namespace zelvar {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedServer;

constexpr const char* kScript = "tests/net/http_server.py";
// These are the values expected in Code when a transfer fails; a received answer gives 200
// instead.
constexpr std::int32_t kCouldNotConnect = 7;
// Reported when ReadTimeout runs out. The overall limits, Deadline and MinRate, report
// kTimedOutCode instead.
constexpr std::int32_t kTimedOut = 28;
constexpr std::int32_t kTooManyRedirects = 47;
constexpr std::int32_t kUnsupportedProtocol = 1;
constexpr std::int32_t kGotNothing = 52;
constexpr std::int32_t kPeerVerificationFailed = 60;

using test::ReadWholeFile;

class HttpTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Loopback must not go through whatever proxy the machine has configured.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(name);
    server_ = new ScriptedServer(kScript);
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(server_->Running()); }

  static RIRequest Page(const std::string& path) { return InitBrowserRequest(server_->Url(path)); }
  // The three null callbacks are start, progress and finish. Tests that need one assign it to the
  // returned request.
  static RIFileRequest Download(const std::string& path) {
    return InitFileRequest(server_->Url(path), 65536, kBrowserUserAgent, nullptr, nullptr, nullptr, 5000, 3000, 2);
  }
  // The server answers with a bare number. If the request fails, std::stoi finds no digits and
  // throws, which fails the test.
  static int Hits(const std::string& path) { return std::stoi(RequestString(Page("/hits?path=" + path)).Text); }
  // The server is shared by the suite: a test counts only the requests made after it began.
  struct HitsSince {
    // The count is taken from Path, not from the parameter, which has already been moved from.
    explicit HitsSince(std::string path) : Path(std::move(path)), Before(Hits(Path)) {}
    int operator()() const { return Hits(Path) - Before; }
    // Path has to stay declared ahead of Before: members are initialised in this order, and Before
    // is computed from Path.
    std::string Path;
    int Before;
  };

  fs::path TempPath(const std::string& name) const { return tree_.Path(name); }

  static ScriptedServer* server_;
  test::TempTree tree_;
};

ScriptedServer* HttpTest::server_ = nullptr;

// An answer other than 2xx is the server's refusal, with its status as the code: its page
// never reaches a caller as data, on any of the three roads, and it is not asked again.
TEST_F(HttpTest, AnswerOtherThan2xxIsAnErrorWithItsStatus) {
  for (const std::string path : {"/missing", "/status?code=404", "/status?code=500", "/status?code=503"}) {
    const std::int32_t status = path == "/missing" ? 404 : std::stoi(path.substr(path.find('=') + 1));
    const HitsSince hits("/" + path.substr(1, path.find('?') - 1));
    const RIStringResult text = RequestString(Page(path));
    EXPECT_TRUE(text.Error) << path;
    EXPECT_EQ(text.Code, status) << path;
    EXPECT_EQ(text.Text, "") << path;
    EXPECT_TRUE(text.Empty) << path;
    EXPECT_EQ(hits(), 1) << path;  // two attempts allowed; the answer ends them

    std::string stream = "kept";
    const RIFileResult streamed = RequestStream(Download(path), stream);
    EXPECT_TRUE(streamed.Error) << path;
    EXPECT_EQ(streamed.Code, status) << path;
    EXPECT_EQ(stream, "kept") << path;

    const fs::path file = TempPath("answer.bin");
    const RIFileResult saved = RequestFile(Download(path), file.string());
    EXPECT_TRUE(saved.Error) << path;
    EXPECT_EQ(saved.Code, status) << path;
    EXPECT_EQ(saved.Size, 0) << path;
    EXPECT_NE(TransferFailureText(saved.Code, kEnglish).find(std::to_string(status)), std::string::npos) << path;
  }

  const RIStringResult noContent = RequestString(Page("/status?code=204"));
  EXPECT_FALSE(noContent.Error);
  EXPECT_EQ(noContent.Code, 200);
  EXPECT_TRUE(noContent.Empty);

  const RIStringResult empty = RequestString(Page("/empty"));
  EXPECT_FALSE(empty.Error);
  EXPECT_EQ(empty.Code, 200);
  EXPECT_TRUE(empty.Empty);
}

TEST_F(HttpTest, SendsExactlyTheHeadersAskedFor) {
  // The /headers route sends back the request's own headers as text, one "Name: value" line each.
  // Matching up to the line break pins the whole value.
  const std::string browser = RequestString(Page("/headers")).Text;
  EXPECT_NE(browser.find(std::string("User-Agent: ") + kBrowserUserAgent + "\n"), std::string::npos) << browser;
  EXPECT_NE(browser.find(std::string("Accept-Language: ") + kBrowserAcceptLanguage + "\n"), std::string::npos);
  EXPECT_NE(browser.find(std::string("Accept: ") + kBrowserAccept + "\n"), std::string::npos);

  // An empty setting removes the header altogether; it is not sent with an empty value.
  const std::string bare = RequestString(InitRequest(server_->Url("/headers"), "", "", "", 5000, 3000, 1)).Text;
  EXPECT_EQ(bare.find("User-Agent"), std::string::npos) << bare;
  // Searching for the bare word also rules out Accept-Language and any other header that starts
  // with it.
  EXPECT_EQ(bare.find("Accept"), std::string::npos) << bare;

  std::string download;
  RequestStream(Download("/headers"), download);
  EXPECT_NE(download.find(std::string("User-Agent: ") + kBrowserUserAgent + "\n"), std::string::npos);
  EXPECT_EQ(download.find("Accept"), std::string::npos) << download;

  // A value with a line break would add a header of its own; it is not sent.
  const std::string smuggled =
      RequestString(InitRequest(server_->Url("/headers"), "a\r\nX-Injected: 1", "", "", 5000, 3000, 1)).Text;
  EXPECT_EQ(smuggled.find("X-Injected"), std::string::npos) << smuggled;
}

TEST_F(HttpTest, ByteOrderMarkIsKeptRawAndDroppedWhenDecoded) {
  const std::string text = "{\"name\": \"Мир танков\"}";
  // The plain call returns the three mark bytes in front of the text; only the UTF8 variant
  // removes them.
  EXPECT_EQ(RequestString(Page("/bom")).Text, "\xEF\xBB\xBF" + text);
  EXPECT_EQ(RequestStringUTF8(Page("/bom")).Text, text);

  const RIStringResult onlyMark = RequestStringUTF8(Page("/onlybom"));
  EXPECT_FALSE(onlyMark.Error);
  EXPECT_EQ(onlyMark.Text, "");
  EXPECT_FALSE(onlyMark.Empty);  // as the body was before decoding

  // Bytes that cannot be decoded become replacement characters, and the readable text around them
  // survives.
  EXPECT_EQ(RequestStringUTF8(Page("/invalid")).Text, "ok\uFFFD\uFFFD(\uFFFD\uFFFDend");
}

TEST_F(HttpTest, DeadServerIsTriedTwiceThenReported) {
  // Created before any request so that hangups of earlier tests are not counted.
  const HitsSince hangups("/hangup");
  const auto start = std::chrono::steady_clock::now();
  const RIStringResult text = RequestString(InitBrowserRequest(server_->DeadUrl("/page")));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));  // the pause between attempts
  EXPECT_TRUE(text.Error);
  EXPECT_EQ(text.Code, kCouldNotConnect);
  EXPECT_TRUE(text.Empty);

  // The string starts filled to show that a failed download leaves the caller's data untouched.
  std::string stream = "kept";
  RIFileRequest request = Download("/page");
  request.URL = server_->DeadUrl("/page");
  const RIFileResult download = RequestStream(request, stream);
  EXPECT_TRUE(download.Error);
  EXPECT_EQ(download.Code, kCouldNotConnect);
  EXPECT_EQ(download.Size, 0);
  EXPECT_EQ(stream, "kept");

  // A server that hangs up without answering is reached twice.
  const RIStringResult hangup = RequestString(Page("/hangup"));
  EXPECT_TRUE(hangup.Error);
  EXPECT_EQ(hangup.Code, kGotNothing);
  // Two hits mean one retry: a connection closed without an answer is treated like a refused one.
  EXPECT_EQ(hangups(), 2);
}

TEST_F(HttpTest, SilentServerTimesOutAndIsRetried) {
  const HitsSince stalls("/stall");
  RIRequest request = Page("/stall?s=3");
  // Far shorter than the stall asked for, so both attempts run into the time-out. The counter is
  // kept per path without the query, which is why "/stall" finds these requests.
  request.ReadTimeout = 300;
  const RIStringResult result = RequestString(request);
  EXPECT_TRUE(result.Error);
  EXPECT_EQ(result.Code, kTimedOut);
  EXPECT_EQ(stalls(), 2);
}

// A server that sends a byte every 200 ms never trips the read time-out; the overall
// limits end it, and what it sent is never handed over as an answer.
TEST_F(HttpTest, DrippingServerIsEndedByTheDeadlineOrTheRate) {
  RIRequest text = Page("/drip");
  // Each byte restarts the read time-out, so only a limit on the whole request can end this one.
  text.Deadline = 1500;
  const auto start = std::chrono::steady_clock::now();
  const RIStringResult answer = RequestString(text);
  // A wide bound for slow machines: even two deadlines of 1500 ms and a pause of 500 ms make only
  // 3.5 seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(answer.Error);
  EXPECT_EQ(answer.Code, kTimedOutCode);
  EXPECT_TRUE(answer.Text.empty());

  RIFileRequest download = Download("/drip");
  download.MinRate = 100;  // bytes per second; the server sends 5
  // In a window of 600 ms the required rate needs 60 bytes, while the server delivers about 3.
  download.MinRateWindow = 600;
  download.Attempts = 1;
  std::string stream;
  const RIFileResult slow = RequestStream(download, stream);
  EXPECT_TRUE(slow.Error);
  EXPECT_EQ(slow.Code, kTimedOutCode);
  // The few bytes that did arrive must not be left in the caller's string.
  EXPECT_TRUE(stream.empty());
}

// A stop request, the request's own or the process-wide one, ends the wait within a
// second, and the request is not tried again.
TEST_F(HttpTest, StopRequestEndsADrippingTransferWithinASecond) {
  for (const bool processWide : {false, true}) {
    std::atomic<bool> stop{false};
    RIFileRequest download = Download("/drip?every=0.1");
    if (!processWide) download.StopRequested = [&] { return stop.load(); };
    std::promise<RIFileResult> result;
    std::string stream;
    std::thread transfer([&] { result.set_value(RequestStream(download, stream)); });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const auto stopped = std::chrono::steady_clock::now();
    if (processWide)
      RecordStopSignal();
    else
      stop = true;
    std::future<RIFileResult> done = result.get_future();
    const bool inTime = done.wait_for(std::chrono::seconds(1)) == std::future_status::ready;
    transfer.join();
    ClearStopRequest();
    EXPECT_TRUE(inTime) << processWide << ": "
                        << std::chrono::duration<double>(std::chrono::steady_clock::now() - stopped).count() << " s";
    const RIFileResult outcome = done.get();
    EXPECT_TRUE(outcome.Error);
    EXPECT_EQ(outcome.Code, kStoppedCode);
    EXPECT_TRUE(stream.empty());
  }
}

TEST_F(HttpTest, BodyCutByTheServerIsNotAnError) {
  const HitsSince shorts("/short");
  const RIStringResult result = RequestString(Page("/short"));
  EXPECT_FALSE(result.Error);
  EXPECT_EQ(result.Code, 200);
  EXPECT_EQ(result.Text, "partial");
  // One hit: the cut body counts as an answer and is not fetched again.
  EXPECT_EQ(shorts(), 1);
}

TEST_F(HttpTest, RedirectsAreFollowedWithinLimitsAndOnlyToTheWeb) {
  const RIStringResult followed = RequestString(Page("/redirect"));
  EXPECT_FALSE(followed.Error);
  EXPECT_EQ(followed.Text, "<html>hello</html>");

  // A redirect that never ends is given up with an error, not followed for ever.
  const RIStringResult loop = RequestString(Page("/loop"));
  EXPECT_TRUE(loop.Error);
  EXPECT_EQ(loop.Code, kTooManyRedirects);

  // The web server redirects to a file address here. It is refused with the same code as a file
  // address given directly, so an answer cannot make the program read local files.
  const RIStringResult toFile = RequestString(Page("/tofile"));
  EXPECT_TRUE(toFile.Error);
  EXPECT_EQ(toFile.Code, kUnsupportedProtocol);
  EXPECT_TRUE(toFile.Empty);

  const RIStringResult file = RequestString(InitBrowserRequest("file:///etc/hostname"));
  EXPECT_TRUE(file.Error);
  EXPECT_EQ(file.Code, kUnsupportedProtocol);
}

TEST_F(HttpTest, BodyBeyondTheCapIsRefusedWhole) {
  const HitsSince bigs("/big");
  struct Case {
    const char* route;
    bool refused;
  };
  constexpr std::int64_t kCap = 100000;
  // The cap is inclusive: 100000 bytes pass and 100001 are refused. Each size is tried with a
  // length announced and without one, where the excess shows only while reading.
  for (const Case& c : {Case{"/big?n=100000", false}, Case{"/big?n=100001", true}, Case{"/bignolength?n=100000", false},
                        Case{"/bignolength?n=100001", true}}) {
    RIRequest text = Page(c.route);
    text.MaxSize = kCap;
    const RIStringResult result = RequestString(text);
    EXPECT_EQ(result.Error, c.refused) << c.route;
    EXPECT_EQ(result.Code, c.refused ? kBodyTooLargeCode : 200) << c.route;
    EXPECT_EQ(result.Text.size(), c.refused ? 0u : 100000u) << c.route;

    RIFileRequest download = Download(c.route);
    download.MaxSize = kCap;
    // 24 chunks of 4096 bytes make 98304, so the cap is passed inside the 25th chunk, not at its
    // edge.
    download.BufferSize = 4096;  // the cap falls inside a chunk
    std::string stream = "before";
    const RIFileResult streamed = RequestStream(download, stream);
    EXPECT_EQ(streamed.Error, c.refused) << c.route;
    // The stream held 6 bytes before. An accepted body is appended, giving 100006, and a refused
    // one is rolled back to 6.
    EXPECT_EQ(stream.size(), c.refused ? 6u : 100006u) << c.route;

    // All cases write to the same file, so a refused download also has to clear the 100000 bytes
    // left by the accepted one before it.
    const fs::path file = TempPath("capped.bin");
    const RIFileResult written = RequestFile(download, file.string());
    EXPECT_EQ(written.Error, c.refused) << c.route;
    EXPECT_EQ(written.Size, c.refused ? 0 : 100000) << c.route;
    EXPECT_EQ(fs::file_size(file), static_cast<std::uintmax_t>(written.Size)) << c.route;
  }
  // Two of the four cases use /big, and each makes three requests: text, stream and file. The
  // /bignolength route has a counter of its own.
  EXPECT_EQ(bigs(), 6);  // a refused body is not asked for again
}

TEST_F(HttpTest, DownloadReportsStartProgressAndFinish) {
  struct Case {
    const char* route;
    std::int64_t expectedStart;
    std::int64_t size;
  };
  // Without an announced length the start callback gets 0, so a caller must not take that value
  // for the size of the body.
  for (const Case& c : {Case{"/nolength", 0, 200000}, Case{"/big?n=150000", 150000, 150000}}) {
    std::vector<std::int64_t> starts, progress;
    int finished = 0;
    const RIFileRequest request = InitFileRequest(
        server_->Url(c.route), 16384, kBrowserUserAgent, [&](std::int64_t total) { starts.push_back(total); },
        [&](std::int64_t received) { progress.push_back(received); }, [&] { ++finished; }, 5000, 3000, 2);
    std::string stream(10, 'p');  // progress counts from where the stream was
    const RIFileResult result = RequestStream(request, stream);
    EXPECT_FALSE(result.Error) << c.route;
    EXPECT_EQ(result.Size, c.size) << c.route;
    EXPECT_EQ(starts, std::vector<std::int64_t>{c.expectedStart}) << c.route;
    // An assertion that ends the test, because the checks below call back() on this list. With a
    // buffer of 16384 bytes, 150000 bytes need at least ten pieces.
    ASSERT_GT(progress.size(), 1u) << c.route;
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << c.route;
    // The last report equals the body size alone; the 10 bytes already in the stream are not
    // counted.
    EXPECT_EQ(progress.back(), c.size) << c.route;
    EXPECT_EQ(finished, 1) << c.route;
  }
}

TEST_F(HttpTest, ExceptionFromACallbackBecomesCodeMinusOne) {
  RIFileRequest request = Download("/big?n=70000");
  // Throws at the first progress report, when part of the body may already have been added to the
  // stream.
  request.OnProgress = [](std::int64_t) { throw std::runtime_error("caller gave up"); };
  std::string stream = "x";
  const RIFileResult result = RequestStream(request, stream);
  EXPECT_TRUE(result.Error);
  EXPECT_EQ(result.Code, -1);
  EXPECT_EQ(stream, "x");  // no half body, and no body twice
}

TEST_F(HttpTest, FileDownloadCreatesItsFolderChain) {
  const fs::path target = TempPath("a/b/c/page.html");
  // The value -1 cannot be mistaken for a reported length, so it would show that the start
  // callback never ran.
  std::int64_t started = -1;
  RIFileRequest request = Download("/page");
  request.OnStart = [&](std::int64_t total) { started = total; };
  const RIFileResult result = RequestFile(request, target.string());
  EXPECT_FALSE(result.Error);
  EXPECT_EQ(result.Code, 200);
  // The body "<html>hello</html>" has 18 characters, and the start callback receives the same
  // number as the announced length.
  EXPECT_EQ(result.Size, 18);
  EXPECT_EQ(started, 18);
  EXPECT_EQ(ReadWholeFile(target), "<html>hello</html>");

  // A file where a folder must go: nothing is asked of the server.
  std::ofstream(TempPath("blocker")) << "file";
  // A size of -1 means that the target file could not be created. An empty file name gives the
  // same result.
  const RIFileResult blocked = RequestFile(Download("/page?blocked"), TempPath("blocker/sub/x.bin").string());
  EXPECT_TRUE(blocked.Error);
  EXPECT_EQ(blocked.Size, -1);
  EXPECT_EQ(RequestFile(Download("/page"), "").Size, -1);

  // Every attempt failed: the created file stays, empty.
  RIFileRequest dead = Download("/page");
  dead.URL = server_->DeadUrl("/page");
  dead.Attempts = 1;
  const fs::path deadTarget = TempPath("dead.bin");
  const RIFileResult failed = RequestFile(dead, deadTarget.string());
  EXPECT_TRUE(failed.Error);
  // A size of 0 tells this case from the -1 above: the file was created but no data came.
  EXPECT_EQ(failed.Size, 0);
  EXPECT_TRUE(fs::exists(deadTarget));
}

TEST_F(HttpTest, ProxyComesFromTheEnvironment) {
  // A loopback address that nobody serves: without the proxy the request would fail.
  setenv("http_proxy", server_->Base().c_str(), 1);
  // A request through a proxy names the full address, and the test server echoes it after
  // "proxied". That text proves the request took the detour.
  const RIStringResult result = RequestString(InitBrowserRequest("http://127.0.0.2:9/list.xml"));
  // Unset right after the request, as later requests in this process would otherwise go through
  // the proxy as well.
  unsetenv("http_proxy");
  EXPECT_FALSE(result.Error);
  EXPECT_EQ(result.Text, "proxied http://127.0.0.2:9/list.xml");
}

TEST(HttpsTest, UntrustedCertificateIsRefused) {
  const test::TempTree tree;
  const fs::path pem = tree.Path("server.pem");
  const std::string make =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
      "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
      pem.string() + "' -out '" + pem.string() + ".crt' 2>/dev/null && cat '" + pem.string() + ".crt' >> '" +
      pem.string() + "'";
  ASSERT_EQ(std::system(make.c_str()), 0);
  {
    ScriptedServer server(kScript, "--cert '" + pem.string() + "'");
    ASSERT_TRUE(server.Running());
    RIRequest request = InitBrowserRequest(server.Url("/page", "https"));
    request.Attempts = 1;
    const RIStringResult result = RequestString(request);
    EXPECT_TRUE(result.Error);
    EXPECT_EQ(result.Code, kPeerVerificationFailed);
    EXPECT_TRUE(result.Empty);
  }
}

}  // namespace
}  // namespace zelvar
