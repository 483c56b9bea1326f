// The WinHTTP engine against a real HTTP server on loopback, in this process: Wine has no
// python of its own to run the suite's server script.
#include "net/Http.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace zelvar {
namespace {

// Answers each connection by the path of its request line: /status/<code> with that
// status and a page, /hang never (until the test ends), anything else 200 "hello".
class TLoopbackHttp {
 public:
  TLoopbackHttp() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) == 0 && listen(listener_, 16) == 0)
      port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TLoopbackHttp() {
    stopping_ = true;
    closesocket(listener_);
    thread_.join();
    for (SOCKET s : held_) closesocket(s);
    WSACleanup();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  bool Running() const { return port_ != 0; }

 private:
  void Serve() {
    while (!stopping_) {
      SOCKET client = accept(listener_, nullptr, nullptr);
      if (client == INVALID_SOCKET) return;
      std::string request;
      char buffer[1024];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const int got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, got);
      }
      const std::size_t start = request.find(' ') + 1;
      const std::string path = request.substr(start, request.find(' ', start) - start);
      if (path == "/hang") {
        held_.push_back(client);
        continue;
      }
      int status = 200;
      std::string body = path.starts_with("http://") ? "proxied " + path : "hello";
      if (path.starts_with("/status/")) {
        status = std::stoi(path.substr(8));
        body = "<html>status " + std::to_string(status) + "</html>";
      }
      const std::string answer = "HTTP/1.1 " + std::to_string(status) + " Whatever\r\nContent-Type: text/html\r\n" +
                                 "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
                                 body;
      send(client, answer.data(), static_cast<int>(answer.size()), 0);
      shutdown(client, SD_SEND);
      closesocket(client);
    }
  }

  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::vector<SOCKET> held_;
  std::thread thread_;
};

RIRequest Page(const std::string& url) { return InitRequest(url, "zelvar-test", "", "", 5000, 3000, 2); }

TEST(WinHttpEngine, AnswerOtherThan2xxIsAnErrorWithItsStatusAndA200IsTheBody) {
  TLoopbackHttp server;
  ASSERT_TRUE(server.Running());
  const RIStringResult ok = RequestString(Page(server.Url("/page")));
  EXPECT_FALSE(ok.Error);
  EXPECT_EQ(ok.Code, 200);
  EXPECT_EQ(ok.Text, "hello");
  for (const int status : {404, 500}) {
    const RIStringResult refused = RequestString(Page(server.Url("/status/" + std::to_string(status))));
    EXPECT_TRUE(refused.Error) << status;
    EXPECT_EQ(refused.Code, status);
    EXPECT_TRUE(refused.Empty) << status;
    std::string stream;
    const RIFileResult streamed =
        RequestStream(InitFileRequest(server.Url("/status/" + std::to_string(status)), 65536, "zelvar-test", nullptr,
                                      nullptr, nullptr, 5000, 3000, 2),
                      stream);
    EXPECT_TRUE(streamed.Error) << status;
    EXPECT_EQ(streamed.Code, status);
    EXPECT_EQ(stream, "");
  }
}

// The watch thread ends a request that waits for an answer, and the waiting thread never
// uses the handle it closed. (Windows ends the waiting call at once; Wine only when the
// read time-out, here 2 s, is up.)
TEST(WinHttpEngine, AStopRequestEndsAWaitingRequest) {
  TLoopbackHttp server;
  ASSERT_TRUE(server.Running());
  for (int round = 0; round < 3; ++round) {
    RIRequest request = Page(server.Url("/hang"));
    request.ReadTimeout = 2000;
    const auto start = std::chrono::steady_clock::now();
    request.StopRequested = [&] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(200); };
    const RIStringResult result = RequestString(request);
    EXPECT_TRUE(result.Error);
    EXPECT_EQ(result.Code, kStoppedCode);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
}

// The user's fixed proxy as Windows keeps it (Internet Settings\Connections, the value the
// settings dialog writes): version, counter, flags, then the proxy and the bypass list.
class TUserProxy {
 public:
  explicit TUserProxy(const std::string& proxy) {
    std::vector<BYTE> blob;
    const auto dword = [&](DWORD value) {
      for (int i = 0; i < 4; ++i) blob.push_back(static_cast<BYTE>(value >> (8 * i)));
    };
    const auto text = [&](const std::string& value) {
      dword(static_cast<DWORD>(value.size()));
      blob.insert(blob.end(), value.begin(), value.end());
    };
    dword(0x46);
    dword(1);
    dword(0x3);  // direct, and the proxy
    text(proxy);
    text("");
    text("");  // no script
    for (int i = 0; i < 8; ++i) dword(0);
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    DWORD size = 0;
    had_ = RegQueryValueExW(key, kValue, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
    if (had_) {
      saved_.resize(size);
      RegQueryValueExW(key, kValue, nullptr, nullptr, saved_.data(), &size);
    }
    RegSetValueExW(key, kValue, 0, REG_BINARY, blob.data(), static_cast<DWORD>(blob.size()));
    RegCloseKey(key);
  }
  ~TUserProxy() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    if (had_)
      RegSetValueExW(key, kValue, 0, REG_BINARY, saved_.data(), static_cast<DWORD>(saved_.size()));
    else
      RegDeleteValueW(key, kValue);
    RegCloseKey(key);
  }

 private:
  static constexpr const wchar_t* kKey =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections";
  static constexpr const wchar_t* kValue = L"DefaultConnectionSettings";
  bool had_ = false;
  std::vector<BYTE> saved_;
};

// A request goes through the proxy the user set, as a browser's would.
TEST(WinHttpEngine, TheUsersProxyCarriesTheRequest) {
  TLoopbackHttp proxy;
  ASSERT_TRUE(proxy.Running());
  const TUserProxy setting(proxy.Url("").substr(7));  // "127.0.0.1:port"
  const RIStringResult result = RequestString(Page("http://zelvar.invalid/page"));
  EXPECT_FALSE(result.Error) << result.Code;
  EXPECT_TRUE(result.Text.starts_with("proxied http://zelvar.invalid")) << result.Text;
  EXPECT_TRUE(result.Text.ends_with("/page")) << result.Text;
}

}  // namespace
}  // namespace zelvar
