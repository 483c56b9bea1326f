/*
 * Builds a demo client on disk and takes it through the whole chain: GetWOTInfo recognises it,
 * ScanClient collects its modifications and BuildTree turns them into nodes. Both tests run once
 * for each value of the publisher flag. What depends on a Wine prefix is expected only where the
 * system has prefixes. The second test checks that an occupied folder is refused and left as it
 * was.
 */
#include "client/PathText.h"
#include "client/WOTInfoReader.h"
#include "core/Language.h"
#include "platform/FsPath.h"
#include "platform/SystemTraits.h"
#include "platform/WinePrefix.h"
#include "scanner/ModsScaner.h"
#include "scanner/ScanTree.h"
#include "settings/Globals.h"
#include "tests/support/OfflineSettings.h"
#include "tests/support/TempTree.h"
#include "tools/demo_client/DemoClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace zelvar {
namespace {
namespace fs = std::filesystem;

class DemoClientTest : public testing::TestWithParam<bool> {
 protected:
  test::TempTree tree_;
  // Initialised from tree_, so it has to be declared after it.
  const fs::path dir_ = tree_.Path("demo");
  RSettingsGlobals settings_ = test::OfflineSettings();  // the tree writes its checks back here
};

TEST_P(DemoClientTest, DiscoveryAndScanFindEveryCategory) {
  const bool lesta = GetParam();
  const demo::RDemoClient made = demo::MakeDemoClient({dir_, 1000, 50, "demo", lesta});
  // On Windows the tree is a plain folder: no drive links, and the game cache is the user's
  // own roaming folder, not the demo's.
  const bool prefix = ThisSystem().WinePrefixes;
  EXPECT_EQ(fs::is_symlink(made.Prefix / "dosdevices/c:"), prefix);

  const RWOTInfo client = GetWOTInfo(Utf8Path(made.ClientDir));
  ASSERT_FALSE(client.ReadError);
  EXPECT_EQ(client.IsLesta, lesta);
  EXPECT_EQ(client.IsWargaming, !lesta);
  if (prefix) {
    EXPECT_EQ(client.PreferencesXML, Utf8Path(made.Preferences));  // through user.reg's AppData
  }
  EXPECT_EQ(client.VersionText, "v.1.26.1.0 build 546");
  RScanInputs inputs;
  // WindowsToNative reports a path it cannot translate as an empty string; the scanner's callback
  // reports that as nullopt.
  inputs.TranslateWindowsPath = [](const std::string& path, const std::string& prefix) -> std::optional<std::string> {
    std::string native = WindowsToNative(prefix, path);
    if (native.empty()) return std::nullopt;
    return native;
  };
  const RScanOutcome scan = ScanClient(client, ScanOptionsFrom(settings_, kEnglish), inputs);
  ASSERT_EQ(scan.Code, scFound);
  const TScanTree tree = BuildTree(scan.Mods, client, settings_, kEnglish);

  // Walks the node types by number, so it relies on them being consecutive from ntInternalMods to
  // ntReplays. NodeOf gives a negative index for a category without a node.
  for (std::int32_t type = ntInternalMods; type <= ntReplays; ++type) {
    if (prefix || type != ntCache) {
      EXPECT_GE(tree.NodeOf(type), 0) << type;
    }
  }
  const RMods& mods = scan.Mods;
  // The bulk is spread over the categories, and the leaves stop at the limit.
  EXPECT_GT(mods.ResModsFolder.Files.Count(), 500);
  // 500 leaves and one last node that stands for the files beyond the limit.
  EXPECT_EQ(tree.Nodes[tree.NodeOf(ntResModsFolder)].Children.size(), 501u);
  const auto external = std::find_if(mods.ModifiedPathsXML.Records.begin(), mods.ModifiedPathsXML.Records.end(),
                                     [](const RXMLRecord& r) { return r.External && r.IsFolder; });
  ASSERT_NE(external, mods.ModifiedPathsXML.Records.end());
  EXPECT_EQ(external->Path, Utf8Path(made.ClientDir) + "/ModPack/gui");
  // The absolute line reaches the folder on drive C of the prefix (on Windows the system's C:).
  const std::string outside = Utf8Path(made.Prefix) + "/drive_c/Games/WoT_ExternalMods/readme.txt";
  const std::vector<std::string> externalFiles = mods.ExternalMods.Files.Paths();
  // Must be found exactly when there is a prefix: both sides are bools, so finding it without one
  // fails too.
  EXPECT_EQ(std::find(externalFiles.begin(), externalFiles.end(), outside) != externalFiles.end(), prefix);
  EXPECT_EQ(mods.ScreenshotFiles.Files.Count(), 3);
  EXPECT_EQ(mods.ReplayFiles.Files.Count(), 3);
}

// Bool() gives false and true, and the generator turns them into readable test names.
INSTANTIATE_TEST_SUITE_P(Publishers, DemoClientTest, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
  return std::string(info.param ? "Lesta" : "Wargaming");
});

TEST_P(DemoClientTest, RefusesAFolderThatHoldsSomething) {
  fs::create_directories(dir_);
  { std::ofstream(dir_ / "user.reg") << "mine"; }
  EXPECT_THROW(demo::MakeDemoClient({dir_, 0, 0, "demo"}), std::runtime_error);
  std::ifstream in(dir_ / "user.reg");
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "mine");
  // The single entry is the user.reg written above, so nothing was created before the exception.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace zelvar
