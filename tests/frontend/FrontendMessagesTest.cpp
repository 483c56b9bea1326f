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
  const std::uint16_t saved = LanguageIndex;
  LanguageIndex = 1;
  TServerNotice notice;
  EXPECT_EQ(notice.StatusLine(), "");
  EXPECT_TRUE(notice.Answered("http://a/", false));
  EXPECT_EQ(notice.StatusLine(), Text(sServerUnreachable, 1));
  EXPECT_FALSE(notice.Answered("http://a/", false));  // the rescan after a deletion
  EXPECT_TRUE(notice.Answered("http://b/", false));   // another client's server
  EXPECT_FALSE(notice.Answered("http://a/", true));
  EXPECT_EQ(notice.StatusLine(), "");
  EXPECT_FALSE(notice.Answered("http://a/", false));  // back offline: the line, no second box
  EXPECT_NE(notice.StatusLine(), "");
  notice.NotAsked();
  EXPECT_EQ(notice.StatusLine(), "");

  // Lists that do not fit the client: one box per server, the line after every such scan.
  for (const bool warn : {true, false}) {
    notice.NotAsked();
    EXPECT_FALSE(notice.Answered("http://a/", true));
    EXPECT_EQ(notice.ListsMismatched(), warn);
    EXPECT_EQ(notice.StatusLine(), Text(sServerListsMismatchLine, 1));
  }
  notice.NotAsked();
  EXPECT_FALSE(notice.Answered("http://b/", true));
  EXPECT_TRUE(notice.ListsMismatched());
  notice.NotAsked();
  EXPECT_EQ(notice.StatusLine(), "");
  LanguageIndex = saved;
}

#ifndef _WIN32
// The helper programs are looked up where the system would start them from.
TEST(DesktopMessages, AMissingHelperIsNamedWithWhatToDo) {
  test::TTempDir dir;
  test::TEnvironment env;
  const std::uint16_t saved = LanguageIndex;
  LanguageIndex = 1;
  env.Set("PATH", dir.Path().string());
  EXPECT_EQ(OpenFailureText("/games/wot/"), TextWith(sOpenerMissing, {"/games/wot/", "xdg-open"}));
  EXPECT_NE(OpenFailureText("/x").find("xdg-utils"), std::string::npos);
  EXPECT_EQ(StartFailureText("/p/wgc.exe"), TextWith(sWineMissing, {"/p/wgc.exe", "wine"}));

  for (const char* helper : {"xdg-open", "wine"}) {
    test::WriteFile(dir.Path() / helper, "#!/bin/sh\nexit 1\n");
    fs::permissions(dir.Path() / helper, fs::perms(0755));
  }
  EXPECT_EQ(OpenFailureText("/games/wot/"), TextWith(sOpenFailed, {"/games/wot/"}));
  EXPECT_EQ(StartFailureText("/p/wgc.exe"), TextWith(sStartFailed, {"/p/wgc.exe"}));
  LanguageIndex = 0;
  EXPECT_EQ(StartFailureText("/p/wgc.exe"), "Не удалось запустить программу: /p/wgc.exe");
  LanguageIndex = saved;
}

#else
// Windows needs no helper: whatever PATH holds, a failure is told as a failure.
TEST(DesktopMessages, WithoutHelperProgramsAFailureIsToldAsSuch) {
  test::TTempDir dir;
  test::TEnvironment env;
  const std::uint16_t saved = LanguageIndex;
  LanguageIndex = 1;
  env.Set("PATH", dir.Path().string());
  EXPECT_EQ(OpenFailureText("C:/Games/WoT/"), TextWith(sOpenFailed, {"C:/Games/WoT/"}));
  EXPECT_EQ(StartFailureText("C:/p/wgc.exe"), TextWith(sStartFailed, {"C:/p/wgc.exe"}));
  LanguageIndex = saved;
}
#endif

}  // namespace
}  // namespace zelvar
