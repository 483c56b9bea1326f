// A console scan of the demo client against a fake update server on loopback: the deep
// analysis finds exactly the foreign files in res, win32 and win64, and the report shows
// what the server said.
#include "console/ConsoleRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "console/ExitCodes.h"
#include "core/StopRequest.h"
#include "integrity/WOTUpdate.h"
#include "settings/Globals.h"
#include "tests/console_run/DemoClientRun.h"
#include "tests/integrity/TestTorrents.h"
#include "tests/net/LoopbackServer.h"

namespace zelvar {
namespace {


namespace fs = std::filesystem;

class ConsoleServerTest : public test::TDemoClientRun {
 protected:
  void SetUp() override {
    TDemoClientRun::SetUp();

    // The server knows the client's game files as they are now...
    fs::create_directories(t.Path("src/client"));
    for (const char* folder : {"res", "win32", "win64"})
      fs::copy(client.ClientDir / folder, t.Path(std::string("src/client/") + folder), fs::copy_options::recursive);
    ASSERT_TRUE(testing::MakeTorrent(t.Path("src/client"), t.Path("root/wot/wot_1.26.1.546_client.torrent")));
    for (const std::string group : {"locale_ru", "sdcontent", "hdcontent"}) {
      t.File("src/" + group + "/res/packages/" + group + ".pkg", group);
      ASSERT_TRUE(testing::MakeTorrent(t.Path("src/" + group), t.Path("root/wot/wot_1.26.1.546_" + group + ".torrent")));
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
    server = std::make_unique<testing::LoopbackServer>("tests/integrity/update_server.py",
                                                       "--root " + test::ShellQuoted(t.Path("root")));
    ASSERT_TRUE(server->Running());

    // ...and the game_info.xml names this server.
    std::string gameInfo = test::ReadWholeFile(client.ClientDir / "game_info.xml");
    gameInfo.replace(gameInfo.find("http://127.0.0.1:9/"), 19, server->Base() + "/");
    std::ofstream(client.ClientDir / "game_info.xml") << gameInfo;

    // ...then foreign files arrive in the game's own folders.
    foreign = {t.File("prefix/drive_c/Games/World_of_Tanks/res/scripts/cheat.pyc"),
               t.File("prefix/drive_c/Games/World_of_Tanks/win64/dinput8.dll"),
               t.File("prefix/drive_c/Games/World_of_Tanks/win32/mod.asi")};
  }

  void Answer(const std::string& group, const std::string& torrent, bool withTorrentsTag) {
    t.File("root/answers/" + group + ".xml",
           "<?xml version=\"1.0\"?>\n<integrity_check>\n" + std::string(withTorrentsTag ? "<torrents>\n" : "") +
               "  <file>{base}/wot/" + torrent + "</file>\n" + (withTorrentsTag ? "</torrents>\n" : "") +
               "</integrity_check>\n");
  }

  // Created in SetUp, once the folder it serves is filled. As a member of the derived class it is
  // destroyed before the temporary folder of the base.
  std::unique_ptr<testing::LoopbackServer> server;
  std::set<std::string> foreign;
};

TEST_F(ConsoleServerTest, DeepAnalysisFindsTheForeignFilesAndTheReportShowsTheServer) {
  const std::string report = t.Path("report.json");
  ASSERT_EQ(RunConsole({"--wot-path=" + client.ClientDir.string(), "--not-download-extendedlist", "--not-send-stats",
                        "--no-progress", "--report=" + report})
                .ExitCode,
            kExitSuccess);
  std::ifstream in(report);
  const nlohmann::json r = nlohmann::json::parse(in);

  const nlohmann::json& server = r["UpdateServer"];
  EXPECT_FALSE(server["Error"]) << server.dump();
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

// An update server that drips its answers holds the scan only until Ctrl-C: the run then
// ends as stopped, without a tree or a deletion.
class ConsoleDripServerTest : public test::TDemoClientRun {};

TEST_F(ConsoleDripServerTest, StopDuringANetworkWaitExitsAsStopped) {
  testing::LoopbackServer drip("tests/net/http_server.py");
  ASSERT_TRUE(drip.Running());
  std::string gameInfo = test::ReadWholeFile(client.ClientDir / "game_info.xml");
  gameInfo.replace(gameInfo.find("http://127.0.0.1:9/"), 19, drip.Base() + "/drip/");
  std::ofstream(client.ClientDir / "game_info.xml") << gameInfo;

  // Carries the exit code out of the thread and lets the test wait for it with a time limit, which
  // join alone cannot do.
  std::promise<int> exitCode;
  std::thread run([&] {
    exitCode.set_value(RunConsole({"--wot-path=" + client.ClientDir.string(), "--not-download-extendedlist",
                                   "--not-send-stats", "--no-progress", "--del-all"})
                           .ExitCode);
  });
  // Gives the run time to get as far as waiting for the dripping answer; a stop sent much earlier
  // would test another stage.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  RequestStop();
  std::future<int> done = exitCode.get_future();
  // Only stored here: an assertion that left the test before the join would destroy a running
  // thread, which ends the whole process.
  const bool ended = done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  run.join();
  // After the join, because the run reads the request until it ends; left set, it would stop later
  // runs in this process.
  ResetStopRequest();
  ASSERT_TRUE(ended);
  EXPECT_EQ(done.get(), kExitStopped);
  EXPECT_TRUE(fs::exists(client.ClientDir / "mods"));  // nothing was deleted
}

}  // namespace
}  // namespace zelvar
