/*
 * Checks the statistics sender from the inside out: which name and value pairs a hit turns into,
 * how those pairs are encoded as a form body, and what TGoogleAnalytics then posts over HTTP to a
 * loopback listener. The first two steps are plain function calls with no network. The sender
 * tests queue hits and look at the raw requests the listener received, or measure how long the
 * sender's destructor takes. In each of them the listener is declared before the sender, so the
 * sender ends while its server is still there.
 */
#include "net/GoogleAnalytics.h"

#include <gtest/gtest.h>

#include <chrono>

#include "net/FormPost.h"
#include "tests/support/LoopbackServer.h"

namespace zelvar {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// The spaces, slash and parentheses in AppInstallerID are there to be escaped: the posted body
// must carry them as %20, %2F, %28 and %29. An empty tid turns sending off.
RTrackingConfig Config(const std::string& url, const std::string& tid = "UA-1-1") {
  RTrackingConfig c;
  c.TrackingID = tid;
  c.ClientID = "0000ABCD-0000EF01";
  c.AppName = "Zelvar";
  c.AppVersion = "0.1.0.1";
  c.AppID = "1";
  c.AppInstallerID = "Debian GNU/Linux 12 (bookworm)";
  c.UserLanguage = "ENG";
  c.CollectURL = url;
  return c;
}

// The four characters skipped are the blank line that ends the headers, so the request must hold
// one.
std::string Body(const std::string& request) { return request.substr(request.find("\r\n\r\n") + 4); }

TEST(HitFieldsTest, FollowTheProtocolsOrderAndLeaveOutEmptyOnes) {
  RHit event;
  event.Config = Config("");
  // With the version empty, the expected list goes straight from "an" to "aid"; the posted body
  // further down, with a version set, has "av" between them.
  event.Config.AppVersion.clear();
  event.Category = "Backup";
  event.Action = "Create";
  event.Label = "Zip";
  // Zero is a real value and is sent as "ev" 0; only the -1 below leaves the field out.
  event.Value = 0;
  EXPECT_EQ(HitFields(event), (Fields{{"v", "1"},
                                      {"tid", "UA-1-1"},
                                      {"cid", "0000ABCD-0000EF01"},
                                      {"an", "Zelvar"},
                                      {"aid", "1"},
                                      {"aiid", "Debian GNU/Linux 12 (bookworm)"},
                                      {"ul", "ENG"},
                                      {"t", "event"},
                                      {"ec", "Backup"},
                                      {"ea", "Create"},
                                      {"el", "Zip"},
                                      {"ev", "0"}}));
  // Without label and value the list ends at the action, which shows that both pairs are gone and
  // not sent empty.
  event.Value = -1;
  event.Label.clear();
  Fields f = HitFields(event);
  EXPECT_EQ(f.back(), (std::pair<std::string, std::string>{"ea", "Create"}));

  RHit timing;
  timing.Type = HitType::Timing;
  timing.Category = "Scan WOT";
  timing.Action = "TimeOfScan";
  // The largest 32-bit unsigned number: passed through a signed 32-bit type it would come out as
  // -1.
  timing.Time = 4294967295u;
  f = HitFields(timing);
  // Only the tail is compared, since the fields before "t" come from the configuration, which is
  // left at its defaults here.
  EXPECT_EQ(Fields(f.end() - 4, f.end()),
            (Fields{{"t", "timing"}, {"utc", "Scan WOT"}, {"utv", "TimeOfScan"}, {"utt", "4294967295"}}));

  RHit screen;
  screen.Type = HitType::ScreenView;
  screen.ScreenName = "ConsoleWindow";
  f = HitFields(screen);
  EXPECT_EQ(Fields(f.end() - 2, f.end()), (Fields{{"t", "screenview"}, {"cd", "ConsoleWindow"}}));
}

TEST(FormPostTest, EncodesEveryValue) {
  // A space becomes %20 and not a plus sign, and "&" and "=" inside a value are escaped so that
  // they cannot split the pair. The last value is one Cyrillic letter in UTF-8, encoded byte by
  // byte.
  EXPECT_EQ(EncodeForm({{"el", "Debian GNU/Linux 12"}, {"ec", "a&b=c"}, {"x", "\xD0\xAF"}}),
            "el=Debian%20GNU%2FLinux%2012&ec=a%26b%3Dc&x=%D0%AF");
}

TEST(GoogleAnalyticsTest, PostsQueuedHitsToTheCollectAddress) {
  LoopbackServer listener;
  TGoogleAnalytics sender(Config(listener.Base() + "collect?"));
  sender.SendEvent("Application", "Run", "Linux");
  sender.SendScreenView("ConsoleWindow");
  std::vector<std::string> got = listener.WaitFor(2);
  // Has to stop the test on failure, because got[0] and got[1] are read below.
  ASSERT_EQ(got.size(), 2u);
  // rfind with position 0 tries the start of the request only, so this is a "starts with" check.
  EXPECT_EQ(got[0].rfind("POST /collect? HTTP/1.1\r\n", 0), 0u) << got[0];
  EXPECT_NE(got[0].find("User-Agent: Zelvar/0.1.0.1\r\n"), std::string::npos);
  EXPECT_NE(got[0].find("Accept-Charset: windows-1251\r\n"), std::string::npos);
  EXPECT_NE(got[0].find("application/x-www-form-urlencoded"), std::string::npos);
  EXPECT_EQ(
      Body(got[0]),
      "v=1&tid=UA-1-1&cid=0000ABCD-0000EF01&an=Zelvar&av=0.1.0.1&aid=1&aiid=Debian%20GNU%2FLinux%2012%20%28bookworm%29"
      "&ul=ENG&t=event&ec=Application&ea=Run&el=Linux");
  EXPECT_NE(Body(got[1]).find("&t=screenview&cd=ConsoleWindow"), std::string::npos);
}

TEST(GoogleAnalyticsTest, WithoutTrackingIdentifierNothingIsQueued) {
  LoopbackServer listener;
  TGoogleAnalytics sender(Config(listener.Base() + "collect?", ""));
  sender.SendEvent("Application", "Run");
  EXPECT_EQ(sender.Queued(), 0u);
  // Proving that nothing arrives takes the whole wait, hence the short limit.
  EXPECT_TRUE(listener.WaitFor(1, std::chrono::milliseconds(600)).empty());
}

TEST(GoogleAnalyticsTest, AnUnreachableServiceChangesNothingAndEndingDoesNotWaitForTheQueue) {
  // A port nobody listens on: each hit is tried and dropped; the destructor returns promptly.
  auto started = std::chrono::steady_clock::now();
  {
    TGoogleAnalytics sender(Config("http://127.0.0.1:9/collect?"));
    for (int i = 0; i < 50; ++i) sender.SendEvent("Application", "Run");
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST(GoogleAnalyticsTest, EndingAbortsAPostThatHangs) {
  // A listener that never answers: the post would wait for its time-outs.
  LoopbackListener silent;
  std::chrono::steady_clock::time_point ended;
  {
    TGoogleAnalytics sender(Config("http://127.0.0.1:" + std::to_string(silent.Port()) + "/collect?"));
    sender.SendEvent("Application", "Run");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the post is in flight now
    // Read just before the scope closes, so that the check below times the destructor and not the
    // 500 ms sleep.
    ended = std::chrono::steady_clock::now();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - ended, std::chrono::seconds(3));
}

TEST(MakeClientIDTest, GivesTwoGroupsOfEightHexDigits) {
  std::string id = MakeClientID();
  // Eight digits, a dash and eight digits make 17; the check also guards the index 8 below.
  ASSERT_EQ(id.size(), 17u);
  EXPECT_EQ(id[8], '-');
  EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF-"), std::string::npos);
}

}  // namespace
}  // namespace zelvar
