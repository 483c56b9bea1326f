/*
 * Feeds small XML files to ReadGameInfo and checks the RWOTScan it fills. The reader goes by
 * lines, so where a tag stands matters as well as what it holds. The first test covers a regular
 * file with gaps in it, the second the order of the line tests and the failures, using one record
 * again and again to show that each read starts afresh.
 */
#include "integrity/GameInfo.h"

#include <gtest/gtest.h>

#include "tests/support/TempTree.h"

namespace zelvar {
namespace {

using test::TempTree;

// The shape of a client's game_info.xml, with CR LF breaks.
const char* const kGameInfo =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<protocol name=\"game_info\" version=\"4.2\">\r\n"
    "  <game>\r\n"
    "    <id>WOT.RU.PRODUCTION</id>\r\n"
    "    <localization>RU</localization>\r\n"
    "    <part_versions>\r\n"
    "      <version name=\"client\" installed=\"1.26.1.0_5\" available=\"1.26.1.0_6\"/>\r\n"
    "      <version name=\"locale\" installed=\"0\"/>\r\n"
    "      <version name=\"sdcontent\" available=\"1.26.1.0_5\"/>\r\n"
    "      <version name=\"hdcontent\"/>\r\n"
    "    </part_versions>\r\n"
    "    <update_urls>\r\n"
    "      <value>http://update.example.net</value>\r\n"
    "      <value>https://mirror.example.net/wot/</value>\r\n"
    "    </update_urls>\r\n"
    "  </game>\r\n"
    "</protocol>\r\n";

// Absent attributes read as "unknown", which differs from an installed version of "0". The
// localization is lowered from RU to ru.
TEST(ReadGameInfo, TakesEveryFieldFromItsLine) {
  TempTree t;
  RWOTScan scan;
  ReadGameInfo(t.File("game_info.xml", kGameInfo), scan);
  EXPECT_FALSE(scan.Error);
  EXPECT_EQ(scan.GameID, "WOT.RU.PRODUCTION");
  EXPECT_EQ(scan.ChainID, "sd3_hd3");  // the file names none
  EXPECT_EQ(scan.Localization, "ru");
  EXPECT_EQ(scan.ClientInstalled, "1.26.1.0_5");
  EXPECT_EQ(scan.ClientAvailable, "1.26.1.0_6");
  EXPECT_EQ(scan.LocaleInstalled, "0");
  EXPECT_EQ(scan.LocaleAvailable, "unknown");
  EXPECT_EQ(scan.SDContentInstalled, "unknown");
  EXPECT_EQ(scan.SDContentAvailable, "1.26.1.0_5");
  EXPECT_EQ(scan.HDContentInstalled, "unknown");
  EXPECT_EQ(scan.HDContentAvailable, "unknown");
  // Each address ends in a slash afterwards: the first gains one, the second already had it and
  // gets no other.
  EXPECT_EQ(scan.UpdateURLs,
            (std::vector<std::string>{"http://update.example.net/", "https://mirror.example.net/wot/"}));
}

// A line is used for one field at most, so the localization beside the id is lost. The value
// without its closing tag raises Error and ends the read, while the chain, id and first address
// read before it stay.
TEST(ReadGameInfo, FirstMatchingTestDecidesAndFailuresKeepWhatWasRead) {
  TempTree t;
  RWOTScan scan;
  ReadGameInfo(t.File("a.xml",
                      "<chain_id_to_switch>sd1_hd0</chain_id_to_switch>\n"
                      "<id>ID</id> <localization>EN</localization>\n"  // the id test comes first
                      "<value>http://a.example/</value>\n"
                      "<value>http://unclosed.example/\n"
                      "<localization>EN</localization>\n"),
               scan);
  EXPECT_TRUE(scan.Error);
  EXPECT_EQ(scan.ChainID, "sd1_hd0");
  EXPECT_EQ(scan.GameID, "ID");
  EXPECT_EQ(scan.Localization, "");  // on the id line, and the read stopped before the last
  EXPECT_EQ(scan.UpdateURLs, std::vector<std::string>{"http://a.example/"});

  // The record still holds the address from the read above, so an empty list proves that it was
  // reset before the file failed to open.
  ReadGameInfo(t.Path("missing.xml"), scan);
  EXPECT_TRUE(scan.Error);
  EXPECT_TRUE(scan.UpdateURLs.empty());  // a fresh record, not the last one
  ReadGameInfo("", scan);
  EXPECT_TRUE(scan.Error);
  ReadGameInfo(t.Path(), scan);  // a folder
  EXPECT_TRUE(scan.Error);
}

}  // namespace
}  // namespace zelvar
