// A console scan of the demo client against a fake update server on loopback: the deep
// analysis finds exactly the foreign files in res, win32 and win64, and the report shows
// what the server said.
#include "console/ConsoleRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "cleanup/GameFolderFiles.h"
#include "console/ExitCodes.h"
#include "core/Texts.h"
#include "integrity/WOTUpdate.h"
#include "platform/Terminal.h"
#include "settings/Globals.h"
#include "tests/integrity/TestTorrents.h"
#include "tests/support/DemoClientRun.h"
#include "tests/support/ScriptedServer.h"

namespace zelvar {
namespace {

namespace fs = std::filesystem;

class ConsoleServerTest : public test::TDemoClientRun {
 protected:
  void SetUp() override {
    TDemoClientRun::SetUp();

    for (const std::string group : {"locale_ru", "sdcontent", "hdcontent"}) {
      t.File("src/" + group + "/res/packages/" + group + ".pkg", group);
      ASSERT_TRUE(
          testing::MakeTorrent(t.Path("src/" + group), t.Path("root/wot/wot_1.26.1.546_" + group + ".torrent")));
    }
    t.File("root/wot/wot_1.26.1.546_client/version.xml", t.Read("prefix/drive_c/Games/World_of_Tanks/version.xml"));
    // The server's paths.xml is the client's without the two lines the demo's mods added.
    std::istringstream clientPaths(t.Read("prefix/drive_c/Games/World_of_Tanks/paths.xml"));
    std::string serverPaths;
    for (std::string line; std::getline(clientPaths, line);)
      if (line.find("ModPack") == std::string::npos && line.find("WoT_ExternalMods") == std::string::npos)
        serverPaths += line + "\n";
    t.File("root/wot/wot_1.26.1.546_client/paths.xml", serverPaths);
    Answer("client", "wot_1.26.1.546_client.torrent", true);
    Answer("locale", "wot_1.26.1.546_locale_ru.torrent", false);
    Answer("sdcontent", "wot_1.26.1.546_sdcontent.torrent", false);
    Answer("hdcontent", "wot_1.26.1.546_hdcontent.torrent", false);
    server = std::make_unique<testing::ScriptedServer>("tests/integrity/update_server.py",
                                                       "--root " + test::ShellQuoted(t.Path("root")));
    ASSERT_TRUE(server->Running());

    // ...and the game_info.xml names this server.
    std::string gameInfo = test::ReadWholeFile(client.ClientDir / "game_info.xml");
    gameInfo.replace(gameInfo.find("http://127.0.0.1:9/"), 19, server->Base() + "/");
    std::ofstream(client.ClientDir / "game_info.xml") << gameInfo;
  }

  // After the server's lists were made, foreign files arrive in the game's own folders.
  void ForeignFilesArrive() {
    foreign = {t.File("prefix/drive_c/Games/World_of_Tanks/res/scripts/cheat.pyc"),
               t.File("prefix/drive_c/Games/World_of_Tanks/win64/dinput8.dll"),
               t.File("prefix/drive_c/Games/World_of_Tanks/win32/mod.asi")};
  }

  // The server knows the client's game files as they are now.
  void ServeTheClientsFiles() {
    fs::create_directories(t.Path("src/client"));
    for (const char* folder : {"res", "win32", "win64"})
      fs::copy(client.ClientDir / folder, t.Path(std::string("src/client/") + folder), fs::copy_options::recursive);
    ASSERT_TRUE(testing::MakeTorrent(t.Path("src/client"), t.Path("root/wot/wot_1.26.1.546_client.torrent")));
  }

  nlohmann::json Run(const std::string& action) { return Run(std::vector<std::string>{action}); }
  nlohmann::json Run(const std::vector<std::string>& actions) {
    const std::string report = t.Path("report.json");
    std::vector<std::string> args = {"--wot-path=" + client.ClientDir.string(), "--not-download-extendedlist",
                                     "--not-send-stats", "--no-progress", "--report=" + report};
    for (const std::string& action : actions)
      if (!action.empty()) args.push_back(action);
    EXPECT_EQ(RunConsole(args, context).ExitCode, kExitSuccess);
    std::ifstream in(report);
    return nlohmann::json::parse(in);
  }

  void Answer(const std::string& group, const std::string& torrent, bool withTorrentsTag) {
    t.File("root/answers/" + group + ".xml", "<?xml version=\"1.0\"?>\n<integrity_check>\n" +
                                                 std::string(withTorrentsTag ? "<torrents>\n" : "") +
                                                 "  <file>{base}/wot/" + torrent + "</file>\n" +
                                                 (withTorrentsTag ? "</torrents>\n" : "") + "</integrity_check>\n");
  }

  // Every file below res, win32 and win64.
  std::set<std::string> GameFiles() const {
    std::set<std::string> files;
    for (const char* folder : {"res", "win32", "win64"})
      for (const auto& entry : fs::recursive_directory_iterator(client.ClientDir / folder))
        if (entry.is_regular_file()) files.insert(entry.path().string());
    return files;
  }

  std::unique_ptr<testing::ScriptedServer> server;
  std::set<std::string> foreign;
};

TEST_F(ConsoleServerTest, DeepAnalysisFindsTheForeignFilesAndTheReportShowsTheServer) {
  ServeTheClientsFiles();
  ForeignFilesArrive();
  const nlohmann::json r = Run("");

  const nlohmann::json& server = r["UpdateServer"];
  EXPECT_FALSE(server["Error"]) << server.dump();
  EXPECT_TRUE(server["ListsMatchClient"]) << server.dump();
  EXPECT_TRUE(server["ServerPathsXML"]);
  EXPECT_EQ(server["Client"]["Version"], "1.26.1.546");
  EXPECT_GT(server["Client"]["Files"].get<int>(), 10);
  EXPECT_EQ(server["Locale"]["Version"], "1.26.1.546");
  EXPECT_EQ(server["Repository"], this->server->Base() + "/wot/");
  EXPECT_TRUE(r["UnansweredQuestions"].empty());

  std::set<std::string> inGameFolders;
  for (const auto& file : r["ExternalMods"]["Files"]) {
    const std::string path = file.get<std::string>();
    for (const char* folder : {"/res/", "/win32/", "/win64/"})
      if (path.find(client.ClientDir.string() + folder) == 0) inGameFolders.insert(path);
  }
  EXPECT_EQ(inGameFolders, foreign);
}

// Lists that name every package and the programs but leave out the game's other files (a
// translation, a sound list, a library) call none of them foreign: the lists carry no
// file of their kinds where they lie. A deletion of the external mods leaves every file of
// res, win32 and win64 where it is. One more library there makes the lists short of 4 of
// the 78 game files: no client's lists, they serve no deep analysis at all.
TEST_F(ConsoleServerTest, ListsShortOutsidePackagesGetNoGameFileDeleted) {
  for (const char* file : {"win32/WorldOfTanks.exe", "win64/WorldOfTanks.exe"})
    t.File(std::string("src/partial/") + file, test::ReadWholeFile(client.ClientDir / file));
  fs::create_directories(t.Path("src/partial/res"));
  fs::copy(client.ClientDir / "res/packages", t.Path("src/partial/res/packages"), fs::copy_options::recursive);
  ASSERT_TRUE(testing::MakeTorrent(t.Path("src/partial"), t.Path("root/wot/wot_1.26.1.546_client.torrent")));
  const auto inGameFolders = [&](const nlohmann::json& report) {
    std::vector<std::string> files;
    for (const auto& file : report["ExternalMods"]["Files"])
      for (const char* folder : {"/res/", "/win32/", "/win64/"})
        if (file.get<std::string>().starts_with(client.ClientDir.string() + folder)) files.push_back(file);
    return files;
  };
  const std::set<std::string> before = GameFiles();
  const nlohmann::json r = Run("--del-external-mods");
  EXPECT_TRUE(r["UpdateServer"]["ListsMatchClient"]) << r["UpdateServer"].dump();
  EXPECT_TRUE(inGameFolders(r).empty()) << r["ExternalMods"].dump();
  EXPECT_EQ(GameFiles(), before);

  t.File("prefix/drive_c/Games/World_of_Tanks/win64/dinput8.dll");
  ::testing::internal::CaptureStderr();
  const nlohmann::json shorter = Run("--del-external-mods");
  const std::string warned = ::testing::internal::GetCapturedStderr();
  const nlohmann::json& server = shorter["UpdateServer"];
  EXPECT_FALSE(server["ListsMatchClient"]) << server.dump();
  EXPECT_EQ(server["ListsMismatch"],
            "the server's lists leave out 4 of the 78 game files found in res, win32 and win64");
  const std::string shortText = TextWith(sServerListsShort, context.Language, {"4", "78"});
  EXPECT_NE(warned.find(shortText.substr(0, shortText.find('\r'))), std::string::npos) << warned;
  EXPECT_TRUE(inGameFolders(shorter).empty()) << shorter["ExternalMods"].dump();
  EXPECT_TRUE(fs::exists(client.ClientDir / "win64/dinput8.dll"));
  EXPECT_EQ(GameFiles().size(), before.size() + 1);
}

// What the deep analysis calls foreign in the game's own folders goes only out of a tested
// backup: without one it stays, refused with its reason; with one it is archived and goes.
TEST_F(ConsoleServerTest, TheGamesFoldersAreDeletedFromOnlyWithATestedBackup) {
  ServeTheClientsFiles();
  ForeignFilesArrive();
  const nlohmann::json r = Run("--del-external-mods");
  EXPECT_TRUE(r["UpdateServer"]["ListsMatchClient"]) << r["UpdateServer"].dump();
  std::set<std::string> refused;
  for (const auto& entry : r["Deleted"]["Refused"]) {
    EXPECT_EQ(entry["Reason"], kReasonGameFileNotBackedUp) << entry.dump();
    refused.insert(entry["Path"].get<std::string>());
  }
  EXPECT_EQ(refused, foreign);
  for (const std::string& file : foreign) EXPECT_TRUE(fs::exists(file)) << file;
  EXPECT_FALSE(fs::exists(client.Prefix / "drive_c/Games/WoT_ExternalMods/readme.txt")) << "outside them it goes";

  const nlohmann::json b = Run({"--backup-external-mods", "--del-external-mods", "--backup-path=" + t.Path("bk")});
  EXPECT_TRUE(b["Deleted"]["Refused"].empty()) << b["Deleted"].dump();
  for (const std::string& file : foreign) EXPECT_FALSE(fs::exists(file)) << file;
  EXPECT_TRUE(fs::exists(client.ClientDir / "win64/vivoxsdk.dll"));
}

// Lists that miss the client's own packages would make them foreign: a cleanup against
// them leaves res, win32 and win64 as they were, and a served page that merely holds
// <Paths> never becomes the client's paths.xml.
TEST_F(ConsoleServerTest, ShortListsLeaveTheGamesOwnFilesAlone) {
  t.File("src/short/win64/WorldOfTanks.exe", test::ReadWholeFile(client.ClientDir / "win64/WorldOfTanks.exe"));
  t.File("src/short/res/text/lc_messages/menu.mo",
         test::ReadWholeFile(client.ClientDir / "res/text/lc_messages/menu.mo"));
  ASSERT_TRUE(testing::MakeTorrent(t.Path("src/short"), t.Path("root/wot/wot_1.26.1.546_client.torrent")));
  t.File("root/wot/wot_1.26.1.546_client/paths.xml", "<root><Paths></Paths></root>\n");
  const std::set<std::string> before = GameFiles();
  ASSERT_GT(before.size(), 70u);

  ::testing::internal::CaptureStderr();
  const nlohmann::json r = Run("--del-all");
  const std::string warned = ::testing::internal::GetCapturedStderr();
  const std::string mismatch = TextWith(sServerListsShort, context.Language, {"72", "72"});  // the client's packages
  EXPECT_NE(warned.find("zelvar: " + mismatch.substr(0, mismatch.find('\r'))), std::string::npos) << warned;
  ::testing::internal::CaptureStderr();
  Run("--no-error");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  const nlohmann::json& server = r["UpdateServer"];
  EXPECT_FALSE(server["Error"]) << server.dump();
  EXPECT_FALSE(server["ListsMatchClient"]);
  EXPECT_NE(server["ListsMismatch"].get<std::string>().find("are not in the server's lists"), std::string::npos)
      << server.dump();
  EXPECT_FALSE(server["ServerPathsXML"]);
  EXPECT_FALSE(server["PathsXmlMismatch"].get<std::string>().empty());

  std::set<std::string> logs;  // "WorldOfTanks.exe.tmp" is a log file wherever it lies
  for (const auto& file : r["LogFiles"]["Files"]) logs.insert(file.get<std::string>());
  std::vector<std::string> gone;
  std::ranges::set_difference(before, GameFiles(), std::back_inserter(gone));
  std::erase_if(gone, [&](const std::string& file) { return logs.contains(file); });
  EXPECT_TRUE(gone.empty()) << gone.size() << " gone, the first " << (gone.empty() ? "" : gone.front());
  const std::string paths = test::ReadWholeFile(client.ClientDir / "paths.xml");
  EXPECT_NE(paths.find("./res/packages/shaders.pkg"), std::string::npos) << "repaired line by line";
  EXPECT_EQ(paths.find("ModPack"), std::string::npos);
}

// A server paths.xml that leaves out twenty of the client's vehicle packages (files the
// client has and the server's lists name) and invents a folder of its own is no reference:
// the repair goes line by line, keeps every package line and writes nothing invented.
TEST_F(ConsoleServerTest, AServerPathsXmlThatDisagreesWithItsListsIsNotUsed) {
  ServeTheClientsFiles();
  std::istringstream served(t.Read("root/wot/wot_1.26.1.546_client/paths.xml"));
  std::string invented;
  int left = 0;
  for (std::string line; std::getline(served, line);) {
    if (line.find("vehicles_level_") != std::string::npos) {
      ++left;
      continue;
    }
    if (line.find("<Packages>") != std::string::npos) invented += "    <Path>./res_mods/evil_from_server</Path>\n";
    invented += line + "\n";
  }
  ASSERT_EQ(left, 20);
  t.File("root/wot/wot_1.26.1.546_client/paths.xml", invented);
  const std::string before = t.Read("prefix/drive_c/Games/World_of_Tanks/paths.xml");

  const nlohmann::json r = Run("--del-modified-paths-xml");
  const nlohmann::json& server = r["UpdateServer"];
  EXPECT_TRUE(server["ListsMatchClient"]) << server.dump();
  EXPECT_FALSE(server["ServerPathsXML"]);
  EXPECT_NE(server["PathsXmlMismatch"].get<std::string>().find("./res_mods/evil_from_server"), std::string::npos)
      << server.dump();
  const std::string repaired = t.Read("prefix/drive_c/Games/World_of_Tanks/paths.xml");
  EXPECT_EQ(repaired.find("evil_from_server"), std::string::npos);
  EXPECT_EQ(repaired.find("ModPack"), std::string::npos);
  EXPECT_EQ(repaired.find("WoT_ExternalMods"), std::string::npos);
  std::istringstream lines(before);
  int kept = 0;
  for (std::string line; std::getline(lines, line);)
    if (line.find("./res/packages/") != std::string::npos) {
      EXPECT_NE(repaired.find(line), std::string::npos) << line;
      kept += line.find("vehicles_level_") != std::string::npos;
    }
  EXPECT_EQ(kept, 20);

  // Left out alone, the twenty lines make it no reference either.
  std::string shorter;
  std::istringstream again(invented);
  for (std::string line; std::getline(again, line);)
    if (line.find("evil_from_server") == std::string::npos) shorter += line + "\n";
  t.File("root/wot/wot_1.26.1.546_client/paths.xml", shorter);
  const nlohmann::json r2 = Run("");
  EXPECT_NE(r2["UpdateServer"]["PathsXmlMismatch"].get<std::string>().find(
                "lacks ./res/packages/vehicles_level_01-part1.pkg and 19 more packages"),
            std::string::npos)
      << r2["UpdateServer"].dump();
}

// An update server that drips its answers holds the scan only until Ctrl-C: the run then
// ends as stopped, without a tree or a deletion.
class ConsoleDripServerTest : public test::TDemoClientRun {};

TEST_F(ConsoleDripServerTest, StopDuringANetworkWaitExitsAsStopped) {
  testing::ScriptedServer drip("tests/net/http_server.py");
  ASSERT_TRUE(drip.Running());
  std::string gameInfo = test::ReadWholeFile(client.ClientDir / "game_info.xml");
  gameInfo.replace(gameInfo.find("http://127.0.0.1:9/"), 19, drip.Base() + "/drip/");
  std::ofstream(client.ClientDir / "game_info.xml") << gameInfo;

  std::promise<int> exitCode;
  std::thread run([&] {
    exitCode.set_value(RunConsole({"--wot-path=" + client.ClientDir.string(), "--not-download-extendedlist",
                                   "--not-send-stats", "--no-progress", "--del-all"},
                                  context)
                           .ExitCode);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  RecordStopSignal();
  std::future<int> done = exitCode.get_future();
  const bool ended = done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  run.join();
  ClearStopRequest();
  ASSERT_TRUE(ended);
  EXPECT_EQ(done.get(), kExitStopped);
  EXPECT_TRUE(fs::exists(client.ClientDir / "mods"));  // nothing was deleted
}

}  // namespace
}  // namespace zelvar
