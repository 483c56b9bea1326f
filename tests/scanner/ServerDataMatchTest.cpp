/*
 * Checks how MatchServerDataToClient judges server data against a client. It gives two verdicts:
 * whether the server's lists account for the client's packages (ListsMatchClient, with the reason
 * in ListsMismatch), and whether the server's paths.xml may stand for the client's, where a
 * refusal puts a reason in PathsXmlMismatch and empties ServerPathsXML. The fixture lays out a
 * client and server data that agree with it; a test then spoils part of the server data and has a
 * copy judged. One test outside the fixture does the same with a real paths.xml.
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

// A client whose 80 packages exist, and server data that account for it exactly: the
// server's paths.xml is the client's own.
class ServerDataMatchTest : public ::testing::Test {
 protected:
  // PathsXmlText writes 9 lines besides the packages, so 80 packages make 89 lines. A test can
  // drop 20 of them and still have 69, well clear of the 49 lines that are refused as too few.
  void SetUp() override {
    client = test::MakeClient(tree, PathsXmlText({}, 80));
    lines = SplitLinesOwned(PathsXmlText({}, 80));
    server.Error = false;
    server.ServerVersionXML = "<version.xml><version> v.1.26.1.0 #546 </version></version.xml>";
    server.ServerPathsXML = PathsXmlText({}, 80);
    // Even packages go to SDContent and odd ones to Client, 40 each, so both lists are needed to
    // account for the client. The backslashes and the capital P differ from paths.xml on purpose
    // of the check: such names must still match ./res/packages/p0.pkg.
    for (int i = 0; i < 80; ++i)
      (i % 2 ? server.Client : server.SDContent).Files.push_back({"res\\packages\\P" + std::to_string(i) + ".pkg", 1});
  }
  // Judges a copy, because the match writes its verdicts into its argument and may empty
  // ServerPathsXML. The server member stays as the test set it, so this can be called repeatedly.
  RWOTUpdate Matched() const {
    RWOTUpdate judged = server;
    MatchServerDataToClient(judged, client, lines);
    return judged;
  }

  test::TempTree tree;
  RWOTInfo client;
  // The client's own paths.xml as split lines, kept apart from server.ServerPathsXML so that
  // spoiling the server's text leaves the client's side alone.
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
  // Client holds the odd packages p1, p3, p5, p7 and so on, so index 3 is p7.
  server.Client.Files.erase(server.Client.Files.begin() + 3);  // p7
  EXPECT_TRUE(Matched().ListsMatchClient) << Matched().ListsMismatch;
}

TEST_F(ServerDataMatchTest, ListsOfAnotherVersionOrWithoutTheClientsPackagesAreNot) {
  struct Case {
    const char* what;
    std::function<void(RWOTUpdate&)> spoil;
    const char* reason;
  };
  // The reasons quote versions without the spaces that surround them in version.xml, and an empty
  // version.xml reads as <unknown>.
  const Case cases[] = {
      {"another version", [](RWOTUpdate& s) { s.ServerVersionXML = "<version> v.1.26.0.0 #100 </version>"; },
       "the server's version v.1.26.0.0 #100 is not the client's v.1.26.1.0 #546"},
      {"no version.xml", [](RWOTUpdate& s) { s.ServerVersionXML.clear(); },
       "the server's version <unknown> is not the client's v.1.26.1.0 #546"},
      {"one package unlisted", [](RWOTUpdate& s) { s.SDContent.Files.erase(s.SDContent.Files.begin()); },
       "res/packages/p0.pkg is not in the server's lists"},
      {"short lists",
       [](RWOTUpdate& s) {
         // Clearing SDContent loses the 40 even packages and the resize leaves only p1 in Client.
         // That makes 79 packages unlisted: p0 is named and 78 more are counted.
         s.SDContent.Files.clear();
         s.Client.Files.resize(1);
       },
       "res/packages/p0.pkg and 78 more packages are not in the server's lists"},
  };
  for (const Case& c : cases) {
    // Matched reads the server member, so the case spoils that member itself and the saved copy is
    // put back before the next case.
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
  // A separate copy, since the loop below overwrites server.ServerPathsXML for each case while
  // every edit has to start from the unspoilt text.
  const std::string own = server.ServerPathsXML;
  const auto edited = [&own](const std::function<void(std::string&)>& edit) {
    std::string text = own;
    edit(text);
    return text;
  };
  // Removes the whole line that holds the value, its newline included. The > and < around the
  // value keep p1.pkg from being found inside a longer name.
  const auto without = [](std::string& text, const std::string& value) {
    const std::size_t at = text.find(">" + value + "<");
    const std::size_t start = text.rfind('\n', at) + 1;
    text.erase(start, text.find('\n', at) + 1 - start);
  };
  // Inserts a line in front of the one where the marker first occurs, by going back from the
  // marker to the preceding newline.
  const auto before = [](std::string& text, const std::string& marker, const std::string& line) {
    text.insert(text.rfind('\n', text.find(marker)) + 1, line + "\n");
  };
  server.Client.Files.push_back({"res\\packages\\absent.pkg", 1});  // listed, not on the client's disk
  const Case cases[] = {
      {"the client's version", own, ""},
      {"a listed package the client does not have", edited([&](std::string& t) {
         before(t, "    </Packages>", "      <Package>./res/packages/absent.pkg</Package>");
       }),
       ""},
      {"merely <Paths>", "<root><Paths></Paths></root>",
       "the server's paths.xml is not one the game could have written"},
      {"a judged line without a value",
       edited([](std::string& t) { t.replace(t.find("./res/packages/p7.pkg"), 21, ""); }),
       "the server's paths.xml is not one the game could have written"},
      {"49 lines", PathsXmlText({}, 40), "the server's paths.xml is not one the game could have written"},
      {"another version folder", edited([](std::string& t) {
         // Replaces both the res_mods and the mods line. The loop ends because the new text does
         // not contain the old version.
         for (std::size_t at; (at = t.find("1.26.1.0")) != std::string::npos;) t.replace(at, 8, "1.26.0.0");
       }),
       "the server's paths.xml does not name the client's version folder 1.26.1.0"},
      {"an invented folder",
       edited([&](std::string& t) { before(t, "    <Packages>", "    <Path>./res_mods/evil_from_server</Path>"); }),
       "the server's paths.xml names ./res_mods/evil_from_server, neither a folder of the game's nor a package of its "
       "lists"},
      {"packages its lists do not name", edited([&](std::string& t) {
         // Two lines are refused here: evil.pkg is in no list, and p1.pkg is listed but its
         // folders are written in other letter case. The reason names the first and counts the
         // second as 1 more.
         before(t, "    </Packages>", "      <Package>./res/packages/evil.pkg</Package>");
         before(t, "    </Packages>", "      <Package>./Res/Packages/p1.pkg</Package>");
       }),
       "the server's paths.xml names ./res/packages/evil.pkg and 1 more lines, neither a folder of the game's nor a "
       "package of its lists"},
      {"20 of the client's packages left out", edited([&](std::string& t) {
         // Takes out p10 to p29, 20 packages, hence p10 by name and 19 more.
         for (int i = 10; i < 30; ++i) without(t, "./res/packages/p" + std::to_string(i) + ".pkg");
       }),
       "the server's paths.xml lacks ./res/packages/p10.pkg and 19 more packages that the client has and the server's "
       "lists name"},
      {"a package in other letter case",
       edited([](std::string& t) { t.replace(t.find("./res/packages/p3.pkg"), 21, "./res/packages/P3.pkg"); }),
       "the server's paths.xml lacks ./res/packages/p3.pkg that the client has and the server's lists name"},
  };
  for (const Case& c : cases) {
    server.ServerPathsXML = c.text;
    const RWOTUpdate judged = Matched();
    EXPECT_EQ(judged.PathsXmlMismatch, c.reason) << c.what;
    // An empty reason means the text must come back unchanged; with a reason it must come back
    // empty.
    EXPECT_EQ(judged.ServerPathsXML, *c.reason ? "" : c.text) << c.what;
    EXPECT_TRUE(judged.ListsMatchClient) << c.what << ": the lists are judged on their own";
  }
}

// A real paths.xml, for a client that has its packages and lists that name them, stands
// for the client; the same without twenty of its vehicle packages does not.
TEST(ServerPathsXml, ARealOneStandsForItsClientUntilItLeavesOutTheClientsPackages) {
  const std::string real = *ReadTextFile(kRealPathsXml, 1 << 20);
  test::TempTree tree;
  RWOTInfo client = test::MakeClient(tree, real);
  RWOTUpdate server;
  server.Error = false;
  server.ServerVersionXML = "<version> v.1.26.1.0 #546 </version>";
  std::vector<std::string> vehicles;
  // MakeClient creates only packages named p0.pkg to p199.pkg, so the ones the real text names are
  // created here. Each is also listed, with substr(2) cutting the leading "./"; these entries keep
  // forward slashes, unlike the fixture's.
  for (const std::string& line : SplitLinesOwned(real)) {
    const std::string_view value = Between(line, ">", "<");
    if (!value.starts_with("./res/packages/")) continue;
    tree.File("client/" + std::string(value.substr(2)));
    server.SDContent.Files.push_back({std::string(value.substr(2)), 1});
    if (value.find("vehicles") != std::string_view::npos && vehicles.size() < 20) vehicles.emplace_back(line);
  }
  // The count of 19 more expected below holds only if twenty lines were really collected.
  ASSERT_EQ(vehicles.size(), 20u);
  server.ServerPathsXML = real;
  RWOTUpdate judged = server;
  MatchServerDataToClient(judged, client, SplitLinesOwned(real));
  EXPECT_EQ(judged.PathsXmlMismatch, "");
  EXPECT_EQ(judged.ServerPathsXML, real);
  EXPECT_TRUE(judged.ListsMatchClient) << judged.ListsMismatch;

  std::string shorter = real;
  // One character more than the line takes its line break too, so no blank line is left behind.
  for (const std::string& line : vehicles) shorter.erase(shorter.find(line), line.size() + 1);
  judged = server;
  judged.ServerPathsXML = shorter;
  MatchServerDataToClient(judged, client, SplitLinesOwned(real));
  // Only the count is compared, because the package named first depends on the real file.
  EXPECT_NE(judged.PathsXmlMismatch.find("and 19 more packages that the client has"), std::string::npos)
      << judged.PathsXmlMismatch;
  EXPECT_EQ(judged.ServerPathsXML, "");
}

// With Error set nothing is judged: ListsMatchClient stays false, and even a text too poor to pass
// as a paths.xml is neither emptied nor replaced.
TEST_F(ServerDataMatchTest, FailedDataAreLeftAlone) {
  server.Error = true;
  server.ServerPathsXML = "<Paths>";
  const RWOTUpdate judged = Matched();
  EXPECT_FALSE(judged.ListsMatchClient);
  EXPECT_EQ(judged.ServerPathsXML, "<Paths>");
}

}  // namespace
}  // namespace zelvar
