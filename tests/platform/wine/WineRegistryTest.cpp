/*
 * Builds Wine prefixes in a temporary folder and reads them through the registry object that
 * PrefixRegistry returns. The tests check how the user's and the machine's hive are joined under
 * ClassesRoot, how a damaged, removed or rewritten hive file shows in later reads of the same
 * object, and how paths are translated between Windows and native form. They also check which
 * prefixes SearchRegistries and RegistryHolding find from the environment, and that several
 * threads can read one registry object together.
 */
#include "platform/Registry.h"

#include "tests/support/WineTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace zelvar {
namespace {

using test::MakePrefix;
using test::TRegFile;
using test::WriteFile;
namespace fs = std::filesystem;

TEST(PrefixRegistry, ClassesRootIsTheUsersOverTheMachines) {
  test::TTempDir dir;
  MakePrefix(dir.Path() / "pfx", TRegFile().Key("Software\\Classes\\lgc\\DefaultIcon").String("", "user lgc").Text(),
             TRegFile("REGISTRY\\\\Machine")
                 .Key("Software\\Classes\\lgc\\DefaultIcon")
                 .String("", "machine lgc")
                 .String("Extra", "machine only")
                 .Key("Software\\Classes\\wgc\\DefaultIcon")
                 .String("", "machine wgc")
                 .Key("Software\\Microsoft\\Windows NT\\CurrentVersion")
                 .String("ProductName", "Microsoft Windows 10")
                 .Text());
  const PRegistry registry = PrefixRegistry(dir / "pfx");
  ASSERT_TRUE(registry);
  // The prefix is reported with a slash at the end, though it was given without one.
  EXPECT_EQ(registry->WinePrefix(), dir / "pfx/");
  EXPECT_EQ(registry->ReadString(RegistryRoot::ClassesRoot, "lgc\\DefaultIcon", ""), "user lgc");
  // The user's hive has this key but no "Extra" in it, so the machine's value shows through. The
  // fallback works for each value, not for the key as a whole.
  EXPECT_EQ(registry->ReadString(RegistryRoot::ClassesRoot, "LGC\\DefaultIcon", "extra"), "machine only");
  EXPECT_EQ(registry->ReadString(RegistryRoot::ClassesRoot, "wgc\\DefaultIcon", ""), "machine wgc");
  EXPECT_EQ(registry->ReadString(RegistryRoot::LocalMachine, "Software\\Microsoft\\Windows NT\\CurrentVersion",
                                 "ProductName"),
            "Microsoft Windows 10");
  // The user's hive is not the machine's.
  EXPECT_FALSE(registry->ReadString(RegistryRoot::CurrentUser, "Software\\Microsoft\\Windows NT\\CurrentVersion",
                                    "ProductName"));
  EXPECT_TRUE(registry->KeyExists(RegistryRoot::ClassesRoot, "wgc"));
  // lgc stands in both hives and is still listed once.
  EXPECT_EQ(registry->SubkeyNames(RegistryRoot::ClassesRoot, ""), (std::vector<std::string>{"lgc", "wgc"}));
}

TEST(PrefixRegistry, ADamagedOrMissingHiveReadsAsAbsentAndSparesTheOther) {
  test::TTempDir dir;
  MakePrefix(
      dir.Path() / "pfx", {},
      TRegFile("REGISTRY\\\\Machine").Key("Software\\Classes\\wgc\\DefaultIcon").String("", "machine wgc").Text());
  // The length is passed because the bytes start with a NUL, at which a string made from the plain
  // literal would already end.
  WriteFile(dir.Path() / "pfx/user.reg", std::string("\x00\xff garbage [[[ \"\\", 16));
  const PRegistry registry = PrefixRegistry(dir / "pfx");
  ASSERT_TRUE(registry);
  // Nothing can be read from the garbage, yet the read gives an absent value and no exception.
  EXPECT_FALSE(registry->ReadString(RegistryRoot::CurrentUser, "Software", "x"));
  EXPECT_EQ(registry->ReadString(RegistryRoot::ClassesRoot, "wgc\\DefaultIcon", ""), "machine wgc");
  // The registry object stays the same while its files go, so these reads show that a vanished
  // user.reg is no error and does not hide system.reg.
  fs::remove(dir.Path() / "pfx/user.reg");
  EXPECT_EQ(registry->ReadString(RegistryRoot::ClassesRoot, "wgc\\DefaultIcon", ""), "machine wgc");
  fs::remove(dir.Path() / "pfx/system.reg");
  // With both files gone the value that was read a moment ago must not be answered from memory.
  EXPECT_FALSE(registry->ReadString(RegistryRoot::ClassesRoot, "wgc\\DefaultIcon", ""));
}

TEST(PrefixRegistry, SeesTheFileWineRewrote) {
  test::TTempDir dir;
  MakePrefix(dir.Path() / "pfx", TRegFile().Key("Software\\Zelvar").String("v", "old").Text());
  const PRegistry registry = PrefixRegistry(dir / "pfx");
  // This read comes first so that the old content has been loaded before the file is replaced.
  EXPECT_EQ(registry->ReadString(RegistryRoot::CurrentUser, "Software\\Zelvar", "v"), "old");
  // Wine saves through a new file and a rename.
  WriteFile(dir.Path() / "pfx/user.reg.new", TRegFile().Key("Software\\Zelvar").String("v", "new!").Text());
  fs::rename(dir.Path() / "pfx/user.reg.new", dir.Path() / "pfx/user.reg");
  // The new text is also one character longer than the old one, so the two files differ in size
  // even if their time stamps are equal.
  EXPECT_EQ(registry->ReadString(RegistryRoot::CurrentUser, "Software\\Zelvar", "v"), "new!");
}

TEST(PrefixRegistry, PathsInBothDirections) {
  test::TTempDir dir;
  MakePrefix(dir.Path() / "pfx", {});
  WriteFile(dir.Path() / "pfx/drive_c/Games/WoT/WorldOfTanks.exe");
  const PRegistry registry = PrefixRegistry(dir / "pfx");
  // The asked folders are in small letters; the answer carries the names as they are on disk.
  EXPECT_EQ(registry->ToNativePath("C:\\games\\wot\\WorldOfTanks.exe"), dir / "pfx/drive_c/Games/WoT/WorldOfTanks.exe");
  // An empty install location leaves a bare name, looked up where the process is.
  EXPECT_EQ(registry->ToNativePath("WorldOfTanks.exe"), "WorldOfTanks.exe");
  // A relative path only gets its separators changed and is not looked up in the prefix.
  EXPECT_EQ(registry->ToNativePath("Games\\WoT\\"), "Games/WoT/");
  // A drive the prefix does not have gives an empty path.
  EXPECT_EQ(registry->ToNativePath("Q:\\nowhere"), "");
  EXPECT_EQ(registry->ToWindowsPath(dir / "pfx/drive_c/Games/WoT/"), "C:\\Games\\WoT\\");
}

TEST(PrefixRegistry, WhichRegistriesTheSearchSees) {
  test::TTempDir dir;
  test::TEnvironment env;
  // Must come before the first search, or a Wine prefix of the person who runs the tests would be
  // counted.
  env.IsolateHome(dir.Path() / "home");
  EXPECT_TRUE(SearchRegistries().empty());
  MakePrefix(dir.Path() / "home/.wine", {});
  MakePrefix(dir.Path() / "other", {});
  env.Set("WINEPREFIX", dir / "other");
  const std::vector<PRegistry> registries = SearchRegistries();
  ASSERT_EQ(registries.size(), 2u);
  // The prefix named by WINEPREFIX comes before the one in the home folder.
  EXPECT_EQ(registries[0]->WinePrefix(), dir / "other/");
  EXPECT_EQ(registries[1]->WinePrefix(), dir / "home/.wine/");
  ASSERT_TRUE(RegistryHolding(dir / "home/.wine/drive_c/users"));
  EXPECT_EQ(RegistryHolding(dir / "home/.wine/drive_c/users")->WinePrefix(), dir / "home/.wine/");
  // The home folder contains a prefix but is not inside one, so no registry holds it.
  EXPECT_FALSE(RegistryHolding(dir / "home"));
  EXPECT_FALSE(PrefixRegistry(dir / "home"));
}

TEST(PrefixRegistry, ReadsFromManyThreadsAtOnce) {
  test::TTempDir dir;
  MakePrefix(dir.Path() / "pfx", test::ReadAll(test::FixturePath("wine-8.0/user.reg")),
             test::ReadAll(test::FixturePath("wine-8.0/system.reg")));
  const PRegistry registry = PrefixRegistry(dir / "pfx");
  std::vector<std::thread> threads;
  std::atomic<int> good{0};
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&] {
      // Each successful read adds 1 and each failed one 0, so 8 threads with 20 reads give 160.
      // The counter is atomic because the threads share it.
      for (int k = 0; k < 20; ++k)
        good += registry->ReadString(RegistryRoot::ClassesRoot, ".wotreplay\\DefaultIcon", "").has_value();
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(good, 160);
}

}  // namespace
}  // namespace zelvar
