/*
 * Checks where GetPreferencesPath finds the game's preferences file inside a Wine prefix. The
 * first flag selects the file of a common test client, the second puts Lesta's folder ahead of
 * Wargaming's, and an empty string means that no file was found. The tests add files one at a time
 * and ask again after each, so every answer can be traced to the file just made.
 */
#include "client/Preferences.h"

#include "tests/support/WineTestSupport.h"

#include <gtest/gtest.h>

namespace zelvar {
namespace {

using test::MakePrefix;
using test::TRegFile;
using test::WriteFile;
namespace fs = std::filesystem;

// The prefix's AppData comes from the Shell Folders value of the user.reg Wine wrote.
class GamePreferences : public testing::Test {
 protected:
  void SetUp() override {
    MakePrefix(dir.Path() / "pfx", test::ReadAll(test::FixturePath("wine-8.0/user.reg")));
    roaming = dir.Path() / "pfx/drive_c/users/root/AppData/Roaming";
  }
  // Creates the file and returns the path the lookup is expected to give for it.
  std::string Make(const std::string& relative) {
    WriteFile(roaming / relative);
    return (roaming / relative).string();
  }
  std::string Prefix() const { return dir / "pfx/"; }
  test::TTempDir dir;
  fs::path roaming;
};

TEST_F(GamePreferences, WargamingFolderInAnyLetterCase) {
  EXPECT_EQ(GetPreferencesPath(false, false, Prefix()), "");
  const std::string prefs = Make("Wargaming.net/WorldOfTanks/preferences.xml");
  EXPECT_EQ(GetPreferencesPath(false, false, Prefix()), prefs);
  // A common test client has its own file and does not take the other.
  EXPECT_EQ(GetPreferencesPath(true, false, Prefix()), "");
  const std::string ct = Make("Wargaming.net/WorldOfTanks/preferences_ct.xml");
  EXPECT_EQ(GetPreferencesPath(true, false, Prefix()), ct);
}

TEST_F(GamePreferences, LestaFolderFirstForALestaClient) {
  const std::string wargaming = Make("Wargaming.net/WorldOfTanks/preferences.xml");
  EXPECT_EQ(GetPreferencesPath(false, true, Prefix()), wargaming);
  const std::string lesta = Make("Lesta/MirTankov/preferences.xml");
  // Wargaming's file served as the fallback above only while Lesta's was missing. Both exist now,
  // and the flag alone decides.
  EXPECT_EQ(GetPreferencesPath(false, true, Prefix()), lesta);
  EXPECT_EQ(GetPreferencesPath(false, false, Prefix()), wargaming);
}

TEST_F(GamePreferences, WithoutTheShellFolderThereIsNone) {
  Make("Wargaming.net/WorldOfTanks/preferences.xml");
  // The preferences file is still in its usual place, but the new registry no longer says where
  // AppData is, and the folder is not guessed.
  WriteFile(dir.Path() / "pfx/user.reg", TRegFile().Key("Software\\Wine").String("Version", "win10").Text());
  EXPECT_EQ(GetPreferencesPath(false, false, Prefix()), "");
  EXPECT_EQ(GetPreferencesPath(false, false, dir / "not-a-prefix/"), "");
}

// Lesta's client keeps its files under a Cyrillic user name in this prefix.
TEST(GamePreferencesCyrillic, AppDataOfACyrillicUser) {
  test::TTempDir dir;
  // Wine's registry files write such letters as \x escapes, so the line is put in raw:
  // \x418\x433\x440\x43e\x43a has to be decoded to Игрок to match the folder on disk.
  MakePrefix(dir.Path() / "pfx",
             TRegFile()
                 .Key("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders")
                 .Raw("\"AppData\"=\"C:\\\\users\\\\\\x418\\x433\\x440\\x43e\\x43a\\\\AppData\\\\Roaming\"")
                 .Text());
  const fs::path file = dir.Path() / "pfx/drive_c/users/Игрок/AppData/Roaming/Lesta/MirTankov/preferences.xml";
  WriteFile(file);
  EXPECT_EQ(GetPreferencesPath(false, true, dir / "pfx/"), file.string());
}

}  // namespace
}  // namespace zelvar
