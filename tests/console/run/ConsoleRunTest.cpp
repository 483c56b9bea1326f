// The console run end to end, in-process, on a generated demo client with the real 7-Zip
// library; the archives are judged by unzip.
#include "console/ConsoleRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "client/PathText.h"
#include "console/ExitCodes.h"
#include "core/Language.h"
#include "integrity/WOTUpdate.h"
#include "platform/FsPath.h"
#include "platform/SystemTraits.h"
#include "platform/Terminal.h"
#include "settings/Globals.h"
#include "tests/console/run/OfflineConsoleRun.h"
#include "tests/support/OnWindows.h"
#include "tests/support/ShellCommand.h"
#include "tests/support/Undeletable.h"

namespace zelvar {
namespace {

namespace fs = std::filesystem;

// Hands on only what the command printed, so the tests below judge unzip and zipinfo by their
// text.
std::string Output(const std::string& command) { return test::RunShellCommand(command).Output; }

// Console() gives a run's exit code and Report() reads the report.json that the run was told to
// write. Each test gets its own fixture object, so one that deletes or breaks the client leaves
// the others alone.
class ConsoleRunTest : public test::TOfflineConsoleRun {
 protected:
  bool InClient(const std::string& relative) const { return fs::exists(client.ClientDir / relative); }
};

TEST_F(ConsoleRunTest, AScanAloneChangesNothingAndReportsEveryCategory) {
  ASSERT_EQ(Console({"--report=" + t.Path("report.json")}), kExitSuccess);
  nlohmann::json r = Report();
  EXPECT_EQ(r["result"], 0);
  // The report writes the client's folder with a closing slash, which the path in the fixture
  // lacks.
  EXPECT_EQ(r["client"]["ClientPath"], client.ClientDir.string() + "/");
  for (const char* category : {"ModsFolder", "ResModsFolder", "ExternalMods", "CacheFolder", "UpdatesFiles", "LogFiles",
                               "ScreenshotFiles", "ReplayFiles"}) {
    // Without Wine prefixes only the cache check is passed over; the other seven categories must
    // still be found.
    if (!ThisSystem().WinePrefixes && std::string(category) == "CacheFolder") continue;  // on_windows::kNoGameCache
    EXPECT_TRUE(r[category]["Found"]) << category;
    for (const char* key : {"Name", "Folder", "Files", "Folders", "Size"})
      EXPECT_TRUE(r[category].contains(key)) << key;
  }
  EXPECT_TRUE(r["ModifiedPathsXML"]["Found"]);
  // The key has to be missing, not merely empty: that tells a run that was asked for no deletion
  // from one that found nothing to delete.
  EXPECT_FALSE(r.contains("Deleted"));
  EXPECT_TRUE(InClient("mods/1.26.1.0"));
  EXPECT_FALSE(fs::exists(context.Settings.BackupFileName));
}

// The archive follows the chosen deletion even under --backup-all: the demo has mods and replays,
// but as only the cache folder goes, they must not be archived.
TEST_F(ConsoleRunTest, BackupAllWithTheCacheDeletionArchivesTheMainFilesAndTheCacheOnly) {
  ZELVAR_SKIP_ON_WINDOWS(test::on_windows::kNoGameCache);
  const std::string archive = t.Path("bak/x.zip");
  ASSERT_EQ(
      Console({"--backup-all", "--del-cache-folder", "--backup-path=" + t.Path("bak"), "--backup-file-name=x.zip"}),
      kExitSuccess);
  // unzip -t reads each entry and checks its checksum, so the one phrase covers both that the
  // archive was written where it was asked for and that its content can be unpacked.
  EXPECT_NE(Output("unzip -t " + test::ShellQuoted(test::JudgePath(archive))).find("No errors detected"),
            std::string::npos);
  const std::string names = Output("zipinfo -1 " + test::ShellQuoted(test::JudgePath(archive)));
  EXPECT_NE(names.find("WorldOfTanks/WorldOfTanks.exe"), std::string::npos);
  EXPECT_NE(names.find("WorldOfTanks/paths.xml"), std::string::npos);
  EXPECT_NE(names.find("preferences.xml"), std::string::npos);
  // The newline ties the match to the start of an entry's line; without it the same text deeper
  // inside some other entry's path would count too.
  EXPECT_EQ(names.find("\nWorldOfTanks/mods/"), std::string::npos);
  EXPECT_EQ(names.find(".wotreplay"), std::string::npos);
  // The preferences go along with the cache folder because --not-del-preference is not given,
  // which is why the archive had to hold preferences.xml.
  EXPECT_FALSE(fs::exists(client.Preferences));
  EXPECT_TRUE(InClient("mods/1.26.1.0"));
}

// A Russian player's names: the prefix (and so the client and its cache folder) in
// "Игры/Мир танков", the archive "Бэкап/архив.zip". Scan, backup and deletion take each
// name as it is.
class CyrillicConsoleRunTest : public ConsoleRunTest {
 protected:
  // Spelled as UTF-8 bytes, two for each Cyrillic letter, so the name does not depend on the
  // encoding a compiler assumes for the source. A hex escape swallows any hex digit right after
  // it: a slash or a space may follow one, a plain letter from a to f may not.
  std::string PrefixFolder() const override {
    return "\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B/\xD0\x9C\xD0\xB8\xD1\x80 \xD1\x82\xD0\xB0\xD0\xBD\xD0\xBA\xD0\xBE\xD0\xB2";
  }
};

TEST_F(CyrillicConsoleRunTest, ScanBackupAndDeletionTakeCyrillicPathsAsTheyAre) {
  const std::string folder = t.Path("\xD0\x91\xD1\x8D\xD0\xBA\xD0\xB0\xD0\xBF");
  const std::string archive = folder + "/\xD0\xB0\xD1\x80\xD1\x85\xD0\xB8\xD0\xB2.zip";
  ASSERT_EQ(
      Console({"--backup-all", "--del-all", "--backup-path=" + folder,
               "--backup-file-name=\xD0\xB0\xD1\x80\xD1\x85\xD0\xB8\xD0\xB2.zip", "--report=" + t.Path("report.json")}),
      kExitSuccess);
  EXPECT_NE(Output("unzip -t " + test::ShellQuoted(test::JudgePath(archive))).find("No errors detected"),
            std::string::npos);
  const std::string names = Output("zipinfo -1 " + test::ShellQuoted(test::JudgePath(archive)));
  // Here the mods are archived, unlike in the cache test, since --del-all has them among what
  // goes.
  EXPECT_NE(names.find("WorldOfTanks/mods/1.26.1.0/"), std::string::npos) << names;
  if (ThisSystem().WinePrefixes) {
    EXPECT_NE(names.find("preferences.xml"), std::string::npos);  // on_windows::kNoGameCache
  }
  const nlohmann::json r = Report();
  // Utf8Path instead of string(): on Windows string() converts to the system's narrow encoding,
  // which need not be the UTF-8 that the report holds.
  EXPECT_EQ(r["client"]["ClientPath"], Utf8Path(client.ClientDir) + "/");
  EXPECT_TRUE(r["Deleted"]["Failed"].empty()) << r["Deleted"];
  // The version folder stays and is only emptied, while "replays" below goes as a whole.
  EXPECT_TRUE(fs::is_empty(client.ClientDir / "mods/1.26.1.0"));
  EXPECT_FALSE(InClient("replays"));
  EXPECT_TRUE(InClient("WorldOfTanks.exe"));
}

TEST_F(ConsoleRunTest, DeleteAllAloneArchivesNothingAndLeavesTheGameRunnable) {
  // --not-del-preference takes the preferences out of --del-all; without it the check on
  // client.Preferences further down could not hold.
  ASSERT_EQ(Console({"--del-all", "--not-del-preference", "--report=" + t.Path("report.json")}), kExitSuccess);
  EXPECT_FALSE(fs::exists(context.Settings.BackupFileName));
  EXPECT_TRUE(InClient("WorldOfTanks.exe"));
  EXPECT_TRUE(InClient("paths.xml"));
  // The folder is checked before its emptiness: fs::is_empty throws for a missing path and is also
  // true for a file of zero bytes.
  EXPECT_TRUE(fs::is_directory(client.ClientDir / "mods/1.26.1.0"));
  EXPECT_TRUE(fs::is_empty(client.ClientDir / "mods/1.26.1.0"));
  EXPECT_FALSE(InClient("Updates"));
  EXPECT_FALSE(InClient("replays"));
  EXPECT_TRUE(fs::exists(client.Preferences));
  nlohmann::json r = Report();
  // paths.xml is the one target that is rewritten instead of removed, so the report has a flag of
  // its own for it.
  EXPECT_TRUE(r["Deleted"]["PathsXmlRepaired"]);
  EXPECT_TRUE(r["Deleted"]["Failed"].empty());
  // A second scan finds nothing to delete and ends quietly.
  EXPECT_EQ(Console({"--del-all"}), kExitSuccess);
}

TEST_F(ConsoleRunTest, DryRunListsWhatWouldGoAndChangesNothing) {
  const fs::path pathsXml = client.ClientDir / "paths.xml";
  // The bytes from before the run serve twice: the text planned for paths.xml must differ from
  // them, the file on the disk must not.
  const std::string original = test::ReadWholeFile(pathsXml);
  ASSERT_EQ(Console({"--dry-run", "--del-all", "--backup-all", "--report=" + t.Path("report.json")}), kExitSuccess);
  nlohmann::json r = Report();
  EXPECT_TRUE(r["DryRun"]);
  // A dry run fills the same "Removed" list as a real one, here with what would go; only "DryRun"
  // tells a reader of the report which of the two it is.
  EXPECT_FALSE(r["Deleted"]["Removed"].empty());
  EXPECT_FALSE(r["Backup"]["Items"].empty());
  EXPECT_NE(r["Deleted"]["PathsXmlText"].get<std::string>(), original);
  EXPECT_FALSE(fs::exists(context.Settings.BackupFileName));
  EXPECT_TRUE(InClient("replays"));
  EXPECT_EQ(test::ReadWholeFile(pathsXml), original);
}

TEST_F(ConsoleRunTest, AFailedBackupDeletesNothing) {
  // No folder can be made below a plain file, so "blocker/sub" fails on every system and for every
  // user, which taking away permissions would not ensure.
  t.File("blocker", "a file where the backup folder should be");
  EXPECT_EQ(Console({"--backup-all", "--del-all", "--backup-path=" + t.Path("blocker/sub")}), kExitBackupFailed);
  // The deletion was asked for in the same command, so these two show that it waits for the
  // backup's success.
  EXPECT_TRUE(InClient("mods/1.26.1.0"));
  EXPECT_TRUE(InClient("replays"));
}

TEST_F(ConsoleRunTest, AReadOnlyPathsXmlStopsTheDeletionWithItsOwnCode) {
  // fs::permissions replaces the whole mode unless told otherwise: 0400 and 0040 leave the file at
  // 0440, readable for the scan but not writable for the repair.
  fs::permissions(client.ClientDir / "paths.xml", fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(Console({"--del-all"}), kExitDeleteFailed);
  // The two checks fix the order of the deletion: mods, then paths.xml, then replays. What went
  // before the failure stays gone and nothing after it is touched, so moving a step changes what a
  // stopped run leaves behind.
  EXPECT_FALSE(InClient("mods/1.26.1.0/com.modxvm.xvm_11.3.0.wotmod"));  // before paths.xml
  EXPECT_TRUE(InClient("replays"));                                      // after it
}

TEST_F(ConsoleRunTest, CtrlCDuringTheScanStopsBeforeAnythingIsBackedUpOrDeleted) {
  ZELVAR_SKIP_ON_WINDOWS(test::on_windows::kNoSignals);
  // The handler has to be in place before the raise below; by default SIGINT would end the whole
  // test program.
  InstallStopRequestSignals();
  // raise returns only after the handler has run, so the request is already recorded when the run
  // starts and no timing is involved.
  std::raise(SIGINT);
  EXPECT_EQ(Console({"--backup-all", "--del-all"}), kExitStopped);
  EXPECT_FALSE(fs::exists(context.Settings.BackupFileName));
  EXPECT_TRUE(InClient("mods/1.26.1.0/com.modxvm.xvm_11.3.0.wotmod"));
  // The request belongs to the process, not to this fixture: left set, it would stop the runs of
  // later tests too. The checks above are EXPECT and not ASSERT, so a failed one still gets here.
  ClearStopRequest();
}

TEST_F(ConsoleRunTest, EachFailureHasItsOwnExitCode) {
  // No client folder is named here and none is found; the next line names one that leads nowhere.
  // The first counts as a missing client, the second as a missing executable, hence two codes.
  EXPECT_EQ(RunConsole({"--no-error", "--not-send-stats"}, context).ExitCode, kExitClientNotFound);
  EXPECT_EQ(RunConsole({"--no-error", "--wot-path=" + t.Path("nowhere")}, context).ExitCode, kExitExeMissing);
  // A prefix that is none is refused by a scan as by --client-info, not silently ignored.
  EXPECT_EQ(Console({"--no-error", "--wine-prefix=" + t.Path("Documents")}), kExitClientNotFound);
  // Kept for the end, as the client cannot be scanned any more once paths.xml is gone.
  fs::remove(client.ClientDir / "paths.xml");
  EXPECT_EQ(Console({"--no-error"}), kExitScanFailed);
}

// paths.xml is outside input: lines naming the game's own files and folders, or the
// folders of the prefix's user, must never make them disappear; a real external mod
// named beside them still goes.
TEST_F(ConsoleRunTest, AHostilePathsXmlNeverCostsTheGameOrTheUsersFiles) {
  ZELVAR_SKIP_ON_WINDOWS(test::on_windows::kWinePrefixPlaces);
  const std::string pathsXml = (client.ClientDir / "paths.xml").string();
  std::ifstream in(pathsXml);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  in.close();
  const std::string marker = "    <Path>C:/Games/WoT_ExternalMods</Path>\n";
  // Without the marker find gives npos and the replace below would throw; the ASSERT ends the test
  // with a clear reason instead.
  ASSERT_NE(text.find(marker), std::string::npos);
  // The marker is written back in front of the new lines, so the real external mod stays named and
  // the run has something it must delete.
  text.replace(text.find(marker), marker.size(),
               marker +
                   "    <Path>./paths.xml</Path>\n    <Path>./WorldOfTanks.exe</Path>\n"
                   "    <Path>./version.xml</Path>\n    <Path>./win64</Path>\n"
                   "    <Path>C:/Games/World_of_Tanks/res</Path>\n    <Path>./res/packages</Path>\n"
                   "    <Path>C:\\users\\demo</Path>\n    <Path>C:\\users</Path>\n"
                   "    <Path>C:\\windows</Path>\n    <Path>Z:" +
                   t.Path("prefix/dosdevices") + "</Path>\n");
  std::ofstream(pathsXml) << text;
  const std::string documents = t.File("prefix/drive_c/users/demo/Documents/thesis.odt", "years of work");
  const std::string system = t.File("prefix/drive_c/windows/system32/kernel32.dll", "wine");
  // Counts the direct entries only, before the run; the same count afterwards shows that neither
  // the line for "res" nor the one for "res/packages" took anything from there.
  const auto packages = std::distance(fs::directory_iterator(client.ClientDir / "res/packages"), {});

  ASSERT_EQ(Console({"--del-all", "--not-del-preference"}), kExitSuccess);
  for (const char* kept : {"WorldOfTanks.exe", "paths.xml", "version.xml", "game_info.xml", "win64/WorldOfTanks.exe"})
    EXPECT_TRUE(InClient(kept)) << kept;
  EXPECT_EQ(std::distance(fs::directory_iterator(client.ClientDir / "res/packages"), {}), packages);
  EXPECT_TRUE(fs::exists(documents));
  EXPECT_TRUE(fs::exists(system));
  EXPECT_TRUE(fs::exists(client.Preferences));
  // dosdevices is where Wine keeps its drive links. fs::exists follows a link, so this would fail
  // as well if the link stayed but its target were gone.
  EXPECT_TRUE(fs::exists(t.Path("prefix/dosdevices/c:")));
  // The counterpart to the checks above: a run that simply ignored the whole paths.xml would pass
  // those, but not this one.
  EXPECT_FALSE(fs::exists(t.Path("prefix/drive_c/Games/WoT_ExternalMods")));
}

TEST_F(ConsoleRunTest, ABackupWrittenIntoADeletedFolderSurvivesTheDeletion) {
  // The screenshots folder is itself a target of --del-all, so the fresh archive lies right in the
  // deletion's way. The generic form keeps forward slashes, which the comparison with the report's
  // path below relies on.
  const std::string folder = (client.ClientDir / "screenshots").generic_string();
  ASSERT_EQ(Console({"--backup-all", "--del-all", "--backup-path=" + folder, "--backup-file-name=mine.zip",
                     "--report=" + t.Path("report.json")}),
            kExitSuccess);
  EXPECT_TRUE(fs::exists(folder + "/mine.zip"));
  EXPECT_FALSE(fs::exists(folder + "/shot_001.jpg"));
  // The whole list is compared, so the archive must be the only entry refused. The inner braces
  // hold two pairs that each begin with a string, which the JSON library reads as one object.
  EXPECT_EQ(Report()["Deleted"]["Refused"],
            nlohmann::json::array({{{"Path", folder + "/mine.zip"}, {"Reason", "kept file"}}}));
}

TEST_F(ConsoleRunTest, ADryRunPlansTheArchiveTheRealRunWritesAndFailsWhereItWouldFail) {
  const std::string archive = t.Path("bak/plan.zip");
  // Keep the order: the blocked run below replaces --backup-path by its index, 2.
  const std::vector<std::string> backup = {"--backup-all", "--del-all", "--backup-path=" + t.Path("bak"),
                                           "--backup-file-name=plan.zip"};
  std::vector<std::string> dry = backup;
  dry.insert(dry.end(), {"--dry-run", "--report=" + t.Path("report.json")});
  ASSERT_EQ(Console(dry), kExitSuccess);
  const nlohmann::json plan = Report();
  std::set<std::string> planned;
  for (const auto& item : plan["Backup"]["Items"]) planned.insert(item["Entry"].get<std::string>());
  // On Windows the demo's C:/Games/WoT_ExternalMods is the system's drive C, not the demo's.
  if (ThisSystem().WinePrefixes) {
    // The folder lies outside the client, so its entries start with "Disk C" where the client's
    // own start with "WorldOfTanks".
    EXPECT_TRUE(planned.count("Disk C/Games/WoT_ExternalMods/readme.txt")) << "external files by their drive";
  }

  std::vector<std::string> blocked = dry;
  t.File("a-file", "in the way of the backup folder");
  blocked[2] = "--backup-path=" + t.Path("a-file/sub");
  // Still a dry run, which writes no archive, yet it has to find that the folder cannot be made
  // and end with the real run's code.
  EXPECT_EQ(Console(blocked), kExitBackupFailed);

  // The real run comes after all dry ones, since it deletes the very files that they plan with.
  ASSERT_EQ(Console(backup), kExitSuccess);
  std::set<std::string> written;
  std::istringstream names(Output("zipinfo -1 " + test::ShellQuoted(test::JudgePath(archive))));
  for (std::string line; std::getline(names, line);) written.insert(line);
  planned.insert("zelvar-backup.json");  // the archive's description of itself, made as it is written
  // Equal sets rule out both an entry that was planned but not written and one written without
  // being planned; the order of the entries does not count.
  EXPECT_EQ(written, planned);
}

TEST_F(ConsoleRunTest, AnAbsoluteBackupFileNameIsTheArchiveItself) {
  // On Windows also as a Windows user types it: backslashes, and the long-path form.
  std::vector<std::pair<std::string, std::string>> forms = {{t.Path("whole/path.zip"), "whole/path.zip"}};
#ifdef _WIN32
  std::string typed = t.Path("whole/typed.zip");
  std::replace(typed.begin(), typed.end(), '/', '\\');
  forms.emplace_back(typed, "whole/typed.zip");
  typed = t.Path("whole/long.zip");
  std::replace(typed.begin(), typed.end(), '/', '\\');
  forms.emplace_back("\\\\?\\" + typed, "whole/long.zip");
#endif
  for (const auto& [name, made] : forms) {
    // --backup-path is given as well and has to lose against the absolute name; the check after
    // the loop shows that its folder was not even made.
    ASSERT_EQ(Console({"--backup-internal-mods", "--backup-path=" + t.Path("ignored"), "--backup-file-name=" + name}),
              kExitSuccess)
        << name;
    EXPECT_TRUE(fs::exists(t.Path(made))) << name;
  }
  EXPECT_FALSE(fs::exists(t.Path("ignored"))) << "no archive below the backup folder";
}

TEST_F(ConsoleRunTest, ARefusedArchiveFileEndsWithCodeSixAndDeletesNothing) {
  const std::string notZip = t.File("bak/notes.zip", "not an archive");
  // Makes a real archive of the program's own, the one target of the three that may be
  // overwritten.
  ASSERT_EQ(Console({"--backup-internal-mods", "--backup-file-name=" + t.Path("bak/old.zip")}), kExitSuccess);
  const std::string exe = (client.ClientDir / "WorldOfTanks.exe").string();
  const std::string exeBytes = test::ReadWholeFile(exe);
  // The order matters: the run on old.zip succeeds and deletes the mods, so it must come last or
  // the check for the mods in the other rounds would fail.
  for (const std::string& target : {exe, notZip, t.Path("bak/old.zip")}) {
    // --backup-overwrite is given for all three, so a refusal here comes from what the file is,
    // not from its being there already.
    EXPECT_EQ(Console({"--no-error", "--backup-all", "--del-all", "--backup-file-name=" + target, "--backup-overwrite",
                       "--report=" + t.Path("report.json")}),
              target == t.Path("bak/old.zip") ? kExitSuccess : kExitBackupFailed)
        << target;
    if (target != t.Path("bak/old.zip")) {
      EXPECT_FALSE(Report()["Backup"]["Refused"].get<std::string>().empty());
      EXPECT_FALSE(Report().contains("Deleted"));
      EXPECT_TRUE(InClient("mods/1.26.1.0/com.modxvm.xvm_11.3.0.wotmod")) << target;
    }
  }
  EXPECT_EQ(test::ReadWholeFile(exe), exeBytes);
  EXPECT_EQ(test::ReadWholeFile(notZip), "not an archive");
}

TEST_F(ConsoleRunTest, AnExistingArchiveIsReplacedOnlyWithBackupOverwrite) {
  const std::string archive = t.Path("bak/mine.zip");
  ASSERT_EQ(Console({"--backup-internal-mods", "--backup-file-name=" + archive}), kExitSuccess);
  // The time of the last write shows below that the refused run did not touch the archive, not
  // even to write the same content again.
  const auto before = fs::last_write_time(archive);
  EXPECT_EQ(Console({"--no-error", "--backup-all", "--del-wotreplays-files", "--backup-file-name=" + archive}),
            kExitBackupFailed);
  EXPECT_EQ(fs::last_write_time(archive), before);
  EXPECT_TRUE(InClient("replays"));
  // A default name is never refused: the next free one is taken.
  context.Settings.BackupFileName = t.Path("Documents/Zelvar/Backup_stamp.zip");
  ASSERT_EQ(Console({"--backup-internal-mods"}), kExitSuccess);
  ASSERT_EQ(Console({"--backup-internal-mods"}), kExitSuccess);
  EXPECT_TRUE(fs::exists(context.Settings.BackupFileName));
  EXPECT_TRUE(fs::exists(t.Path("Documents/Zelvar/Backup_stamp_2.zip")));
}

TEST_F(ConsoleRunTest, AnEntryThatStaysGivesCodeSevenAndIsNamed) {
  const std::string replay = (client.ClientDir / "replays/temp.wotreplay").string();
  ASSERT_TRUE(fs::exists(replay));
  test::TUndeletable undeletable(replay);
  if (!undeletable.Ok()) GTEST_SKIP() << "no way to make a file undeletable here";
  EXPECT_EQ(Console({"--no-error", "--del-wotreplays-files", "--report=" + t.Path("report.json")}), kExitDeleteFailed);
  const nlohmann::json r = Report();
  // The summary's number has to match the length of the list, so the two cannot drift apart.
  EXPECT_EQ(r["Summary"]["Failed"], r["Deleted"]["Failed"].size());
  EXPECT_GE(r["Summary"]["Failed"].get<int>(), 1);
  // Searches the list's serialized text, so the check does not depend on how a failed entry is
  // laid out.
  EXPECT_NE(r["Deleted"]["Failed"].dump().find("temp.wotreplay"), std::string::npos);
  EXPECT_TRUE(fs::exists(replay));
}

TEST_F(ConsoleRunTest, TheRunPrintsThePlanBeforeAndTheSummaryAfter) {
  // Standard output itself goes to a file: the run watches std::cout's buffer.
  const std::string captured = t.Path("stdout.txt");
  // Empties both buffers before the switch; text still waiting in them would otherwise land in the
  // file as if the run had printed it.
  std::cout.flush();
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  const int file = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // From here on descriptor 1 is the file, so its first descriptor can be closed; "saved" keeps
  // the way back.
  dup2(file, STDOUT_FILENO);
  close(file);
  context.Language = kEnglish;
  const int code = Console({"--backup-all", "--del-wotreplays-files", "--del-screenshots-files"});
  // Flushed while descriptor 1 is still the file: what stayed in a buffer would go to the old
  // output and be missing from the text checked below.
  std::cout.flush();
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  // Checked only after the output is put back: an ASSERT leaves the test at once and would leave
  // later tests printing into the file.
  ASSERT_EQ(code, kExitSuccess);
  const std::string text = test::ReadWholeFile(captured);
  const auto plan = text.find("To be deleted:");
  const auto summary = text.find("Removed: ");
  ASSERT_NE(plan, std::string::npos) << text;
  ASSERT_NE(summary, std::string::npos) << text;
  EXPECT_LT(plan, summary);
  EXPECT_NE(text.find("Wotreplay-files: "), std::string::npos);
  EXPECT_NE(text.find("Screenshots-files: "), std::string::npos);
  // Only replays and screenshots were chosen, so the mods folder must not show up in the printed
  // text, although --backup-all is given.
  EXPECT_EQ(text.find("\"mods\"-folder: "), std::string::npos);
  EXPECT_NE(text.find("Archive: " + context.Settings.BackupFileName), std::string::npos);
  EXPECT_NE(text.find(", freed: "), std::string::npos);
}

}  // namespace
}  // namespace zelvar
