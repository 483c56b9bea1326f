/*
 * Tests the integrity check against the update server, first its text helpers alone, then whole
 * runs over HTTP. SetUp builds a tree of torrents, answers and xml copies, starts a scripted
 * server on it, and only then fills the scan, which holds the server's address. A test changes the
 * scan or the server's files, runs the check, then reads the result, the progress and the request
 * log. CheckUpdateServerTest adds the layer above, with a game_info.xml on disk as input and a
 * scripted user interface that records warnings and questions.
 */
#include "integrity/UpdateCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "TestTorrents.h"
#include "core/Language.h"
#include "core/Texts.h"
#include "core/UserInterface.h"
#include "integrity/CheckUpdateServer.h"
#include "integrity/GameInfo.h"
#include "net/Http.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TempTree.h"

namespace zelvar {

namespace {

namespace fs = std::filesystem;
using test::TempTree;
using testing::ScriptedServer;

// The trailing slash matters, as Fixture appends the name directly. ZELVAR_FIXTURES_DIR has to be
// a string literal, since it is joined to the path at compile time.
const std::string kReal = ZELVAR_FIXTURES_DIR "/real/StranikS-Scan_WorldOfTanks-Decompiled/";

std::string Fixture(const std::string& name) { return test::ReadWholeFile(kReal + name); }

TEST(UpdateCheckPieces, ExtractTorrentURL) {
  const std::string answer =
      "<torrents>\n"
      "  <file> http://dl.example/wot/wot_1.0_locale_ru.torrent </file>\n"
      "  <file>http://dl.example/wot/wot_1.0_client.torrent</file>\n"
      "  <file>http://dl.example/wot/wot_1.0_sdcontent.torrent\n"
      "</torrents>";
  EXPECT_EQ(ExtractTorrentURL(answer, "_client.torrent"), "http://dl.example/wot/wot_1.0_client.torrent");
  EXPECT_EQ(ExtractTorrentURL(answer, "_locale_ru.torrent"), "http://dl.example/wot/wot_1.0_locale_ru.torrent");
  EXPECT_EQ(ExtractTorrentURL(answer, "_sdcontent.torrent"), "");  // no "</file"
  EXPECT_EQ(ExtractTorrentURL(answer, "_hdcontent.torrent"), "");
}

TEST(UpdateCheckPieces, AddHDPackagesFromRealPathsXml) {
  struct Case {
    const char* client;
    std::size_t packages;  // lines with type="hd" in its <Packages> section
  };
  // 0.9.12 lists its HD packages as <Path> entries, before there was a <Packages> section.
  for (const Case& c : {Case{"1.26.1.0_EU", 88}, Case{"1.30.0.0_RU_Lesta", 91}, Case{"0.9.12_RU", 0}}) {
    const char* client = c.client;
    const std::string paths = Fixture(std::string(client) + "/paths.xml");
    const std::size_t hdLines = c.packages;
    AFileInfo files{{"kept", 5}};
    // The packages are appended, so an entry already in the list stays first: 88 HD lines give 89
    // files.
    AddHDPackages(paths, files);
    ASSERT_EQ(files.size(), hdLines + 1) << client;
    EXPECT_EQ(files[0].FileName, "kept");
    for (std::size_t i = 1; i < files.size(); ++i) {
      EXPECT_EQ(files[i].FileName.rfind("res/packages/", 0), 0u) << files[i].FileName;
      EXPECT_EQ(files[i].FileName.find('<'), std::string::npos) << files[i].FileName;
      EXPECT_EQ(files[i].Size, 0);
    }
  }
  AFileInfo none;
  AddHDPackages("<Package type=\"hd\">./res/a.pkg</Package>", none);  // no <Packages> section
  EXPECT_TRUE(none.empty());
}

TEST(UpdateCheckPieces, VersionTagAndChoice) {
  // The blanks inside the tag are kept, the form VersionRaw has in CheckUpdateServerTest; an empty
  // tag and an empty text both give "<unknown>".
  EXPECT_EQ(ExtractVersionTag(Fixture("1.26.1.0_EU/version.xml")), " v.1.26.1.0 #546 ");
  EXPECT_EQ(ExtractVersionTag("<version></version>"), "<unknown>");
  EXPECT_EQ(ExtractVersionTag(""), "<unknown>");

  struct Case {
    const char* installed;
    const char* available;
    const char* chosen;
  };
  // The installed version wins, even over a newer available one, unless it is "0" or "unknown".
  // Then the available one is taken, and if that is "0" as well the result is "unknown".
  for (const Case& c : {Case{"1.2", "1.3", "1.2"}, Case{"0", "1.2.3", "1.2.3"}, Case{"unknown", "1.2.3", "1.2.3"},
                        Case{"unknown", "unknown", "unknown"}, Case{"0", "0", "unknown"}})
    EXPECT_EQ(ChooseVersion(c.installed, c.available), c.chosen) << c.installed << " / " << c.available;
}

// The fake update server's files: one torrent per content group made by mktorrent, the
// server's copies of version.xml and paths.xml, and the integrity-check answers.
class UpdateServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeGroup("client", {"res/packages/gui.pkg", "win64/WorldOfTanks.exe"});
    MakeGroup("locale_ru", {"res/text/lc_messages/menu.mo"});
    MakeGroup("sdcontent", {"res/packages/vehicles_level_01-part1.pkg"});
    MakeGroup("hdcontent", {"res/packages/vehicles_level_01_hd-part1.pkg"});
    // Both copies lie in a folder named like the client's torrent without its extension; the check
    // asks for them there.
    t.File("root/wot/wot_1.26.1.0_client/version.xml", Fixture("1.26.1.0_EU/version.xml"));
    t.File("root/wot/wot_1.26.1.0_client/paths.xml", Fixture("1.26.1.0_EU/paths.xml"));
    WriteAnswer("client", "wot_1.26.1.0_client.torrent", true);
    WriteAnswer("locale", "wot_1.26.1.0_locale_ru.torrent");
    WriteAnswer("sdcontent", "wot_1.26.1.0_sdcontent.torrent");
    WriteAnswer("hdcontent", "wot_1.26.1.0_hdcontent.torrent");
    server = std::make_unique<ScriptedServer>("tests/integrity/update_server.py",
                                              "--root " + test::ShellQuoted(t.Path("root")));
    ASSERT_TRUE(server->Running());

    scan.GameID = "WOT.RU.PRODUCTION";
    scan.Localization = "ru";
    scan.ClientInstalled = "0";
    scan.ClientAvailable = "1.26.1.0_5";
    scan.LocaleInstalled = scan.SDContentInstalled = scan.HDContentInstalled = "1.26.1.0_5";
    scan.UpdateURLs = {server->DeadUrl("/"), server->Base() + "/"};
  }

  void MakeGroup(const std::string& group, const std::vector<std::string>& files) {
    // The size is 1000 plus the length of the path: res/packages/gui.pkg has 20 characters, hence
    // 1020 bytes. The five files of SetUp all differ in size, so a mix-up between groups shows.
    for (const std::string& file : files) t.File("src/" + group + "/" + file, std::string(1000 + file.size(), 'c'));
    ASSERT_TRUE(testing::MakeTorrent(t.Path("src/" + group), t.Path("root/wot/wot_1.26.1.0_" + group + ".torrent")));
  }
  // {base} is written as it stands, because the server's address is not known yet when SetUp
  // writes the answers. Only the client's answer needs the <torrents> tag; without it the check
  // fails.
  void WriteAnswer(const std::string& group, const std::string& torrent, bool withTorrentsTag = false) {
    t.File("root/answers/" + group + ".xml", "<?xml version=\"1.0\"?>\n<integrity_check>\n" +
                                                 std::string(withTorrentsTag ? "<torrents>\n" : "") +
                                                 "  <file>{base}/wot/" + torrent + "</file>\n" +
                                                 (withTorrentsTag ? "</torrents>\n" : "") + "</integrity_check>\n");
  }
  // Fetches the log from the running server, one request per line in the order received, so the
  // server must still be alive.
  std::vector<std::string> Requests() const {
    std::istringstream lines(RequestString(InitBrowserRequest(server->Base() + "/_log")).Text);
    std::vector<std::string> requests;
    for (std::string line; std::getline(lines, line);) requests.push_back(line);
    return requests;
  }
  // Starts from an empty result and progress list, so a test may call it again after changing the
  // scan or the server's files.
  RWOTUpdate Check() {
    RWOTUpdate result;
    progress.clear();
    CheckWOTUpdate(scan, result, kEnglish, [&](std::int32_t percent) { progress.push_back(percent); });
    return result;
  }

  // Declared before the server, so it is destroyed after it: the server's root lies in this tree.
  TempTree t;
  std::unique_ptr<ScriptedServer> server;
  RWOTScan scan;
  std::vector<std::int32_t> progress;
};

TEST_F(UpdateServerTest, CompleteCheckFillsEveryGroup) {
  const RWOTUpdate result = Check();
  EXPECT_FALSE(result.Error);
  EXPECT_EQ(progress, (std::vector<std::int32_t>{0, 15, 30, 45, 60, 75, 90, 100}));
  EXPECT_EQ(result.Client.Version, "1.26.1.0_5");
  EXPECT_EQ(result.Client.Files, (AFileInfo{{"res/packages/gui.pkg", 1020}, {"win64/WorldOfTanks.exe", 1022}}));
  EXPECT_EQ(result.Locale.Files, (AFileInfo{{"res/text/lc_messages/menu.mo", 1028}}));
  EXPECT_EQ(result.SDContent.Files, (AFileInfo{{"res/packages/vehicles_level_01-part1.pkg", 1040}}));
  // One file only: the 88 HD packages in the server's paths.xml are left out when the hdcontent
  // torrent itself arrives.
  EXPECT_EQ(result.HDContent.Files, (AFileInfo{{"res/packages/vehicles_level_01_hd-part1.pkg", 1043}}));
  EXPECT_EQ(result.HDContent.Version, "1.26.1.0_5");
  EXPECT_EQ(result.Repository, server->Base() + "/wot/");
  EXPECT_EQ(result.ServerVersionXML, Fixture("1.26.1.0_EU/version.xml"));
  EXPECT_EQ(result.ServerPathsXML, Fixture("1.26.1.0_EU/paths.xml"));
  EXPECT_EQ(result.Localization, "ru");

  // The dead first address is left for the live one, which then gets every request.
  const std::string query =
      "/api/v2/integrity_check/?protocol_version=1.7&game_id=WOT.RU.PRODUCTION&chain_id=sd3_hd3"
      "&locale_lang=ru&";
  // The whole log is compared, so order and number count: the two xml copies come right after the
  // client's torrent, before the other groups.
  EXPECT_EQ(Requests(), (std::vector<std::string>{
                            query + "client_check_version=1.26.1.0_5", "/wot/wot_1.26.1.0_client.torrent",
                            "/wot/wot_1.26.1.0_client/version.xml", "/wot/wot_1.26.1.0_client/paths.xml",
                            query + "locale_check_version=1.26.1.0_5", "/wot/wot_1.26.1.0_locale_ru.torrent",
                            query + "sdcontent_check_version=1.26.1.0_5", "/wot/wot_1.26.1.0_sdcontent.torrent",
                            query + "hdcontent_check_version=1.26.1.0_5", "/wot/wot_1.26.1.0_hdcontent.torrent"}));
}

// A stop asked once the client's torrent is in ends the check there: it fails, and no
// later group is asked.
TEST_F(UpdateServerTest, AStopEndsTheCheckAndAsksNothingMore) {
  bool stop = false;
  RWOTUpdate result;
  // The progress callback raises the flag at 30 and the stop callback reports it, so the check is
  // interrupted at a fixed point and not by timing.
  CheckWOTUpdate(
      scan, result, kEnglish, [&](std::int32_t percent) { stop = stop || percent >= 30; }, [&] { return stop; });
  EXPECT_TRUE(stop);
  EXPECT_TRUE(result.Error);
  EXPECT_TRUE(result.Locale.Files.empty());
  for (const std::string& request : Requests()) EXPECT_EQ(request.find("locale_check_version"), std::string::npos);
}

TEST_F(UpdateServerTest, UnknownGroupsAreNotAsked) {
  // Without a client version the check ends at 0 percent with no request for the other groups
  // either, and this is no error.
  scan.ClientInstalled = scan.ClientAvailable = "unknown";
  RWOTUpdate result = Check();
  EXPECT_FALSE(result.Error);
  EXPECT_EQ(progress, std::vector<std::int32_t>{0});
  EXPECT_TRUE(Requests().empty());

  // An unknown hdcontent with HD packages in the server's paths.xml: those stand in.
  scan.ClientInstalled = "1.26.1.0_5";
  scan.HDContentInstalled = "unknown";
  // "0" for both versions counts as unknown, so the locale is skipped while the client is still
  // asked for.
  scan.LocaleInstalled = "0";
  scan.LocaleAvailable = "0";
  result = Check();
  EXPECT_FALSE(result.Error);
  EXPECT_TRUE(result.Locale.Files.empty());
  EXPECT_EQ(result.HDContent.Version, "");
  ASSERT_FALSE(result.HDContent.Files.empty());
  EXPECT_EQ(result.HDContent.Files[0], (RFileInfo{"res/packages/shared_content_hd-part2.pkg", 0}));
  for (const std::string& request : Requests()) {
    EXPECT_EQ(request.find("locale_check_version"), std::string::npos);
    EXPECT_EQ(request.find("hdcontent_check_version"), std::string::npos);
  }
}

TEST_F(UpdateServerTest, MissingTorrentsFailTheCheck) {
  struct Case {
    const char* what;
    const char* removed;  // a file of the server's root
    bool error;
    std::vector<std::int32_t> progress;
  };
  // Each row puts one fault on the server, and the last percentage shows where the run broke off:
  // 45 for the locale torrent, 60 for the sdcontent answer. None of these runs reports 100.
  const Case cases[] = {
      {"client answer without <torrents>", nullptr, true, {0, 15}},
      {"client torrent", "wot/wot_1.26.1.0_client.torrent", true, {0, 15}},
      {"locale torrent", "wot/wot_1.26.1.0_locale_ru.torrent", true, {0, 15, 30, 45}},
      {"sdcontent answer", "answers/sdcontent.xml", true, {0, 15, 30, 45, 60}},
      {"hdcontent torrent", "wot/wot_1.26.1.0_hdcontent.torrent", true, {0, 15, 30, 45, 60, 75, 90}},
  };
  for (const Case& c : cases) {
    // Builds the files anew and replaces the server, which restores what the previous row removed;
    // without it the faults would add up.
    SetUp();
    if (c.removed)
      fs::remove(t.Path("root/" + std::string(c.removed)));
    else
      WriteAnswer("client", "wot_1.26.1.0_client.torrent", false);
    const RWOTUpdate result = Check();
    EXPECT_EQ(result.Error, c.error) << c.what;
    EXPECT_EQ(progress, c.progress) << c.what;
    // A failed hdcontent torrent is an error, yet the group's list is still filled from paths.xml,
    // with no version.
    if (std::string(c.what) == "hdcontent torrent") {
      EXPECT_FALSE(result.HDContent.Files.empty()) << "HD packages still listed";
      EXPECT_EQ(result.HDContent.Version, "");
    }
  }
}

TEST_F(UpdateServerTest, NoServerAnswers) {
  scan.UpdateURLs = {server->DeadUrl("/")};
  const RWOTUpdate result = Check();
  EXPECT_TRUE(result.Error);
  // A run that reaches no server still reports 100, unlike one that lacks the client's torrent,
  // which stops at 15.
  EXPECT_EQ(progress, (std::vector<std::int32_t>{0, 15, 100}));
}

// A 404 page is no file of the server's: neither copy is taken, and the check says why.
TEST_F(UpdateServerTest, ErrorPageIsNoServerFile) {
  fs::remove(t.Path("root/wot/wot_1.26.1.0_client/paths.xml"));
  fs::remove(t.Path("root/wot/wot_1.26.1.0_client/version.xml"));
  const RWOTUpdate result = Check();
  // Unlike a missing torrent, a missing copy is no error: its text stays empty and the reason goes
  // to Failures.
  EXPECT_FALSE(result.Error);
  EXPECT_EQ(result.ServerPathsXML, "");
  EXPECT_EQ(result.ServerVersionXML, "");
  const auto noted = [&](const std::string& tail) {
    return std::any_of(result.Failures.begin(), result.Failures.end(),
                       [&](const std::string& failure) { return failure.ends_with(tail); });
  };
  EXPECT_TRUE(noted("_client/version.xml: " + TransferFailureText(404, kEnglish)))
      << ::testing::PrintToString(result.Failures);
  EXPECT_TRUE(noted("_client/paths.xml: " + TransferFailureText(404, kEnglish)))
      << ::testing::PrintToString(result.Failures);
}

// Stands in for the user: it shows nothing, keeps the texts for the tests and replies to questions
// with the preset answer, No unless a test changes it. Ask goes through AskWarning, so both land
// in questions, while ShowMessage shares the errors list.
class ScriptedUI : public IUserInterface {
 public:
  void ShowError(const std::string& text) override { errors.push_back(text); }
  void ShowMessage(const std::string& text) override { errors.push_back(text); }
  void ShowWarning(const std::string& text) override { warnings.push_back(text); }
  Answer Ask(const std::string& text, Buttons) override { return AskWarning(text, Buttons::YesNo); }
  Answer AskWarning(const std::string& text, Buttons) override {
    questions.push_back(text);
    return answer;
  }
  std::vector<std::string> errors, warnings, questions;
  Answer answer = Answer::No;
};

class CheckUpdateServerTest : public UpdateServerTest {
 protected:
  void SetUp() override {
    // The base goes first, because game_info.xml below needs the address of the running server.
    UpdateServerTest::SetUp();
    SetUserInterface(&ui);
    client.GameInfoXML = t.File("client/game_info.xml",
                                "<id>WOT.RU.PRODUCTION</id>\n<localization>RU</localization>\n"
                                "<version name=\"client\" installed=\"1.26.1.0_5\"/>\n"
                                "<value>" +
                                    server->Base() + "</value>\n");
    client.VersionRaw = " v.1.26.1.0 #546 ";
  }
  // The interface is registered by pointer and ui dies with the fixture, so the pointer has to be
  // cleared before that.
  void TearDown() override { SetUserInterface(nullptr); }
  void Run() {
    events.clear();
    CheckUpdateServer(
        client, answer, kEnglish, [&] { events.push_back("start"); },
        [&](std::int32_t percent) { events.push_back(std::to_string(percent)); }, [&] { events.push_back("finish"); });
  }

  ScriptedUI ui;
  RWOTInfo client;
  RWOTUpdate answer;
  std::vector<std::string> events;
};

TEST_F(CheckUpdateServerTest, SameClientIsUsedWithoutQuestion) {
  Run();
  EXPECT_FALSE(answer.Error);
  EXPECT_EQ(answer.Client.Files.size(), 2u);
  EXPECT_TRUE(ui.warnings.empty());
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_EQ(events.front(), "start");
  EXPECT_EQ(events.back(), "finish");
  EXPECT_NE(std::find(events.begin(), events.end(), "100"), events.end());
}

// Whether data of another version may serve is the scan's judgement, made against the
// client's paths.xml: the check itself keeps the data and asks nothing.
TEST_F(CheckUpdateServerTest, DifferentServerClientIsKeptWithoutQuestion) {
  client.VersionRaw = " v.1.26.0.0 #100 ";
  ui.answer = Answer::Yes;
  Run();
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_TRUE(ui.warnings.empty());
  EXPECT_FALSE(answer.Error);
  EXPECT_FALSE(answer.Client.Files.empty());
}

// Stopped, the check tells nobody that the server failed: the user asked for the stop.
TEST_F(CheckUpdateServerTest, AStoppedCheckFailsWithoutAWarning) {
  std::vector<bool> answers;
  for (const bool withAnswer : {false, true}) {
    // The empty callbacks must be accepted, the answer callback in the first round included. The
    // second arm is a std::function so that the lambda converts to the same type.
    CheckUpdateServer(client, answer, kEnglish, {}, {}, {},
                      withAnswer ? [&](const std::string&, bool reached) { answers.push_back(reached); }
                                 : std::function<void(const std::string&, bool)>(),
                      [] { return true; });
    EXPECT_TRUE(answer.Error);
  }
  EXPECT_TRUE(ui.warnings.empty());
  // A stop keeps the answer callback silent too: the server is reported neither as reached nor as
  // unreached.
  EXPECT_TRUE(answers.empty());
}

TEST_F(CheckUpdateServerTest, FailureWarnsAndUnusableGameInfoKeepsTheLastResult) {
  fs::remove(t.Path("root/wot/wot_1.26.1.0_client.torrent"));
  Run();
  EXPECT_TRUE(answer.Error);
  EXPECT_EQ(ui.warnings, std::vector<std::string>{Text(sServerDownloadFailed, kEnglish)});

  // No game_info.xml: nothing is asked, the record stays as it was.
  answer = RWOTUpdate{};
  // Fills the record with recognisable values, so that "kept" surviving the run shows it was not
  // overwritten.
  answer.Error = false;
  answer.ServerVersionXML = client.VersionRaw;
  answer.Repository = "kept";
  client.GameInfoXML = t.Path("client/none.xml");
  ui.warnings.clear();
  Run();
  EXPECT_EQ(answer.Repository, "kept");
  EXPECT_TRUE(ui.warnings.empty());
  // start and finish are called even when nothing is asked, with no percentage between them.
  EXPECT_EQ(events, (std::vector<std::string>{"start", "finish"}));
}

}  // namespace
}  // namespace zelvar
