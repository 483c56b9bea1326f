// The repair of paths.xml as the next scan sees it: every real paths.xml, repaired from the
// server's copy or line by line, is judged again as it was before; a paths.xml that is a
// link stays a link, and its target is written only inside the client.
#include "cleanup/PathsXmlRepair.h"

#include "cleanup/DeleteComponents.h"
#include "scanner/ModsScaner.h"
#include "scanner/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/scanner/ScanFixture.h"

namespace zelvar {
namespace {

using test::TempTree;
namespace fs = std::filesystem;

const fs::path kRealClients = fs::path(ZELVAR_FIXTURES_DIR) / "real" / "StranikS-Scan_WorldOfTanks-Decompiled";

std::uint16_t ScanAgain(RScanOutcome& scan, const RWOTInfo& client) {
  RScanOptions options;
  options.ConnectToGameServer = false;
  options.DownloadExtendedList = false;
  options.SendStatistics = false;
  scan = ScanClient(client, options);
  return scan.Code;
}

bool AnyExternal(const RPathsXML& xml) {
  for (const RXMLRecord& record : xml.Records)
    if (record.External) return true;
  return false;
}

// Each real paths.xml as the client's own, with a mod's line added: repaired from the
// server's copy (the real text) and line by line, it is judged again as the real text is,
// and nothing foreign is left.
TEST(PathsXmlRepair, EveryRealPathsXmlIsRepairedAndScannedAgainAsItWas) {
  int files = 0;
  for (const auto& entry : fs::directory_iterator(kRealClients)) {
    const std::optional<std::string> real = ReadTextFile((entry.path() / "paths.xml").string(), 1 << 20);
    ASSERT_TRUE(real) << entry.path();
    SCOPED_TRACE(entry.path().filename().string());
    ++files;
    TempTree tree;
    RWOTInfo client = test::MakeClient(tree, *real);
    RScanOutcome scan;
    const std::uint16_t asItIs = ScanAgain(scan, client);
    // What the real text names is made, so that the real text has nothing to record.
    for (const RXMLRecord& record : scan.Mods.ModifiedPathsXML.Records) {
      const std::string relative = record.Path.substr(client.ClientPath.size());
      record.IsFolder ? tree.Folder("client/" + relative) : tree.File("client/" + relative);
    }
    const std::uint16_t clean = ScanAgain(scan, client);
    EXPECT_EQ(clean == scDamaged, asItIs == scDamaged);

    std::string modded = *real;
    modded.insert(modded.find('\n', modded.find("<Paths>")) + 1, "    <Path>./ModPack/gui</Path>\n");
    for (const bool fromServer : {true, false}) {
      SCOPED_TRACE(fromServer ? "from the server's copy" : "line by line");
      tree.File("client/paths.xml", modded);
      if (ScanAgain(scan, client) == scDamaged) {
        EXPECT_EQ(clean, scDamaged);  // clients before the mods folder cannot be judged at all
        continue;
      }
      ASSERT_TRUE(AnyExternal(scan.Mods.ModifiedPathsXML));
      const std::string repaired = RepairedPathsXml(scan.Mods.ModifiedPathsXML, fromServer, *real);
      EXPECT_EQ(WriteRepairedPathsXml(client, client.PathsXML, repaired, false), "");
      EXPECT_EQ(repaired.find("\n\n"), std::string::npos);
      EXPECT_EQ(repaired.find("\r\n\r\n"), std::string::npos);
      EXPECT_NE(ScanAgain(scan, client), scDamaged) << scan.Mods.ModifiedPathsXML.Problem;
      EXPECT_TRUE(scan.Mods.ModifiedPathsXML.Records.empty());
      EXPECT_EQ(test::ReadWholeFile(client.PathsXML), repaired);
    }
  }
  EXPECT_EQ(files, 17);
}

// paths.xml that is a link keeps its link: the file it leads to gets the text when that
// file lies in the client, outside its game folders, and is none of its other main files;
// otherwise nothing is written and the reason is told.
TEST(PathsXmlRepair, ALinkedPathsXmlStaysALinkAndOnlyATargetInsideTheClientIsWritten) {
  struct Case {
    const char* what;
    const char* target;   // the link's text
    const char* written;  // relative to the tree: the file that gets the text; empty: refused
    const char* reason;
  };
  const Case cases[] = {
      {"a file of the client", "config/paths.xml", "client/config/paths.xml", ""},
      {"through a second link", "config/again.xml", "client/config/paths.xml", ""},
      {"an absolute path into the client", "@client/config/paths.xml", "client/config/paths.xml", ""},
      {"outside the client", "../outside/paths.xml", "", "outside the client folder"},
      {"climbing out and back", "../client/../outside/paths.xml", "", "outside the client folder"},
      {"into the game's folders", "res/packages/p0.pkg", "", "a file of the game's own folders"},
      {"another main file", "version.xml", "", "another of the client's main files"},
      {"nowhere", "config/missing.xml", "", "a link that leads to nothing"},
      {"a folder", "config", "", "not to a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempTree tree;
    RWOTInfo client = test::MakeClient(tree);
    tree.File("client/config/paths.xml", "old");
    fs::create_symlink("paths.xml", tree.Path("client/config/again.xml"));
    tree.File("outside/paths.xml", "old");
    const std::string version = test::ReadWholeFile(client.VersionXML);
    fs::remove(client.PathsXML);
    std::string target = c.target;
    if (target.starts_with("@")) target = tree.Path(target.substr(1));
    fs::create_symlink(target, client.PathsXML);

    for (const bool dry : {true, false}) {
      const std::string failure = WriteRepairedPathsXml(client, client.PathsXML, "new\n", dry);
      if (*c.written != '\0') {
        EXPECT_EQ(failure, "");
      } else {
        EXPECT_NE(failure.find("Cannot create file " + client.PathsXML + " ("), std::string::npos) << failure;
        EXPECT_NE(failure.find(c.reason), std::string::npos) << failure;
      }
    }
    EXPECT_TRUE(fs::is_symlink(client.PathsXML));
    EXPECT_EQ(fs::read_symlink(client.PathsXML), target);
    EXPECT_EQ(tree.Read("client/config/paths.xml"), *c.written != '\0' ? "new\n" : "old");
    EXPECT_EQ(tree.Read("outside/paths.xml"), "old");
    EXPECT_EQ(tree.Read("client/res/packages/p0.pkg"), "x");
    EXPECT_EQ(test::ReadWholeFile(client.VersionXML), version);
  }
}

// Refused, the repair ends the deletion as a paths.xml that cannot be written does.
TEST(PathsXmlRepair, ARefusedLinkEndsTheDeletionWithItsReason) {
  TempTree tree;
  RWOTInfo client = test::MakeClient(tree);
  tree.File("outside/paths.xml", "old");
  fs::remove(client.PathsXML);
  fs::create_symlink(tree.Path("outside/paths.xml"), client.PathsXML);
  RMods mods;
  mods.ModifiedPathsXML.Found = true;
  mods.ModifiedPathsXML.FileName = client.PathsXML;
  mods.ModifiedPathsXML.Lines = SplitLinesOwned(test::PathsXmlText());
  mods.ReplayFiles.Found = true;
  mods.ReplayFiles.Files.Add(tree.File("client/replays/r.wotreplay"));
  const RDeleteResult r = DeleteComponents(
      mods, client, TDeleteSet().Add(DeleteCategory::PathsXml).Add(DeleteCategory::Replays), RDeleteOptions{});
  EXPECT_TRUE(r.Error);
  EXPECT_NE(r.Message.find("outside the client folder"), std::string::npos) << r.Message;
  EXPECT_FALSE(r.PathsXmlRepaired);
  EXPECT_EQ(tree.Read("outside/paths.xml"), "old");
  EXPECT_TRUE(fs::is_symlink(client.PathsXML));
  EXPECT_TRUE(tree.Exists("client/replays/r.wotreplay"));
}

}  // namespace
}  // namespace zelvar
