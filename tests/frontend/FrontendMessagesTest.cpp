#include "frontend/DesktopMessages.h"
#include "frontend/ServerNotice.h"

#include "core/Language.h"
#include "core/Texts.h"
#include "tests/support/WineTestSupport.h"

#include <gtest/gtest.h>

namespace zelvar {
namespace {

namespace fs = std::filesystem;

TEST(ServerNotice, AFailedServerIsWarnedAboutOncePerRunAndThenShownAsALine) {
  TServerNotice notice;
  EXPECT_EQ(notice.StatusLine(kEnglish), "");
  EXPECT_TRUE(notice.Answered("http://a/", false));
  EXPECT_EQ(notice.StatusLine(kEnglish), Text(sServerUnreachable, kEnglish));
  EXPECT_FALSE(notice.Answered("http://a/", false));  // the rescan after a deletion
  EXPECT_TRUE(notice.Answered("http://b/", false));   // another client's server
  EXPECT_FALSE(notice.Answered("http://a/", true));
  EXPECT_EQ(notice.StatusLine(kEnglish), "");
  EXPECT_FALSE(notice.Answered("http://a/", false));  // back offline: the line, no second box
  EXPECT_NE(notice.StatusLine(kEnglish), "");
  notice.NotAsked();
  EXPECT_EQ(notice.StatusLine(kEnglish), "");

  // Lists that do not fit the client: one box per server, the line after every such scan.
  for (const bool warn : {true, false}) {
    notice.NotAsked();
    EXPECT_FALSE(notice.Answered("http://a/", true));
    EXPECT_EQ(notice.ListsMismatched(), warn);
    EXPECT_EQ(notice.StatusLine(kEnglish), Text(sServerListsMismatchLine, kEnglish));
  }
  notice.NotAsked();
  EXPECT_FALSE(notice.Answered("http://b/", true));
  EXPECT_TRUE(notice.ListsMismatched());
  notice.NotAsked();
  EXPECT_EQ(notice.StatusLine(kEnglish), "");
}

#ifndef _WIN32
// The helper programs are looked up where the system would start them from.
TEST(DesktopMessages, AMissingHelperIsNamedWithWhatToDo) {
  test::TTempDir dir;
  test::TEnvironment env;
  env.Set("PATH", dir.Path().string());
  EXPECT_EQ(OpenFailureText("/games/wot/", kEnglish), TextWith(sOpenerMissing, kEnglish, {"/games/wot/", "xdg-open"}));
  EXPECT_NE(OpenFailureText("/x", kEnglish).find("xdg-utils"), std::string::npos);
  EXPECT_EQ(StartFailureText("/p/wgc.exe", kEnglish), TextWith(sWineMissing, kEnglish, {"/p/wgc.exe", "wine"}));

  for (const char* helper : {"xdg-open", "wine"}) {
    test::WriteFile(dir.Path() / helper, "#!/bin/sh\nexit 1\n");
    fs::permissions(dir.Path() / helper, fs::perms(0755));
  }
  EXPECT_EQ(OpenFailureText("/games/wot/", kEnglish), TextWith(sOpenFailed, kEnglish, {"/games/wot/"}));
  EXPECT_EQ(StartFailureText("/p/wgc.exe", kEnglish), TextWith(sStartFailed, kEnglish, {"/p/wgc.exe"}));
  EXPECT_EQ(StartFailureText("/p/wgc.exe", kRussian), "Не удалось запустить программу: /p/wgc.exe");
}

#else
// Windows needs no helper: whatever PATH holds, a failure is told as a failure.
TEST(DesktopMessages, WithoutHelperProgramsAFailureIsToldAsSuch) {
  test::TTempDir dir;
  test::TEnvironment env;
  env.Set("PATH", dir.Path().string());
  EXPECT_EQ(OpenFailureText("C:/Games/WoT/", kEnglish), TextWith(sOpenFailed, kEnglish, {"C:/Games/WoT/"}));
  EXPECT_EQ(StartFailureText("C:/p/wgc.exe", kEnglish), TextWith(sStartFailed, kEnglish, {"C:/p/wgc.exe"}));
}
#endif

}  // namespace
}  // namespace zelvar
