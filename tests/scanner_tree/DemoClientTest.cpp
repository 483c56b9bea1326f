/*
 * Builds a demo client on disk, scans it and checks both the scanned lists and the tree made from
 * them. The fixture gives each test a temporary folder name of its own and switches off the
 * connection, download and statistics settings in the shared Settings() object, which is also
 * passed to BuildTree. The second test checks that the demo maker refuses a folder already in use
 * and leaves its contents alone.
 */
#include "scanner/ModsScaner.h"
#include "scanner/ScanTree.h"
#include "settings/Globals.h"
#include "tools/demo_client/DemoClient.h"
#include "tools/demo_client/DemoRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace zelvar {
namespace {
namespace fs = std::filesystem;

class DemoClientTest : public testing::Test {
 protected:
  void SetUp() override {
    // Only the name is made here; the folder itself is left to the test, because the demo maker
    // refuses one that holds something.
    dir_ = fs::temp_directory_path() / ("zelvar-demo-test-" + std::to_string(std::random_device{}()));
    // Settings() outlives the test, so the copy must be taken before the changes below for
    // TearDown to undo them.
    saved_ = Settings();
    Settings().ConnectToGameServer = false;
    Settings().DownloadExtendedList = false;
    Settings().SendStatistics = false;
  }
  void TearDown() override {
    Settings() = saved_;
    fs::remove_all(dir_);
  }

  fs::path dir_;
  RSettingsGlobals saved_;
};

TEST_F(DemoClientTest, ScanFindsEveryCategory) {
  const demo::RDemoClient made = demo::MakeDemoClient({dir_, 1000, 50, "demo"});
  EXPECT_TRUE(fs::is_symlink(made.Prefix / "dosdevices/c:"));

  TModsScaner scanner;
  ASSERT_EQ(scanner.Scan(demo::DemoClientRecord(made)), scFound);
  const TScanTree tree = BuildTree(scanner.Mods, demo::DemoClientRecord(made), Settings());

  for (std::int32_t type = ntInternalMods; type <= ntReplays; ++type) EXPECT_GE(tree.NodeOf(type), 0) << type;
  const RMods& mods = scanner.Mods;
  // The bulk is spread over the categories, and the leaves stop at the limit.
  EXPECT_GT(mods.ResModsFolder.Files.Count(), 500);
  EXPECT_EQ(tree.Nodes[tree.NodeOf(ntResModsFolder)].Children.size(), 501u);
  const auto external = std::find_if(mods.ModifiedPathsXML.Records.begin(), mods.ModifiedPathsXML.Records.end(),
                                     [](const RXMLRecord& r) { return r.External && r.IsFolder; });
  ASSERT_NE(external, mods.ModifiedPathsXML.Records.end());
  EXPECT_EQ(external->Path, made.ClientDir.string() + "/ModPack/gui");
  EXPECT_EQ(mods.ScreenshotFiles.Files.Count(), 3);
  EXPECT_EQ(mods.ReplayFiles.Files.Count(), 3);
}

TEST_F(DemoClientTest, RefusesAFolderThatHoldsSomething) {
  fs::create_directories(dir_);
  { std::ofstream(dir_ / "user.reg") << "mine"; }
  EXPECT_THROW(demo::MakeDemoClient({dir_, 0, 0, "demo"}), std::runtime_error);
  std::ifstream in(dir_ / "user.reg");
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "mine");
  // user.reg is still the only entry, so the refusal left nothing half-made beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace zelvar
