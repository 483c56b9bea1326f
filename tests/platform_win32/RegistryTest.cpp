/*
 * Writes keys into the live registry with reg.exe and reads them back through the first registry
 * SearchRegistries returns, so the reader meets data it did not write. The last step registers an
 * install location and expects the client lookup to lead from it to an executable in a scratch
 * tree. Each key written is recorded, because teardown has to take it out of the real hives again.
 */
#include "client/ClientLocation.h"
#include "platform/Registry.h"

#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace zelvar {
namespace {

class WindowsRegistry : public ::testing::Test {
 protected:
  // Keys written the way a Windows installer writes them: by the system's own reg.exe.
  // Each test removes the keys it wrote; tests may run at the same time.
  void RegAdd(const std::string& key, const std::string& value) {
    // A fatal assertion leaves just this function: the test body carries on, and the key that
    // failed is not recorded.
    ASSERT_EQ(std::system(("reg add \"" + key + "\" " + value + " /f >NUL 2>&1").c_str()), 0) << key << " " << value;
    written_.push_back(key);
  }
  void TearDown() override {
    // The machine's DefaultIcon key is recorded twice, so its second delete finds nothing; the
    // exit code is not looked at.
    for (const std::string& key : written_) std::system(("reg delete \"" + key + "\" /f >NUL 2>&1").c_str());
  }
  const PRegistry registry_ = SearchRegistries().at(0);
  std::vector<std::string> written_;
};

TEST_F(WindowsRegistry, ReadsWhatAWindowsProgramWroteAndFindsTheClientThroughIt) {
  RegAdd("HKCU\\Software\\Zelvar-test\\Client", "/v Count /t REG_DWORD /d 7");
  RegAdd("HKCU\\Software\\Zelvar-test\\Second", "/ve /d x");
  RegAdd("HKCU\\Software\\Zelvar-test", "/ve /d x");
  RegAdd("HKLM\\Software\\Classes\\zelvar-test\\DefaultIcon", "/ve /d machine");
  RegAdd("HKLM\\Software\\Classes\\zelvar-test\\DefaultIcon", "/v extra /d \"machine only\"");
  RegAdd("HKCU\\Software\\Classes\\zelvar-test\\DefaultIcon", "/ve /d user");

  // Key and value names are in another letter case than they were written in, and must still
  // match.
  EXPECT_EQ(registry_->ReadDword(RegistryRoot::CurrentUser, "software\\zelvar-test\\client", "count"), 7u);
  EXPECT_FALSE(registry_->ReadString(RegistryRoot::CurrentUser, "Software\\Zelvar-test\\Client", "Count"));
  EXPECT_FALSE(registry_->ReadString(RegistryRoot::CurrentUser, "Software\\Zelvar-test\\Client", "Missing"));
  EXPECT_TRUE(registry_->KeyExists(RegistryRoot::CurrentUser, "Software\\Zelvar-test\\Second"));
  EXPECT_EQ(registry_->SubkeyNames(RegistryRoot::CurrentUser, "Software\\Zelvar-test"),
            (std::vector<std::string>{"Client", "Second"}));
  // The user's classes over the machine's, and the machine's where the user has none.
  EXPECT_EQ(registry_->ReadString(RegistryRoot::ClassesRoot, "zelvar-test\\DefaultIcon", ""), "user");
  EXPECT_EQ(registry_->ReadString(RegistryRoot::ClassesRoot, "zelvar-test\\DefaultIcon", "extra"), "machine only");
  EXPECT_EQ(registry_->ToNativePath("C:\\Games\\WoT\\"), "C:/Games/WoT/");
  EXPECT_EQ(registry_->ToWindowsPath("C:/Games/WoT"), "C:\\Games\\WoT");

  test::TempTree tree;
  tree.File("World_of_Tanks/WorldOfTanks.exe");
  std::string location = tree.Path("World_of_Tanks");
  for (char& c : location)
    if (c == '/') c = '\\';
  // The location has backslashes and no file name; the lookup must return forward slashes with the
  // executable appended.
  RegAdd("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\WOT.EU.PRODUCTION",
         "/v InstallLocation /d \"" + location + "\"");
  EXPECT_EQ(FindRegisteredClient(*registry_), tree.Path("World_of_Tanks/WorldOfTanks.exe"));
}

}  // namespace
}  // namespace zelvar
