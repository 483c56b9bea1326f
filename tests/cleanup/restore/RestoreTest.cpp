// The undo of a cleanup: a console restore of a Zelvar backup puts every file back where
// it came from, and a hostile archive writes nothing outside the client's world.
#include "console/ConsoleRun.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "cleanup/BackupRestore.h"
#include "client/WOTInfoReader.h"
#include "console/ExitCodes.h"
#include "core/Base64.h"
#include "platform/TemporaryName.h"
#include "tests/support/DemoClientRun.h"
#include "tests/support/ShellCommand.h"

namespace zelvar {
namespace {

namespace fs = std::filesystem;

// What a restore must bring back: each entry's kind, bytes (of the small files; the
// demo's packages are sparse and large), mode, time and link target.
struct REntryState {
  std::string Kind, Content, Link;
  std::uint32_t Mode = 0;
  std::int64_t MTimeNs = 0;
  std::uintmax_t Size = 0;
  bool operator==(const REntryState&) const = default;
};
using TSnapshot = std::map<std::string, REntryState>;

void PrintTo(const REntryState& s, std::ostream* os) {
  *os << s.Kind << " mode " << std::oct << s.Mode << std::dec << " mtime " << s.MTimeNs << " size " << s.Size
      << (s.Link.empty() ? "" : " -> " + s.Link);
}

TSnapshot Snapshot(const fs::path& root, const std::vector<std::string>& leaveOut = {}) {
  TSnapshot snapshot;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string path = it->path().string();
    bool left = false;
    for (const std::string& part : leaveOut) left = left || path.find(part) != std::string::npos;
    if (left) continue;
    struct stat st {};
    lstat(path.c_str(), &st);
    REntryState state;
    state.Mode = st.st_mode;
    if (S_ISLNK(st.st_mode)) {
      state.Kind = "link";
      state.Link = fs::read_symlink(it->path()).string();  // its time in the archive is its target's
    } else if (S_ISDIR(st.st_mode)) {
      state.Kind = "folder";  // its time changes with every entry made in it
    } else {
      state.Kind = "file";
      state.Size = static_cast<std::uintmax_t>(st.st_size);
      state.MTimeNs = st.st_mtim.tv_sec * 1000000000ll + st.st_mtim.tv_nsec;
      if (st.st_size < (1 << 20)) state.Content = test::ReadWholeFile(it->path());
    }
    snapshot[path] = state;
  }
  return snapshot;
}

class RestoreTest : public test::TDemoClientRun {
 protected:
  void SetUp() override {
    TDemoClientRun::SetUp();
    mods = client.ClientDir / "mods/1.26.1.0";
    // Besides the demo's own: a dot folder, a link, Cyrillic and code page 1251 names, and
    // kept files in the cache.
    t.File("prefix/drive_c/Games/World_of_Tanks/mods/1.26.1.0/.hidden/secret.wotmod", "hidden");
    fs::create_symlink("com.modxvm.xvm_11.3.0.wotmod", mods / "xvm.link");
    t.File("prefix/drive_c/Games/World_of_Tanks/mods/1.26.1.0/Мод танка.wotmod", "utf-8 name");
    t.File("prefix/drive_c/Games/World_of_Tanks/res_mods/1.26.1.0/\xcf\xf0\xe8\xe2\xe5\xf2.xml", "cp1251 name");
    fs::permissions(mods / "Мод танка.wotmod", fs::perms(0640));
    tokens = client.Preferences.parent_path() / "xvm/tokens/42.json";
    t.File(fs::relative(tokens, t.Path()).string(), "{\"token\":1}");
  }

  int Run(std::vector<std::string> args) {
    args.insert(args.end(),
                {"--not-send-stats", "--no-progress", "--not-connect-server", "--not-download-extendedlist"});
    return RunConsole(args, context).ExitCode;
  }

  std::string BackUpAndDeleteAll() {
    EXPECT_EQ(Run({"--wot-path=" + client.ClientDir.string(), "--backup-all", "--del-all", "--not-del-preference",
                   "--not-del-xvmtokens", "--backup-path=" + t.Path("backups"), "--report=" + t.Path("cleanup.json")}),
              kExitSuccess);
    for (const auto& entry : fs::directory_iterator(t.Path("backups"))) return entry.path().string();
    ADD_FAILURE() << "no archive";
    return {};
  }

  nlohmann::json Restore(const std::string& archive, std::vector<std::string> more, int expected) {
    std::vector<std::string> args = {"--restore=" + archive, "--report=" + t.Path("restore.json")};
    args.insert(args.end(), more.begin(), more.end());
    EXPECT_EQ(Run(args), expected);
    std::ifstream in(t.Path("restore.json"));
    return nlohmann::json::parse(in)["Restore"];
  }

  fs::path mods;
  fs::path tokens;
};

// The launcher's update downloads are deleted but never backed up: they are the one
// category that cannot come back.
const std::vector<std::string> kNotBackedUp = {"/Updates"};

TEST_F(RestoreTest, ACleanupComesBackWholeAndADryRunChangesNothing) {
  const TSnapshot before = Snapshot(client.Prefix, kNotBackedUp);
  const std::string archive = BackUpAndDeleteAll();
  const TSnapshot cleaned = Snapshot(client.Prefix, kNotBackedUp);
  ASSERT_FALSE(fs::exists(mods / "Мод танка.wotmod")) << "the cleanup ran";
  ASSERT_TRUE(fs::exists(tokens)) << "kept by the flags";

  const nlohmann::json planned = Restore(archive, {"--dry-run"}, kExitSuccess);
  EXPECT_EQ(Snapshot(client.Prefix, kNotBackedUp), cleaned);
  EXPECT_GT(planned["Restored"].size(), 20u);

  // Without --wot-path the client is the one the backup came from.
  const nlohmann::json restored = Restore(archive, {}, kExitSuccess);
  EXPECT_TRUE(restored["Manifest"]);
  EXPECT_EQ(restored["Restored"], planned["Restored"]);
  EXPECT_TRUE(restored["Skipped"].empty()) << restored["Skipped"].dump();
  EXPECT_TRUE(restored["Conflicts"].empty());
  const TSnapshot after = Snapshot(client.Prefix, kNotBackedUp);
  for (const auto& [path, state] : before) {
    const auto found = after.find(path);
    if (found == after.end())
      ADD_FAILURE() << "not restored: " << path;
    else
      EXPECT_EQ(found->second, state) << path;
  }
  for (const auto& entry : after) EXPECT_TRUE(before.contains(entry.first)) << "new: " << entry.first;
  EXPECT_EQ(test::ReadWholeFile(client.ClientDir / "paths.xml").find("ModPack") != std::string::npos, true)
      << "paths.xml is the client's own again";

  // A second restore finds everything in place.
  const nlohmann::json again = Restore(archive, {}, kExitSuccess);
  EXPECT_TRUE(again["Restored"].empty()) << again["Restored"].dump();
}

TEST_F(RestoreTest, AConflictIsKeptUntilOverwriteIsAsked) {
  const std::string archive = BackUpAndDeleteAll();
  const fs::path mine = mods / "com.modxvm.xvm_11.3.0.wotmod";
  t.File(fs::relative(mine, t.Path()).string(), "the user's own newer file");

  const nlohmann::json kept = Restore(archive, {"--wot-path=" + client.ClientDir.string()}, kExitRestoreIncomplete);
  EXPECT_EQ(kept["Conflicts"], nlohmann::json::array({mine.string()}));
  EXPECT_EQ(test::ReadWholeFile(mine), "the user's own newer file");
  EXPECT_TRUE(fs::exists(mods / "Мод танка.wotmod")) << "the rest came back";

  const nlohmann::json replaced = Restore(archive, {"--restore-overwrite"}, kExitSuccess);
  EXPECT_EQ(replaced["Restored"], nlohmann::json::array({mine.string()}));
  EXPECT_NE(test::ReadWholeFile(mine), "the user's own newer file");
}

TEST_F(RestoreTest, MainFilesComeBackOnlyIntoAClientOfTheArchivesVersion) {
  const std::string archive = BackUpAndDeleteAll();
  const std::string repaired = test::ReadWholeFile(client.ClientDir / "paths.xml");
  std::string version = test::ReadWholeFile(client.ClientDir / "version.xml");
  version.replace(version.find("1.26.1.0"), 8, "1.27.0.0");
  std::ofstream(client.ClientDir / "version.xml") << version;

  const nlohmann::json r = Restore(archive, {}, kExitRestoreIncomplete);
  EXPECT_EQ(test::ReadWholeFile(client.ClientDir / "paths.xml"), repaired);
  bool pathsSkipped = false;
  for (const auto& skip : r["Skipped"])
    pathsSkipped = pathsSkipped || (skip["Path"] == (client.ClientDir / "paths.xml").string() &&
                                    skip["Reason"].get<std::string>().find("version") != std::string::npos);
  EXPECT_TRUE(pathsSkipped) << r["Skipped"].dump();
  EXPECT_TRUE(fs::exists(mods / "Мод танка.wotmod")) << "the mods came back";
}

// An archive written without its description restores by the archive's own layout.
TEST_F(RestoreTest, AnArchiveWithoutItsDescriptionRestoresByItsLayout) {
  const TSnapshot before = Snapshot(client.Prefix, kNotBackedUp);
  const std::string archive = BackUpAndDeleteAll();
  ASSERT_EQ(test::RunShellCommand("zip -q -d " + test::ShellQuoted(archive) + " zelvar-backup.json").ExitCode, 0);

  const nlohmann::json r = Restore(archive, {"--wot-path=" + client.ClientDir.string()}, kExitSuccess);
  EXPECT_FALSE(r["Manifest"]);
  const TSnapshot after = Snapshot(client.Prefix, kNotBackedUp);
  for (const auto& [path, state] : before) {
    // The archive's names of code page 1251 files are their readable form: only the
    // description keeps the bytes.
    if (path.find('\xcf') != std::string::npos) continue;
    const auto found = after.find(path);
    ASSERT_NE(found, after.end()) << "not restored: " << path;
    EXPECT_EQ(found->second.Content, state.Content) << path;
    EXPECT_EQ(found->second.Link, state.Link) << path;
  }
  EXPECT_TRUE(fs::exists(client.Prefix / "drive_c/Games/WoT_ExternalMods")) << "Disk C went through the prefix";
}

TEST_F(RestoreTest, HostileArchivesWriteNothingOutside) {
  const std::string outside = t.Folder("outside");
  const std::string version = "WorldOfTanks/version.xml=" + test::ReadWholeFile(client.ClientDir / "version.xml");
  const std::string manifest =
      R"(zelvar-backup.json={"Version":1,"Client":{},"Created":"2026-12-25T02:30:00Z","Entries":[)"
      R"({"Entry":"WorldOfTanks/mods/m.txt","Path":")" +
      outside + R"(m.txt","Size":1,"Mode":33188}]})";
  struct Case {
    const char* what;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {"a name that climbs", {version, "../../outside/a=1", "WorldOfTanks/../../../../outside/b=1"}},
      {"an absolute name", {version, outside + "c=1"}},
      {"a drive that maps outside", {version, "Disk Z" + outside + "d=1"}},
      {"a link, then a file through it", {version, "WorldOfTanks/mods/evil@" + outside, "WorldOfTanks/mods/evil/e=1"}},
      {"a description that points outside", {version, manifest, "WorldOfTanks/mods/m.txt=1"}},
      {"a file through a link the client already has", {version, "WorldOfTanks/mods/planted/f=1"}},
  };
  fs::create_symlink(outside, client.ClientDir / "mods/planted");
  for (const Case& c : cases) {
    const std::string archive = t.Path(std::string("hostile-") + std::to_string(&c - cases) + ".zip");
    std::string command = "python3 " +
                          test::ShellQuoted(std::string(ZELVAR_SOURCE_DIR) + "/tests/cleanup/restore/hostile_zip.py") +
                          " " + test::ShellQuoted(archive);
    for (const std::string& entry : c.entries) command += " " + test::ShellQuoted(entry);
    ASSERT_EQ(test::RunShellCommand(command).ExitCode, 0) << c.what;
    const nlohmann::json r = Restore(archive, {"--wot-path=" + client.ClientDir.string()}, kExitRestoreIncomplete);
    EXPECT_FALSE(r["Skipped"].empty()) << c.what;
    EXPECT_TRUE(fs::is_empty(outside)) << c.what;
    EXPECT_FALSE(fs::exists(t.Path("a")) || fs::exists(t.Path("prefix/outside"))) << c.what;
  }
  EXPECT_FALSE(fs::is_symlink(mods.parent_path() / "evil")) << "the link was never made over the folder";
}

bool HasTemporaries(const fs::path& root) {
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.path().filename().string().find(".zelvar-") != std::string::npos) return true;
  return false;
}

// A stop while the archive is read, or once it is read and before the files are put in
// place, leaves the client as it was: no file, no temporary file, no folder made for them.
TEST_F(RestoreTest, AStopLeavesNothingHalfDone) {
  const std::string archive = BackUpAndDeleteAll();
  const TSnapshot cleaned = Snapshot(client.Prefix, kNotBackedUp);
  RRestoreRequest request;
  request.ArchivePath = archive;
  request.LibraryPath = context.SevenZipLibrary;
  request.Client = GetWOTInfo(client.ClientDir.string());
  for (const bool once : {false, true}) {
    TJobControl job;
    if (once)
      request.AfterReading = [&job] { job.RequestStop(); };
    else
      job.RequestStop();
    const RRestoreResult r = RestoreBackup(request, job);
    ASSERT_TRUE(r.ArchiveOk) << r.Error;
    EXPECT_TRUE(r.Stopped);
    EXPECT_TRUE(r.Restored.empty());
    EXPECT_FALSE(r.Skipped.empty());
    for (const RRestoreSkip& skip : r.Skipped) EXPECT_EQ(skip.Reason, "stopped before it was restored") << skip.Path;
    EXPECT_EQ(Snapshot(client.Prefix, kNotBackedUp), cleaned) << (once ? "stopped once read" : "stopped at once");
    EXPECT_FALSE(HasTemporaries(client.Prefix));
  }
  request.AfterReading = {};
  TJobControl job;
  EXPECT_TRUE(RestoreBackup(request, job).Complete()) << "nothing was in the way afterwards";
  const RJobSnapshot shown = job.Snapshot();
  EXPECT_EQ(shown.Phase, JobPhase::Placing);
}

// A tmpfs of 2 MB over the client's mods folder: what does not fit is named with the
// system's reason, what is named restored is there whole, and the run says first that
// the disk was full.
TEST_F(RestoreTest, AFullDiskNamesEveryEntryItLeftOut) {
  const std::string archive = BackUpAndDeleteAll();
  const fs::path small = client.ClientDir / "mods";
  if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=2m") != 0)
    GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
  struct TUnmount {
    fs::path Folder;
    ~TUnmount() { umount2(Folder.c_str(), MNT_DETACH); }
  } unmount{small};

  ::testing::internal::CaptureStdout();
  EXPECT_EQ(Run({"--restore=" + archive, "--wot-path=" + client.ClientDir.string()}), kExitRestoreIncomplete);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(printed.starts_with("The disk is full") || printed.starts_with("Диск заполнен")) << printed;
  const nlohmann::json r = Restore(archive, {"--wot-path=" + client.ClientDir.string()}, kExitRestoreIncomplete);
  EXPECT_TRUE(r["DiskFull"]);

  std::map<std::string, std::string> skipped;
  for (const auto& skip : r["Skipped"]) skipped[skip["Path"]] = skip["Reason"];
  std::size_t full = 0;
  for (const auto& [path, reason] : skipped) {
    EXPECT_FALSE(fs::exists(path)) << path;
    full += reason.find(std::strerror(ENOSPC)) != std::string::npos;
  }
  EXPECT_GT(full, 0u) << r["Skipped"].dump();
  // Every mod of the cleanup is either in place whole or named.
  for (const char* name : {"com.modxvm.xvm_11.3.0.wotmod", "com.modxvm.xfw_10.8.1.wotmod", "Мод танка.wotmod"}) {
    const std::string path = (mods / name).string();
    if (!skipped.contains(path)) {
      EXPECT_TRUE(fs::exists(path)) << path << " is neither in place nor named";
    }
  }
  EXPECT_FALSE(HasTemporaries(small));
  EXPECT_TRUE(fs::exists(client.ClientDir / "res_mods/1.26.1.0/\xcf\xf0\xe8\xe2\xe5\xf2.xml")) << "the rest came back";
}

// The backup of one prefix's client restored into a client of another prefix: the
// external mods of its drive C go to that prefix's drive C, like the client and cache.
TEST_F(RestoreTest, ARestoreIntoAnotherPrefixPutsItsDrivesThere) {
  const std::string archive = BackUpAndDeleteAll();
  demo::RDemoClientOptions options;
  options.Target = t.Path("other");
  const demo::RDemoClient other = demo::MakeDemoClient(options);
  const fs::path external = other.Prefix / "drive_c/Games/WoT_ExternalMods";
  ASSERT_TRUE(fs::exists(external));
  fs::remove_all(external);
  fs::remove_all(other.ClientDir / "mods/1.26.1.0");
  const TSnapshot first = Snapshot(client.Prefix, kNotBackedUp);

  const nlohmann::json r = Restore(archive, {"--wot-path=" + other.ClientDir.string()}, kExitSuccess);
  EXPECT_TRUE(r["Skipped"].empty()) << r["Skipped"].dump();
  EXPECT_FALSE(fs::is_empty(external));
  EXPECT_TRUE(fs::exists(other.ClientDir / "mods/1.26.1.0/Мод танка.wotmod"));
  EXPECT_EQ(Snapshot(client.Prefix, kNotBackedUp), first) << "nothing went into the first prefix";
}

// A killed restore's temporary files: no scan lists them, and the next restore removes
// those of ended processes from the folders it fills.
TEST_F(RestoreTest, AKilledRestoresTemporariesAreNeverScannedAndAreSwept) {
  const std::string archive = BackUpAndDeleteAll();
  // Of a process id no process can have, in today's form and in the older one.
  const std::string dead = TemporaryName("com.modxvm.xvm_11.3.0.wotmod", 4000000, 7);
  const std::string older = ".com.modxvm.xvm_11.3.0.wotmod.zelvar-4000000-8.tmp";
  const std::string mine = ".own.wotmod.zelvar-" + std::to_string(getpid()) + "-9.tmp";
  const fs::path cache = client.Preferences.parent_path();
  t.File(fs::relative(mods / dead, t.Path()).string(), "half a mod");
  t.File(fs::relative(mods / older, t.Path()).string(), "half a mod");
  t.File(fs::relative(mods / mine, t.Path()).string(), "a write in progress");
  t.File(fs::relative(cache / "xvm/cache" / dead, t.Path()).string(), "half a cache file");
  t.File(fs::relative(client.ClientDir / "res_mods/1.26.1.0" / dead, t.Path()).string(), "half a file");

  EXPECT_EQ(Run({"--wot-path=" + client.ClientDir.string(), "--report=" + t.Path("scan.json")}), kExitSuccess);
  EXPECT_EQ(test::ReadWholeFile(t.Path("scan.json")).find(".zelvar-"), std::string::npos);

  const nlohmann::json r = Restore(archive, {"--wot-path=" + client.ClientDir.string()}, kExitSuccess);
  EXPECT_FALSE(fs::exists(mods / dead));
  EXPECT_FALSE(fs::exists(mods / older));
  EXPECT_FALSE(fs::exists(client.ClientDir / "res_mods/1.26.1.0" / dead));
  EXPECT_FALSE(fs::exists(cache / "xvm/cache" / dead));
  EXPECT_TRUE(fs::exists(mods / mine)) << "a running process's file stays";
}

// Names that are legal on Linux but no plain text: the description's exact bytes bring
// each back under its own name, and a backslash never becomes a folder.
TEST_F(RestoreTest, NamesComeBackByteForByte) {
  const std::string version = test::ReadWholeFile(client.ClientDir / "version.xml");
  struct Name {
    std::string entry, native;
  };
  const Name names[] = {
      {"WorldOfTanks/mods/back\\slash.wotmod", "back\\slash.wotmod"},
      {"WorldOfTanks/mods/new\nline.wotmod", "new\nline.wotmod"},
      {"WorldOfTanks/mods/bad\xef\xbf\xbd.wotmod", "bad\xff.wotmod"},
      {"WorldOfTanks/mods/bad\xef\xbf\xbd.wotmod", "bad\xfe.wotmod"},
  };
  nlohmann::json entries = nlohmann::json::array();
  // Two names alike but for their bytes that are no UTF-8: the archive holds both.
  std::string command = "python3 -W ignore " +
                        test::ShellQuoted(std::string(ZELVAR_SOURCE_DIR) + "/tests/cleanup/restore/hostile_zip.py") +
                        " " + test::ShellQuoted(t.Path("names.zip")) + " " +
                        test::ShellQuoted("WorldOfTanks/version.xml=" + version);
  for (const Name& name : names) {
    const std::string native = (client.ClientDir / "mods" / name.native).string();
    entries.push_back({{"Entry", name.entry},
                       {"Path", "readable"},
                       {"PathBase64", Base64Encode(native)},
                       {"Size", 1},
                       {"Mode", 0100644}});
    command += " " + test::ShellQuoted(name.entry + "=" + std::to_string(&name - names));
  }
  const nlohmann::json manifest = {{"Version", 1},
                                   {"Client", {{"ClientPath", client.ClientDir.string() + "/"}}},
                                   {"Created", "2026-12-25T02:30:00Z"},
                                   {"Entries", entries}};
  command += " " + test::ShellQuoted("zelvar-backup.json=" + manifest.dump());
  ASSERT_EQ(test::RunShellCommand(command).ExitCode, 0);

  const nlohmann::json r = Restore(t.Path("names.zip"), {"--wot-path=" + client.ClientDir.string()}, kExitSuccess);
  EXPECT_EQ(r["Restored"].size(), std::size(names)) << r.dump();
  for (const Name& name : names)
    EXPECT_EQ(test::ReadWholeFile(client.ClientDir / "mods" / name.native), std::to_string(&name - names))
        << name.native;
  EXPECT_FALSE(fs::exists(client.ClientDir / "mods/back"));
}

// The same names through a whole cleanup: backed up, deleted and restored by the
// console run, each under its exact bytes, a 255-byte name too. A backslash is either
// archived or refused on its own; either way the file is there afterwards, never a
// folder made of its first part.
TEST_F(RestoreTest, ANameOfAnyBytesGoesThroughTheCleanupAndBack) {
  const std::vector<std::string> names = {"new\nline.wotmod", "bad\xff.wotmod", "bad\xfe.wotmod",
                                          std::string(248, 'L') + ".wotmod", "back\\slash.wotmod"};
  for (const std::string& name : names) t.File(fs::relative(mods / name, t.Path()).string(), "bytes of " + name);
  const std::string archive = BackUpAndDeleteAll();
  for (std::size_t i = 0; i + 1 < names.size(); ++i) EXPECT_FALSE(fs::exists(mods / names[i])) << names[i];

  Restore(archive, {}, kExitSuccess);
  for (const std::string& name : names) EXPECT_EQ(test::ReadWholeFile(mods / name), "bytes of " + name) << name;
  EXPECT_FALSE(fs::exists(mods / "back"));
}

TEST_F(RestoreTest, AFileComesBackWithItsPermissionBitsButNeverSetUserId) {
  const std::string archive = t.Path("modes.zip");
  const std::string command =
      "python3 " + test::ShellQuoted(std::string(ZELVAR_SOURCE_DIR) + "/tests/cleanup/restore/hostile_zip.py") + " " +
      test::ShellQuoted(archive) + " " +
      test::ShellQuoted("WorldOfTanks/version.xml=" + test::ReadWholeFile(client.ClientDir / "version.xml")) +
      " 'WorldOfTanks/mods/tool.bin#6750=x' 'WorldOfTanks/mods/plain.txt#600=y'";
  ASSERT_EQ(test::RunShellCommand(command).ExitCode, 0);
  const nlohmann::json r = Restore(archive, {"--wot-path=" + client.ClientDir.string()}, kExitSuccess);
  EXPECT_EQ(r["Restored"].size(), 2u) << r.dump();
  EXPECT_EQ(fs::status(client.ClientDir / "mods/tool.bin").permissions(), fs::perms(0750));
  EXPECT_EQ(fs::status(client.ClientDir / "mods/plain.txt").permissions(), fs::perms(0600));
}

TEST_F(RestoreTest, AnArchiveThatIsNoUsableBackupIsRefused) {
  const std::string archive = BackUpAndDeleteAll();
  const std::string bytes = test::ReadWholeFile(archive);
  const std::string truncated = t.File("truncated.zip", bytes.substr(0, bytes.size() / 2));
  // One byte of an entry's data changed: the headers are whole, its check fails while the
  // other entries are already in their temporary files.
  const std::string damaged = t.Path("damaged.zip");
  ASSERT_EQ(
      test::RunShellCommand(
          "python3 " + test::ShellQuoted(std::string(ZELVAR_SOURCE_DIR) + "/tests/cleanup/restore/damage_entry.py") +
          " " + test::ShellQuoted(archive) + " " + test::ShellQuoted(damaged))
          .ExitCode,
      0);
  t.File("loose/notes.txt", "not a backup");
  const std::string foreign = t.Path("foreign.zip");
  ASSERT_EQ(test::RunShellCommand("cd " + test::ShellQuoted(t.Path("loose")) + " && zip -q " +
                                  test::ShellQuoted(foreign) + " notes.txt")
                .ExitCode,
            0);
  const TSnapshot cleaned = Snapshot(client.Prefix, kNotBackedUp);
  for (const std::string& bad : {truncated, damaged, foreign, t.Path("missing.zip")}) {
    EXPECT_EQ(Run({"--restore=" + bad, "--wot-path=" + client.ClientDir.string()}), kExitBackupFailed) << bad;
  }
  EXPECT_EQ(Snapshot(client.Prefix, kNotBackedUp), cleaned);
  EXPECT_FALSE(HasTemporaries(client.Prefix));
}

}  // namespace
}  // namespace zelvar
