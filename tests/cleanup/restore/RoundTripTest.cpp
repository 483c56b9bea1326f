// A backed-up cleanup undone on every system the program runs on (on Windows under Wine
// here): a small client of its own, its mods backed up and deleted by the console run,
// then restored by the restore itself into the same client and into one at another
// folder, byte for byte, with a Cyrillic name and a read-only file.
#include <gtest/gtest.h>

#include <map>

#include "cleanup/BackupRestore.h"
#include "client/WOTInfoReader.h"
#include "console/ConsoleRun.h"
#include "console/ExitCodes.h"
#include "integrity/WOTUpdate.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Terminal.h"
#include "settings/Globals.h"
#include "tests/support/RunContextForTests.h"
#include "tests/support/SevenZipForTests.h"
#include "tests/support/TempTree.h"

namespace zelvar {
namespace {

constexpr const char* kVersionXml =
    "<version.xml>\n\t<appname>\t#menu:login/version\t</appname>\n\t<version> v.1.26.1.0 #546 </version>\n"
    "\t<meta>\n\t\t<realm> EU </realm>\n\t</meta>\n</version.xml>";
// A client's paths.xml: its mod folders, its packages, its res folder.
std::string PathsXml() {
  std::string text =
      "<root>\n  <Paths>\n    <Path cacheSubdirs=\"true\">./res_mods/1.26.1.0</Path>\n"
      "    <Path mask=\"*.wotmod\" mode=\"recursive\" root=\"res\">./mods/1.26.1.0</Path>\n    <Packages>\n";
  for (int i = 1; i <= 60; ++i)
    text += "      <Package type=\"sd,hd\">./res/packages/part" + std::to_string(i) + ".pkg</Package>\n";
  return text + "    </Packages>\n    <Path>./res</Path>\n  </Paths>\n</root>\n";
}

// The mods of the client, below its folder, with their bytes: names that Windows's
// path functions would bend (a trailing dot beside the same name without it, a trailing
// space, a device name, a path beyond 260 characters) and a Cyrillic one.
const std::map<std::string, std::string> kMods = {
    {"mods/1.26.1.0/com.example.first.wotmod", std::string(70000, 'm')},
    {"mods/1.26.1.0/Мод танка/звук.wotmod", "Cyrillic folder and name"},
    {"mods/1.26.1.0/read-only.wotmod", "kept read-only"},
    {"mods/1.26.1.0/note", "without the dot"},
    {"mods/1.26.1.0/note.", "with the dot"},
    {"mods/1.26.1.0/space ", "a trailing space"},
    {"mods/1.26.1.0/dev/nul.txt", "no device"},
    {"res_mods/1.26.1.0/gui/flash/battle.swf", "flash"},
    {"res_mods/1.26.1.0/" +
         [] {
           std::string deep;
           for (int i = 0; i < 9; ++i) deep += "folder_of_22_letters_" + std::to_string(i) + "/";
           return deep;
         }() +
         "deep.swf",
     "a long path"},
};

// Written and read through the program's own road to the file system, so that each name
// is the very name on Windows too.
void Write(const std::string& path, const std::string& bytes) {
  std::error_code error;
  ASSERT_TRUE(CreateFolders(path.substr(0, path.rfind('/')), error)) << path << ": " << error.message();
  ASSERT_TRUE(WriteFileAtomically(path, bytes).Ok) << path;
}
std::string Read(const std::string& path) { return ReadFileCapped(path, 1 << 20).Text; }
bool Exists(const std::string& path) { return FactsOfPath(path).Kind != PathKind::Missing; }
// Removes what a test made through the same road, before the temporary tree goes, whose
// own cleanup knows only the names that std::filesystem takes on Windows.
void RemoveAll(const std::string& path) {
  std::error_code error;
  if (FactsOfPath(path).Kind == PathKind::Folder)
    for (const RDirEntry& entry : ListFolder(path, error)) RemoveAll(path + "/" + entry.Name);
  else
    SetPermissionBits(path, 0666, error);
  RemovePath(path, error);
}

class RoundTripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context = test::RunContextForTests(t.Path("Documents/Backup_stamp.zip"));
    ClearStopRequest();
    MakeClient(client);
    for (const auto& [name, bytes] : kMods) Write(client + name, bytes);
    std::error_code error;
    ASSERT_TRUE(SetPermissionBits(client + "mods/1.26.1.0/read-only.wotmod", 0444, error)) << error.message();
  }

  void TearDown() override {
    std::error_code error;
    for (const RDirEntry& entry : ListFolder(t.Path(), error)) RemoveAll(t.Path(entry.Name));
  }

  static void MakeClient(const std::string& folder) {
    Write(folder + "WorldOfTanks.exe", "MZ");
    Write(folder + "version.xml", kVersionXml);
    Write(folder + "paths.xml", PathsXml());
    for (int i = 1; i <= 60; ++i) Write(folder + "res/packages/part" + std::to_string(i) + ".pkg", "PK");
    Write(folder + "game_info.xml",
          "<protocol name=\"game_info\" version=\"5.0\" wgc_publisher_id=\"wargaming\">\n"
          "  <game>\n    <id>WOT.EU.PRODUCTION</id>\n  </game>\n</protocol>\n");
    std::error_code error;
    CreateFolders(folder + "mods/1.26.1.0", error);
    CreateFolders(folder + "res_mods/1.26.1.0", error);
  }

  std::string BackUpAndDeleteMods() {
    const RConsoleOutcome run = RunConsole(
        {"--wot-path=" + client, "--backup-internal-mods", "--del-internal-mods", "--backup-path=" + t.Path("backups"),
         "--backup-file-name=mods.zip", "--not-send-stats", "--no-progress", "--not-connect-server",
         "--not-download-extendedlist", "--report=" + t.Path("cleanup.json")},
        context);
    EXPECT_EQ(run.ExitCode, kExitSuccess);
    for (const auto& [name, bytes] : kMods) EXPECT_FALSE(Exists(client + name)) << name;
    return t.Path("backups/mods.zip");
  }

  RRestoreResult Restore(const std::string& into, bool overwrite = false) {
    RRestoreRequest request;
    request.ArchivePath = t.Path("backups/mods.zip");
    request.LibraryPath = context.SevenZipLibrary;
    request.Client = GetWOTInfo(into);
    request.Overwrite = overwrite;
    TJobControl job;
    return RestoreBackup(request, job);
  }

  void ExpectModsIn(const std::string& folder) const {
    for (const auto& [name, bytes] : kMods) EXPECT_EQ(Read(folder + name), bytes) << folder + name;
    EXPECT_TRUE(FactsOfPath(folder + "mods/1.26.1.0/read-only.wotmod").ReadOnly) << "it comes back read-only";
  }

  test::TempTree t;
  std::string client = t.Path("Games/World_of_Tanks/");
  RRunContext context;
};

TEST_F(RoundTripTest, ACleanupComesBackIntoItsClientAndIntoOneElsewhere) {
  BackUpAndDeleteMods();
  const RRestoreResult back = Restore(client);
  ASSERT_TRUE(back.ArchiveOk) << back.Error;
  for (const RRestoreSkip& skip : back.Skipped) ADD_FAILURE() << skip.Path << ": " << skip.Reason;
  EXPECT_EQ(back.Restored.size(), kMods.size());
  EXPECT_TRUE(back.Complete());
  ExpectModsIn(client);

  const std::string other = t.Path("Другие игры/World_of_Tanks/");
  MakeClient(other);
  const RRestoreResult moved = Restore(other);
  ASSERT_TRUE(moved.ArchiveOk) << moved.Error;
  for (const RRestoreSkip& skip : moved.Skipped) ADD_FAILURE() << skip.Path << ": " << skip.Reason;
  EXPECT_TRUE(moved.Complete());
  ExpectModsIn(other);
}

TEST_F(RoundTripTest, AFileOfOtherContentIsReplacedOnlyWhenAsked) {
  BackUpAndDeleteMods();
  const std::string mine = client + "res_mods/1.26.1.0/gui/flash/battle.swf";
  Write(mine, "the user's own");

  const RRestoreResult kept = Restore(client);
  ASSERT_TRUE(kept.ArchiveOk) << kept.Error;
  EXPECT_EQ(kept.Conflicts.size(), 1u);
  EXPECT_EQ(Read(mine), "the user's own");

  const RRestoreResult replaced = Restore(client, true);
  EXPECT_TRUE(replaced.Complete());
  EXPECT_EQ(replaced.Restored.size(), 1u);
  ExpectModsIn(client);
}

}  // namespace
}  // namespace zelvar
