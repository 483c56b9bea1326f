/*
 * Checks how facts about a game client are read from its folder: the version from version.xml, the
 * mod folders from paths.xml, the package lists from res/packages, and plain file sizes. The
 * readers either fill an info structure or return a value, and a failed read shows as false, an
 * empty string or -1. Some cases use files of real clients, others use small texts or trees made
 * on the spot. The package lists depend on both sources, the files on disk and the names in
 * paths.xml, so the client path and the path of paths.xml are set before they are filled.
 */
#include "client/ClientFacts.h"

#include "tests/support/WineTestSupport.h"

#include <gtest/gtest.h>

namespace zelvar {
namespace {

using test::WriteFile;
namespace fs = std::filesystem;

TEST(VersionXml, RealClientsOfEveryEra) {
  struct RCase {
    const char* Folder;
    const char* Version;
    const char* Build;
    const char* Text;
  };
  // Version holds only the dotted number and Build only digits, while VersionText keeps the rest,
  // such as "Common Test". In the 0.7.0 row words follow "build", so Build is empty.
  const RCase cases[] = {
      {"0.7.0_RU", "0.7.0", "", "v.0.7.0 build ranshe bylo luchshe"},
      {"0.9.12_RU", "0.9.12", "52", "v.0.9.12 build 52"},
      {"0.9.22.0.1_RU", "0.9.22.0.1", "788", "v.0.9.22.0.1 build 788"},
      {"0.9.23_CT", "0.9.23", "806", "v.0.9.23 Common Test build 806"},
      {"1.10.0.4_RU", "1.10.0.4", "484", "v.1.10.0.4 build 484"},
      {"1.19.1.0_RU_Lesta", "1.19.1.0", "1595", "v.1.19.1.0 build 1595"},
      {"1.22.1.0_CT", "1.22.1.0", "245", "v.1.22.1.0 Common Test build 245"},
      {"1.30.0.0_RU_Lesta", "1.30.0.0", "1886", "v.1.30.0.0 build 1886"},
  };
  for (const RCase& c : cases) {
    RWOTInfo info;
    const std::string file = test::RealClientFixture(std::string(c.Folder) + "/version.xml");
    EXPECT_TRUE(ReadVersionXML(file, info)) << c.Folder;
    EXPECT_EQ(info.Version, c.Version) << c.Folder;
    EXPECT_EQ(info.Build, c.Build) << c.Folder;
    EXPECT_EQ(info.VersionText, c.Text) << c.Folder;
  }
  RWOTInfo info;
  ReadVersionXML(test::RealClientFixture("1.10.0.4_RU/version.xml"), info);
  EXPECT_EQ(info.VersionRaw, " v.1.10.0.4 #484 ");
}

TEST(VersionXml, OddElements) {
  struct RCase {
    const char* Text;
    bool Found;
    const char* Raw;
    const char* Version;
    const char* Build;
    const char* VersionText;
  };
  // Found means that the element holds something other than white space, not that a version was
  // recognised: a lone "v" is found with an empty Version. With two "#" signs Build joins the
  // digits of both, 45 and 67 into "4567", while the text rewrites only the first sign. Without a
  // closing tag the value runs to the end of the input.
  const RCase cases[] = {
      {"<version>   </version>", false, "   ", "", "", ""},
      {"<version>\t\r\n</version>", false, "\t\r\n", "", "", ""},
      {"<version></version>", false, "", "", "", ""},
      {"<root/>", false, "", "", "", ""},
      {"<version> v.1.2.3 #45 #67 </version>", true, " v.1.2.3 #45 #67 ", "1.2.3", "4567", "v.1.2.3 build 45 #67"},
      {"<version>v</version>", true, "v", "", "", "v"},
      {"<version>v.</version>", true, "v.", "", "", "v."},
      {"<version> v.1.0 unterminated", true, " v.1.0 unterminated", "1.0", "", "v.1.0 unterminated"},
      {"\r\n<version>\tv.1.0.0.1 #9\r\n</version>\r\n", true, "\tv.1.0.0.1 #9\r\n", "1.0.0.1", "9",
       "v.1.0.0.1 build 9"},
  };
  for (const RCase& c : cases) {
    RWOTInfo info;
    // A value left from an earlier read must not survive, even when nothing is found: the
    // "<root/>" row expects an empty Version.
    info.Version = "stale";
    EXPECT_EQ(ParseVersionXML(c.Text, info), c.Found) << c.Text;
    EXPECT_EQ(info.VersionRaw, c.Raw) << c.Text;
    EXPECT_EQ(info.Version, c.Version) << c.Text;
    EXPECT_EQ(info.Build, c.Build) << c.Text;
    EXPECT_EQ(info.VersionText, c.VersionText) << c.Text;
  }
  RWOTInfo missing;
  missing.Build = "stale";
  EXPECT_FALSE(ReadVersionXML("/nonexistent/version.xml", missing));
  EXPECT_EQ(missing.Build, "");
}

TEST(PathsXml, VersionFoldersOfRealClients) {
  test::TTempDir dir;
  struct RCase {
    const char* Folder;
    const char* ResMods;
    const char* Mods;
  };
  // A folder without a version in paths.xml comes back bare and with a trailing slash, one with a
  // version comes back without the slash. The two are decided apart: 0.9.12 has a version for
  // res_mods but none for mods. A version folder may contain spaces.
  const RCase cases[] = {
      {"0.7.0_RU", "res_mods/", "mods/"},  // neither marker
      {"0.9.12_RU", "res_mods/0.9.12", "mods/"},
      {"0.9.23_CT", "res_mods/0.9.23 Common Test", "mods/0.9.23 Common Test"},
      {"1.18.1.2_RU_Lesta", "res_mods/1.18.1.2", "mods/1.18.1.2"},
      {"1.30.0.0_RU_Lesta", "res_mods/1.30.0.0", "mods/1.30.0.0"},
  };
  for (const RCase& c : cases) {
    const std::string client = dir / (std::string(c.Folder) + "/");
    fs::create_directories(client);
    fs::copy_file(test::RealClientFixture(std::string(c.Folder) + "/paths.xml"), client + "paths.xml");
    EXPECT_EQ(GetResModsPath(client), client + c.ResMods) << c.Folder;
    EXPECT_EQ(GetModsPath(client), client + c.Mods) << c.Folder;
  }
  const std::string crlf = dir / "crlf/";
  // The space and line break before the closing tag must not end up in the folder name, and the
  // leading "./" gives way to the client's path.
  WriteFile(crlf + "paths.xml", "<root>\r\n  <Paths>\r\n    <Path>./res_mods/1.0.0 \r\n</Path>\r\n");
  EXPECT_EQ(GetResModsPath(crlf), crlf + "res_mods/1.0.0");
  const std::string empty = dir / "empty/";
  // An empty or missing paths.xml gives an empty string, unlike a real one that names no version
  // folder, which gives the bare folder.
  WriteFile(empty + "paths.xml");
  EXPECT_EQ(GetResModsPath(empty), "");
  EXPECT_EQ(GetModsPath(dir / "missing/"), "");
}

class Packages : public testing::Test {
 protected:
  // Only the path of paths.xml is set here, the file itself is not written, so each test chooses
  // whether it exists and what it names. The package names mix shared, numbered, HD and upper-case
  // ones with a file that is no package.
  void SetUp() override {
    info.ClientPath = dir / "client/";
    info.PathsXML = info.ClientPath + "paths.xml";
    for (const char* name : {"shared_content-part1.pkg", "shared_content_hd-part1.pkg", "01_karelia.pkg",
                             "01_karelia_hd.pkg", "shaders.pkg", "my_mod.pkg", "readme.txt", "GUI.PKG"})
      WriteFile(dir.Path() / "client/res/packages" / name);
  }
  std::string Package(const std::string& name) const { return info.ClientPath + "res/packages/" + name; }
  test::TTempDir dir;
  RWOTInfo info;
};

TEST_F(Packages, OnlyThoseThatPathsXmlNames) {
  fs::copy_file(test::RealClientFixture("1.30.0.0_RU_Lesta/paths.xml"), info.PathsXML);
  FillPackageLists(info);
  // my_mod.pkg and GUI.PKG are on disk but not named in paths.xml, so they are left out.
  EXPECT_EQ(info.Packages,
            (SArray{Package("01_karelia.pkg"), Package("shaders.pkg"), Package("shared_content-part1.pkg")}));
  EXPECT_EQ(info.NumberedPackages, SArray{Package("01_karelia.pkg")});
  // HD packages count only as shared ones, and only by name or leading digit.
  EXPECT_EQ(info.SharedPackages, (SArray{Package("01_karelia.pkg"), Package("01_karelia_hd.pkg"),
                                         Package("shared_content-part1.pkg"), Package("shared_content_hd-part1.pkg")}));
  EXPECT_TRUE(info.HasHDPackages);
}

TEST_F(Packages, EveryPackageCountsWithoutPathsXml) {
  FillPackageLists(info);
  // With no paths.xml to filter by, my_mod.pkg and GUI.PKG count too, so the extension matches in
  // either case. readme.txt and the HD packages stay out. The comparison also fixes the order,
  // which differs from the order of creation.
  EXPECT_EQ(info.Packages, (SArray{Package("01_karelia.pkg"), Package("GUI.PKG"), Package("my_mod.pkg"),
                                   Package("shaders.pkg"), Package("shared_content-part1.pkg")}));
  EXPECT_TRUE(info.HasHDPackages);
}

TEST_F(Packages, AnUnmentionedHdPackageSetsNothing) {
  WriteFile(info.PathsXML, "<Package>./res/packages/shaders.pkg</Package>\n");
  FillPackageLists(info);
  EXPECT_EQ(info.Packages, SArray{Package("shaders.pkg")});
  EXPECT_TRUE(info.SharedPackages.empty());
  // Two HD packages lie in the folder, but paths.xml names neither, so their presence on disk
  // alone does not raise the flag.
  EXPECT_FALSE(info.HasHDPackages);
}

TEST(FileSize64, FilesFoldersAndMissing) {
  test::TTempDir dir;
  WriteFile(dir.Path() / "five", "12345");
  EXPECT_EQ(GetFileSize64(dir / "five"), 5);
  EXPECT_EQ(GetFileSize64(dir / "missing"), -1);
  EXPECT_EQ(GetFileSize64(dir.Path().string()), -1);
  WriteFile(dir.Path() / "sparse");
  // 5 GiB is 5368709120 bytes, more than 32 bits can hold; a size cut to 32 bits would come out as
  // 1 GiB. Resizing reaches that length without writing the content.
  fs::resize_file(dir.Path() / "sparse", 5ull << 30);
  EXPECT_EQ(GetFileSize64(dir / "sparse"), std::int64_t{5} << 30);
}

}  // namespace
}  // namespace zelvar
