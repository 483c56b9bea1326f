/*
 * Checks how MatchServerDataToClient judges downloaded server data against a client on disk. The
 * file lists and the server's paths.xml are judged apart, and each gets its own reason text when
 * it is turned down. The fixture builds a temporary client and server data that agree with it; a
 * test then spoils one part and calls Matched. Matched judges a copy, so the fixture's data stay
 * as the test set them and can be judged again.
 */
#include "scanner/ServerDataMatch.h"

#include "core/TextLines.h"
#include "scanner/TextFile.h"

#include "ScanFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace zelvar {
namespace {

using test::PathsXmlText;

const std::string kRealPathsXml =
    (std::filesystem::path(ZELVAR_FIXTURES_DIR) / "real/StranikS-Scan_WorldOfTanks-Decompiled/1.26.1.0_EU/paths.xml")
        .string();

// A client whose 50 packages exist, and server data that account for it exactly.
class ServerDataMatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client = test::MakeClient(tree);
    lines = SplitLinesOwned(PathsXmlText());
    server.Error = false;
    server.ServerVersionXML = "<version.xml><version> v.1.26.1.0 #546 </version></version.xml>";
    server.ServerPathsXML = *ReadTextFile(kRealPathsXml, 1 << 20);
    // Odd numbers go to Client and even ones to SDContent, 25 each, so neither list alone accounts
    // for the client. The names have backslashes and a capital P while the disk has
    // res/packages/p7.pkg, so a match must not depend on case or separator.
    for (int i = 0; i < 50; ++i)
      (i % 2 ? server.Client : server.SDContent).Files.push_back({"res\\packages\\P" + std::to_string(i) + ".pkg", 1});
  }
  RWOTUpdate Matched() const {
    RWOTUpdate judged = server;
    MatchServerDataToClient(judged, client, lines);
    return judged;
  }

  test::TempTree tree;
  RWOTInfo client;
  std::vector<std::string> lines;
  RWOTUpdate server;
};

TEST_F(ServerDataMatchTest, ListsThatAccountForTheClientAreUsed) {
  const RWOTUpdate judged = Matched();
  EXPECT_TRUE(judged.ListsMatchClient) << judged.ListsMismatch;
  EXPECT_EQ(judged.ListsMismatch, "");
  EXPECT_EQ(judged.PathsXmlMismatch, "");
  EXPECT_EQ(judged.ServerPathsXML, server.ServerPathsXML);

  // A package the client's paths.xml names but that is not there is no evidence either way.
  std::filesystem::remove(client.ClientPath + "res/packages/p7.pkg");
  // Client got the odd numbers in order, P1, P3, P5, P7, so index 3 is P7. It is now missing from
  // both the disk and the lists.
  server.Client.Files.erase(server.Client.Files.begin() + 3);  // p7
  EXPECT_TRUE(Matched().ListsMatchClient) << Matched().ListsMismatch;
}

TEST_F(ServerDataMatchTest, ListsOfAnotherVersionOrWithoutTheClientsPackagesAreNot) {
  struct Case {
    const char* what;
    std::function<void(RWOTUpdate&)> spoil;
    const char* reason;
  };
  const Case cases[] = {
      {"another version", [](RWOTUpdate& s) { s.ServerVersionXML = "<version> v.1.26.0.0 #100 </version>"; },
       "the server's version v.1.26.0.0 #100 is not the client's v.1.26.1.0 #546"},
      {"no version.xml", [](RWOTUpdate& s) { s.ServerVersionXML.clear(); },
       "the server's version <unknown> is not the client's v.1.26.1.0 #546"},
      {"one package unlisted", [](RWOTUpdate& s) { s.SDContent.Files.erase(s.SDContent.Files.begin()); },
       "res/packages/p0.pkg is not in the server's lists"},
      {"short lists",
       [](RWOTUpdate& s) {
         // With SDContent empty and Client cut to P1, 49 of the 50 packages are unlisted: the
         // reason names p0 and counts the other 48.
         s.SDContent.Files.clear();
         s.Client.Files.resize(1);
       },
       "res/packages/p0.pkg and 48 more packages are not in the server's lists"},
  };
  for (const Case& c : cases) {
    // The case spoils the fixture's own data, so they are put back after it; otherwise the spoiled
    // parts would add up from case to case.
    const RWOTUpdate saved = server;
    c.spoil(server);
    const RWOTUpdate judged = Matched();
    EXPECT_FALSE(judged.ListsMatchClient) << c.what;
    EXPECT_EQ(judged.ListsMismatch, c.reason) << c.what;
    server = saved;
  }
}

TEST_F(ServerDataMatchTest, TheServersPathsXmlStaysOnlyWhenItCouldBeTheClientsOwn) {
  struct Case {
    const char* what;
    std::string text;
    const char* reason;  // empty: kept
  };
  std::string noValue = server.ServerPathsXML;
  // The path is 28 characters long, so just the value goes and the text around it stays. The
  // fixture must contain it: replace throws when find gives npos.
  noValue.replace(noValue.find("./res/packages/gui-part1.pkg"), 28, "");
  std::string otherFolder = server.ServerPathsXML;
  // The new text has the same length and does not contain the old one, so each round removes one
  // occurrence and the loop ends.
  for (std::size_t at; (at = otherFolder.find("1.26.1.0")) != std::string::npos;)
    otherFolder.replace(at, 8, "1.26.0.0");
  const Case cases[] = {
      {"the client's version", server.ServerPathsXML, ""},
      {"merely <Paths>", "<root><Paths></Paths></root>",
       "the server's paths.xml is not one the game could have written"},
      {"a judged line without a value", noValue, "the server's paths.xml is not one the game could have written"},
      {"49 lines", PathsXmlText({}, 40), "the server's paths.xml is not one the game could have written"},
      {"another version folder", otherFolder,
       "the server's paths.xml does not name the client's version folder 1.26.1.0"},
  };
  for (const Case& c : cases) {
    server.ServerPathsXML = c.text;
    const RWOTUpdate judged = Matched();
    EXPECT_EQ(judged.PathsXmlMismatch, c.reason) << c.what;
    // A rejected paths.xml is emptied, while one that is kept must come through unchanged.
    EXPECT_EQ(judged.ServerPathsXML, *c.reason ? "" : c.text) << c.what;
    EXPECT_TRUE(judged.ListsMatchClient) << c.what << ": the lists are judged on their own";
  }
}

TEST_F(ServerDataMatchTest, FailedDataAreLeftAlone) {
  server.Error = true;
  // Judging would empty a text as bare as this, so finding it again shows that Error stops the
  // judging first.
  server.ServerPathsXML = "<Paths>";
  const RWOTUpdate judged = Matched();
  EXPECT_FALSE(judged.ListsMatchClient);
  EXPECT_EQ(judged.ServerPathsXML, "<Paths>");
}

}  // namespace
}  // namespace zelvar
