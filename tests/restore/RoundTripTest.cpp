// A backed-up cleanup undone on every system the program runs on (on Windows under Wine
// here): a small client of its own, its mods backed up and deleted by the console run,
// then restored by the restore itself into the same client and into one at another
// folder, byte for byte, with a Cyrillic name and a read-only file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "cleanup/BackupRestore.h"
#include "client/WOTInfoReader.h"
#include "console/ConsoleRun.h"
#include "console/ExitCodes.h"
#include "core/ProcessState.h"
#include "integrity/WOTUpdate.h"
#include "platform/Paths.h"
#include "platform/Terminal.h"
#include "settings/Globals.h"
#include "tests/support/SevenZipForTests.h"
#include "tests/support/TempTree.h"

namespace zelvar {
namespace {

namespace fs = std::filesystem;

constexpr const char* kVersionXml =
    "<version.xml>\n\t<appname>\t#menu:login/version\t</appname>\n\t<version> v.1.26.1.0 #546 </version>\n"
    "\t<meta>\n\t\t<realm> EU </realm>\n\t</meta>\n</version.xml>";
// A client's paths.xml: its mod folders, its packages, its res folder.
std::string PathsXml() {
  std::string text =
      "<root>\n  <Paths>\n    <Path cacheSubdirs=\"true\">./res_mods/1.26.1.0</Path>\n"
      "    <Path mask=\"*.wotmod\" mode=\"recursive\" root=\"res\">./mods/1.26.1.0</Path>\n    <Packages>\n";
  // The same 60 names are created as files by MakeClient; change both loops together, or paths.xml
  // will name packages that are not on disk.
  for (int i = 1; i <= 60; ++i)
    text += "      <Package type=\"sd,hd\">./res/packages/part" + std::to_string(i) + ".pkg</Package>\n";
  return text + "    </Packages>\n    <Path>./res</Path>\n  </Paths>\n</root>\n";
}

// The mods of the client, below its folder, with their bytes.
const std::map<std::string, std::string> kMods = {
    {"mods/1.26.1.0/com.example.first.wotmod", std::string(70000, 'm')},
    {"mods/1.26.1.0/Мод танка/звук.wotmod", "Cyrillic folder and name"},
    {"mods/1.26.1.0/read-only.wotmod", "kept read-only"},
    {"res_mods/1.26.1.0/gui/flash/battle.swf", "flash"},
};

// Written through the UTF-8 form, so that a Cyrillic name is the same name on Windows.
void Write(const std::string& path, const std::string& bytes) {
  // Creates the missing folders first, as an ofstream does not create them and would fail without
  // a word.
  fs::create_directories(fs::u8path(path).parent_path());
  // Binary mode keeps Windows from turning line feeds into CR LF, which would spoil the comparison
  // byte for byte.
  std::ofstream(fs::u8path(path), std::ios::binary) << bytes;
}

// Each test starts with a complete client that holds the mods of kMods. BackUpAndDeleteMods moves
// them into an archive, Restore brings them back from it, and ExpectModsIn compares the result
// with kMods. Restore relies on the archive name that BackUpAndDeleteMods uses, so the backup has
// to run first.
class RoundTripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings, the update record, the library path and the stop request are shared by the whole
    // process, so they are set anew for each test; otherwise one console run would reach into the
    // next. The backup name is set after the reset, which would wipe it.
    Settings() = RSettingsGlobals{};
    Settings().BackupFileName = t.Path("Documents/Backup_stamp.zip");
    WOTUpdate() = RWOTUpdate{};
    SevenZipDllPath = test::SevenZipForTests();
    ClearStopRequest();
    MakeClient(client);
    for (const auto& [name, bytes] : kMods) Write(client + name, bytes);
    // The write permission goes only after the content is written, since the file could not be
    // opened for writing afterwards.
    fs::permissions(fs::u8path(client + "mods/1.26.1.0/read-only.wotmod"), fs::perms::owner_write,
                    fs::perm_options::remove);
  }

  // Makes a client with empty mod folders, so that it can also serve as the other target of a
  // restore. The folder must end in a slash, because the names are simply appended to it.
  static void MakeClient(const std::string& folder) {
    Write(folder + "WorldOfTanks.exe", "MZ");
    Write(folder + "version.xml", kVersionXml);
    Write(folder + "paths.xml", PathsXml());
    for (int i = 1; i <= 60; ++i) Write(folder + "res/packages/part" + std::to_string(i) + ".pkg", "PK");
    Write(folder + "game_info.xml",
          "<protocol name=\"game_info\" version=\"5.0\" wgc_publisher_id=\"wargaming\">\n"
          "  <game>\n    <id>WOT.EU.PRODUCTION</id>\n  </game>\n</protocol>\n");
    fs::create_directories(fs::u8path(folder + "mods/1.26.1.0"));
    fs::create_directories(fs::u8path(folder + "res_mods/1.26.1.0"));
  }

  std::string BackUpAndDeleteMods() {
    const RConsoleOutcome run = RunConsole({"--wot-path=" + client, "--backup-internal-mods", "--del-internal-mods",
                                            "--backup-path=" + t.Path("backups"), "--backup-file-name=mods.zip",
                                            "--not-send-stats", "--no-progress", "--not-connect-server",
                                            "--not-download-extendedlist", "--report=" + t.Path("cleanup.json")});
    EXPECT_EQ(run.ExitCode, kExitSuccess);
    // Without this check a cleanup that deleted nothing would make the later restore look
    // successful.
    for (const auto& [name, bytes] : kMods) EXPECT_FALSE(fs::exists(fs::u8path(client + name))) << name;
    return t.Path("backups/mods.zip");
  }

  RRestoreResult Restore(const std::string& into, bool overwrite = false) {
    RRestoreRequest request;
    request.ArchivePath = t.Path("backups/mods.zip");
    request.LibraryPath = SevenZipDllPath;
    // The client is read from disk at each call, so the target folders come from the client being
    // restored into and not from the one that was backed up.
    request.Client = GetWOTInfo(into);
    request.Overwrite = overwrite;
    return RestoreBackup(request);
  }

  void ExpectModsIn(const std::string& folder) const {
    for (const auto& [name, bytes] : kMods)
      EXPECT_EQ(test::ReadWholeFile(fs::u8path(folder + name)), bytes) << folder + name;
    // Only the owner's write bit is compared, because the other bits need not agree between
    // systems.
    const fs::perms kept = fs::status(fs::u8path(folder + "mods/1.26.1.0/read-only.wotmod")).permissions();
    EXPECT_EQ(kept & fs::perms::owner_write, fs::perms::none) << "it comes back read-only";
  }

  // Has to stay above client, whose initial value is built from this tree; members are initialized
  // in the order of their declaration.
  test::TempTree t;
  std::string client = t.Path("Games/World_of_Tanks/");
};

TEST_F(RoundTripTest, ACleanupComesBackIntoItsClientAndIntoOneElsewhere) {
  BackUpAndDeleteMods();
  const RRestoreResult back = Restore(client);
  ASSERT_TRUE(back.ArchiveOk) << back.Error;
  // Each skipped file becomes a failure of its own with its path and reason, which says more than
  // a wrong count.
  for (const RRestoreSkip& skip : back.Skipped) ADD_FAILURE() << skip.Path << ": " << skip.Reason;
  EXPECT_EQ(back.Restored.size(), kMods.size());
  EXPECT_TRUE(back.Complete());
  ExpectModsIn(client);

  // The second client has another path, with Cyrillic letters in it, and has never held the mods,
  // so the archive cannot depend on the folder it was made from.
  const std::string other = t.Path("Другие игры/World_of_Tanks/");
  MakeClient(other);
  const RRestoreResult moved = Restore(other);
  ASSERT_TRUE(moved.ArchiveOk) << moved.Error;
  for (const RRestoreSkip& skip : moved.Skipped) ADD_FAILURE() << skip.Path << ": " << skip.Reason;
  EXPECT_TRUE(moved.Complete());
  ExpectModsIn(other);
}

// The first restore brings back the three deleted files and reports the fourth as a conflict. The
// second one, with overwriting allowed, has only that fourth file left to restore.
TEST_F(RoundTripTest, AFileOfOtherContentIsReplacedOnlyWhenAsked) {
  BackUpAndDeleteMods();
  const std::string mine = client + "res_mods/1.26.1.0/gui/flash/battle.swf";
  Write(mine, "the user's own");

  const RRestoreResult kept = Restore(client);
  ASSERT_TRUE(kept.ArchiveOk) << kept.Error;
  // The differing file counts as a conflict and keeps the user's bytes, while the rest of the
  // restore goes on.
  EXPECT_EQ(kept.Conflicts.size(), 1u);
  EXPECT_EQ(test::ReadWholeFile(fs::u8path(mine)), "the user's own");

  const RRestoreResult replaced = Restore(client, true);
  EXPECT_TRUE(replaced.Complete());
  // Files that already have the archived content are not counted as restored again, hence 1 and
  // not 4.
  EXPECT_EQ(replaced.Restored.size(), 1u);
  ExpectModsIn(client);
}

}  // namespace
}  // namespace zelvar
