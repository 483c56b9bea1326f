/*
 * Runs RunClientInfo on client folders and Wine prefixes built in a temporary directory, and
 * checks the exit code, the JSON it writes and the context it fills. The fixture's Run passes on a
 * path and a prefix, either of which may be empty, and parses what was written. Home is moved into
 * the temporary directory before each test, so the ~/.wine that a search meets is the one the test
 * made.
 */
#include "console/ClientInfoCommand.h"

#include "client/WOTInfo.h"
#include "console/ExitCodes.h"
#include "tests/support/WineTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace zelvar {
namespace {

using test::MakePrefix;
using test::TRegFile;
using test::WriteFile;
namespace fs = std::filesystem;

class ClientInfoCommand : public testing::Test {
 protected:
  void SetUp() override { env.IsolateHome(dir.Path() / "home"); }
  // Parsing runs with exceptions off: output that is not JSON comes back as a discarded value,
  // which the callers' is_object() check catches. A wrong exit code does not stop the parsing, so
  // one run can report both.
  nlohmann::ordered_json Run(const std::string& wotPath, const std::string& prefix, int expectedCode) {
    std::ostringstream out;
    EXPECT_EQ(RunClientInfo(wotPath, prefix, out, context), expectedCode);
    return nlohmann::ordered_json::parse(out.str(), nullptr, false);
  }
  test::TTempDir dir;
  test::TEnvironment env;
  RRunContext context;
};

TEST_F(ClientInfoCommand, PrintsTheRecordUnderItsFieldNames) {
  const std::string client = dir / "Мир танков/";
  WriteFile(client + "WorldOfTanks.exe");
  fs::copy_file(test::RealClientFixture("1.30.0.0_RU_Lesta/version.xml"), client + "version.xml");
  const auto json = Run(client, "", kExitSuccess);
  ASSERT_TRUE(json.is_object());
  std::vector<std::string> keys;
  for (const auto& item : json.items()) keys.push_back(item.key());
  // The ordered JSON type keeps the order of output, so this comparison fixes the names, their
  // number and their sequence. A field added, renamed or moved in the record has to be changed
  // here too.
  const std::vector<std::string> expected = {
      "Version",         "Build",          "FlatLayout",  "ExeVersion",  "ExeSize",          "VersionText",
      "VersionRaw",      "ClientPath",     "ClientDir",   "WOTExe",      "GameExe",          "Win32Path",
      "Win64Path",       "Win32Exe",       "Win64Exe",    "IsWargaming", "IsLesta",          "GameInfoXML",
      "AppTypeXML",      "HasLauncher",    "LauncherExe", "Packages",    "NumberedPackages", "SharedPackages",
      "HasHDPackages",   "ResModsPath",    "ResModsDir",  "ModsPath",    "ModsDir",          "PathsXML",
      "VersionXML",      "PreferencesXML", "SevenZipDLL", "PythonLog",   "ReplaysPath",      "XVMConfig",
      "XVMConfigSample", "IsCommonTest",   "WGCExe",      "LGCExe",      "ReadError",        "WinePrefix"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(json["ClientPath"], client);
  EXPECT_EQ(json["Version"], "1.30.0.0");
  EXPECT_EQ(json["ExeSize"], 0);
  EXPECT_EQ(json["FlatLayout"], true);
  EXPECT_TRUE(json["Packages"].is_array());
  EXPECT_EQ(context.Client.ClientPath, client);
}

TEST_F(ClientInfoCommand, NotLocatedIsAFailureWithTheRecordStillPrinted) {
  const auto json = Run(dir / "missing", "", kExitClientNotFound);
  ASSERT_TRUE(json.is_object());
  EXPECT_EQ(json["ClientPath"], "");
  // A folder name that is not valid UTF-8 is printed, not thrown on.
  const std::string odd = dir / "odd\xff\xfe/";
  // The bytes ff and fe never occur in UTF-8, and the JSON library's default dump throws on them.
  // How they are replaced is left open: the checks only ask for a non-empty path.
  WriteFile(odd + "WorldOfTanks.exe");
  const auto oddJson = Run(odd, "", kExitSuccess);
  ASSERT_TRUE(oddJson.is_object());
  EXPECT_FALSE(oddJson["ClientPath"].get<std::string>().empty());
}

TEST_F(ClientInfoCommand, TheGivenPrefixAloneIsSearched) {
  // Both prefixes get the same uninstall key and differ only in the location, so the path found
  // tells which registry was read.
  auto registering = [](const std::string& location) {
    return TRegFile()
        .Key("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\WOT.EU.PRODUCTION")
        .String("InstallLocation", location)
        .Text();
  };
  MakePrefix(dir.Path() / "home/.wine", registering("C:\\Games\\Home"));
  WriteFile(dir.Path() / "home/.wine/drive_c/Games/Home/WorldOfTanks.exe");
  MakePrefix(dir.Path() / "lutris", registering("C:\\Games\\Lutris"));
  WriteFile(dir.Path() / "lutris/drive_c/Games/Lutris/WorldOfTanks.exe");

  EXPECT_EQ(Run("", "", kExitSuccess)["ClientPath"], dir / "home/.wine/drive_c/Games/Home/");
  const auto json = Run("", dir / "lutris", kExitSuccess);
  EXPECT_EQ(json["ClientPath"], dir / "lutris/drive_c/Games/Lutris/");
  EXPECT_EQ(json["WinePrefix"], dir / "lutris/");
  // A Windows path is read through the given prefix too.
  EXPECT_EQ(Run("C:\\Games\\Lutris\\WorldOfTanks.exe", dir / "lutris", kExitSuccess)["ClientPath"],
            dir / "lutris/drive_c/Games/Lutris/");

  // Run would hide the raw text, so the call is made directly. The home folder contains .wine but
  // is no prefix itself; the command then fails without printing even an empty record.
  std::ostringstream out;
  EXPECT_EQ(RunClientInfo("", dir / "home", out, context), kExitClientNotFound);
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace zelvar
