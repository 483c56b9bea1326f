/*
 * Plants keys in the live registry, then reads them back through the first registry the search
 * offers, checking value types, merged classes, the 32-bit view and the lookup of an installed
 * client. Keys added through the fixture's helper are remembered and deleted after each test, even
 * when an assertion has failed; the 32-bit test writes through the Win32 API and must delete its
 * key itself.
 */
#include "client/ClientLocation.h"
#include "platform/Registry.h"

#include "tests/support/TempTree.h"

#include <gtest/gtest.h>
#include <windows.h>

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
    // The /f switch overwrites an existing value without a prompt that would wait for an answer.
    ASSERT_EQ(std::system(("reg add \"" + key + "\" " + value + " /f >NUL 2>&1").c_str()), 0) << key << " " << value;
    written_.push_back(key);
  }
  void TearDown() override {
    // Deleting a key takes its subkeys along, and a key written twice is listed twice, so a later
    // delete may find nothing; its result is ignored.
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

  EXPECT_EQ(registry_->ReadDword(RegistryRoot::CurrentUser, "software\\zelvar-test\\client", "count"), 7u);
  // Count exists but is a number, and a string read must give nothing rather than "7".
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
  // The location must not end in a backslash, which would escape the closing quote on reg.exe's
  // command line. The registry holds the folder; the search must answer with the executable inside
  // it, in forward slashes.
  RegAdd("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\WOT.EU.PRODUCTION",
         "/v InstallLocation /d \"" + location + "\"");
  EXPECT_EQ(FindRegisteredClient(*registry_), tree.Path("World_of_Tanks/WorldOfTanks.exe"));
}

// A 32-bit installer's key lands in the machine's WOW6432Node, and an expandable string
// means what the environment makes of it.
TEST_F(WindowsRegistry, ReadsTheThirtyTwoBitViewAndExpandsExpandableStrings) {
  const std::wstring key = L"Software\\Zelvar-test-wow";
  HKEY opened = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE | KEY_WOW64_32KEY, nullptr,
                            &opened, nullptr),
            ERROR_SUCCESS);
  const std::wstring value = L"%SystemRoot%\\Games";
  // The size is in bytes and includes the closing null: (18 + 1) * 2 = 38.
  RegSetValueExW(opened, L"Folder", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(opened);

  wchar_t root[MAX_PATH] = {};
  ASSERT_GT(GetEnvironmentVariableW(L"SystemRoot", root, MAX_PATH), 0u);
  std::string expected;
  for (const wchar_t* c = root; *c != 0; ++c) expected += static_cast<char>(*c);  // ASCII: C:\windows
  const auto read = registry_->ReadString(RegistryRoot::LocalMachine, "Software\\Zelvar-test-wow", "Folder");
  // The delete needs the same 32-bit flag as the creation, or a 64-bit process would look in the
  // other view. It comes before the check, so a mismatch leaves no key behind.
  RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), KEY_WOW64_32KEY, 0);
  EXPECT_EQ(read, expected + "\\Games");
}

}  // namespace
}  // namespace zelvar
