/*
 * Checks how TSettings carries the globals and the language to and from the JSON settings file. A
 * test writes a file, often the Windows fixture with one value replaced, loads it through
 * TSettings and then looks at settings_ and language_, which Load changes in place. Anything shown
 * to the user lands in ui_.errors, so a test can tell a silent fallback to the defaults from a
 * reported one. The later tests cover broken input, failed writes and random damage. Loads build
 * on the current globals, so they must be reset between rounds.
 */
#include "core/FolderPath.h"
#include "core/Language.h"
#include "core/Texts.h"
#include "core/UserInterface.h"
#include "settings/Globals.h"
#include "settings/Settings.h"
#include "tests/support/EndedProcess.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace zelvar {
namespace {

namespace fs = std::filesystem;
using test::ReadWholeFile;

// Errors and messages share one list, so an empty list means that neither was shown. Ask answers
// No and leaves no trace in the list.
class RecordingUI final : public IUserInterface {
 public:
  void ShowError(const std::string& text) override { errors.push_back(text); }
  void ShowMessage(const std::string& text) override { errors.push_back(text); }
  Answer Ask(const std::string&, Buttons) override { return Answer::No; }
  std::vector<std::string> errors;
};

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The globals as start-up leaves them: built-in defaults, a language, a backup name.
RSettingsGlobals StartUpGlobals() {
  RSettingsGlobals g;
  g.BackupFileName = "/home/user/Documents/Zelvar/Backup_22.12.2026-013000.zip";
  return g;
}

// TSettings works on settings_ and language_ themselves, so a test reads the result of a load from
// these members and not from the returned object.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = tree_.Path();
    file_ = (folder_ / "Zelvar.json").string();
    // The interface is registered by pointer, so TearDown has to take it back before ui_ is
    // destroyed with the fixture.
    SetUserInterface(&ui_);
  }
  void TearDown() override { SetUserInterface(nullptr); }

  // A file as the Windows program writes it, with one value replaced: `key` is the
  // dotted key and `json` its new value as JSON text.
  std::string WindowsFileWith(const std::string& key, const std::string& json) {
    // The first three bytes are the byte-order mark, which is cut off before parsing. The text
    // returned below has no mark either, so tests using it also show that Load accepts a file
    // without one.
    SettingsJson object = SettingsJson::parse(
        ReadWholeFile(fs::path(ZELVAR_SOURCE_DIR) / "tests/settings/fixtures/Zelvar-windows.json").substr(3));
    SettingsJson* node = &object;
    // Goes down one object per dotted part: for "system.settingsfile.version" the dots are at 6
    // and 19, so the parts start at 0, 7 and 20. For the last part dot is npos and the oversized
    // length is cut at the end of the string. A key that is absent is created on the way, which
    // lets a test add one.
    for (std::size_t start = 0;;) {
      const std::size_t dot = key.find('.', start);
      node = &(*node)[key.substr(start, dot - start)];
      if (dot == std::string::npos) break;
      start = dot + 1;
    }
    *node = SettingsJson::parse(json);
    return object.dump(2);
  }

  // Loads `text` as the settings file with fresh start-up globals.
  TSettings LoadText(const std::string& text) {
    WriteFile(file_, text);
    // settings_ is used as it stands, so the tests that load in a loop put StartUpGlobals() back
    // before each round.
    TSettings settings(file_, settings_, language_);
    settings.Load();
    return settings;
  }

  test::TempTree tree_;
  fs::path folder_;
  std::string file_;
  RecordingUI ui_;
  RSettingsGlobals settings_ = StartUpGlobals();
  std::uint16_t language_ = 1;
};

TEST_F(SettingsFile, WithoutAFileTheDefaultsStandAndSaveCreatesIt) {
  // Neither "new" nor "folder" exists yet, so reading the file back after Save also proves that
  // the missing folders were created.
  const std::string nested = (folder_ / "new" / "folder" / "Zelvar.json").string();
  TSettings settings(nested, settings_, language_);
  settings.Load();
  EXPECT_TRUE(settings.DefaultsUsed());
  EXPECT_EQ(settings_, StartUpGlobals());
  EXPECT_TRUE(ui_.errors.empty());

  settings.Save();
  const std::string text = ReadWholeFile(nested);
  ASSERT_TRUE(text.starts_with("\xEF\xBB\xBF{"));
  const SettingsJson written = SettingsJson::parse(text.substr(3));
  EXPECT_EQ(written.at("system").at("settingsfile").at("version"), "1.3");
  EXPECT_EQ(written, *settings.Current());
  // The forms of the file: numbers for the selections and the debug mode, Booleans else.
  const SettingsJson& options = written.at("system").at("options");
  // A selection is written as -1 for on and 0 for off, whereas the options checked below with true
  // are real JSON Booleans.
  EXPECT_EQ(written.at("system").at("components").at("mods").at("selected"), -1);
  EXPECT_EQ(written.at("system").at("components").at("replays").at("selected"), 0);
  EXPECT_EQ(options.at("debugmode"), 0);
  EXPECT_EQ(options.at("language"), 1);
  EXPECT_EQ(options.at("backup").at("compressratioindex"), 1);
  EXPECT_EQ(options.at("storepreferenceandxvmtokens"), true);
  // Paths are stored as Base64; StoredPathTest.cpp pairs this same text with
  // C:\Games\World_of_Tanks\WorldOfTanks.exe.
  EXPECT_EQ(options.at("gamesearch").at("filename"), "QzpcR2FtZXNcV29ybGRfb2ZfVGFua3NcV29ybGRPZlRhbmtzLmV4ZQ==");
  const std::string date = written.at("system").at("settingsfile").at("date");
  EXPECT_EQ(date.find('/'), std::string::npos);
}

// The values are chosen to differ from the defaults, so a field that Save or Load forgets comes
// back as its default and breaks the comparison. SaveSelectedComponents is left as it is, because
// with it off Load would not read the selections back.
TEST_F(SettingsFile, EveryValueSurvivesASaveAndALoad) {
  RSettingsGlobals& g = settings_;
  // Every Boolean the other way round, and paths a plain code page could not hold.
  g.SelectedMods = g.SelectedResMods = g.SelectedExternalMods = g.SelectedPathsXml = false;
  g.SelectedGameCache = g.SelectedUpdates = g.SelectedGameLogs = false;
  g.SelectedScreenshots = g.SelectedReplays = true;
  g.DebugMode = true;
  g.KeepPreferences = g.KeepXVMTokens = false;
  g.BackupEnabled = false;
  g.BackupFileName = "/home/игрок/日本/Backup \"1\".zip";
  g.BackupUniqueName = false;
  g.BackupNameChosen = true;  // a saved name with unique names off comes back as the user's file
  g.BackupFolder = "/home/игрок/日本/";
  g.BackupCompressRatio = 7;
  g.BackupInternalMods = g.BackupExternalMods = false;
  g.BackupGameCache = g.BackupGameLogs = true;
  g.BackupScreenshots = g.BackupReplays = false;
  // Although this is off, GameFileName is still expected back, so the flag does not stop the path
  // from being saved or loaded.
  g.SaveSelectedClientPath = false;
  g.ScanOnStartup = true;
  g.ConnectToGameServer = g.DownloadExtendedList = false;
  // The bytes FF FE are not valid UTF-8, and the path must still come back byte for byte.
  g.GameFileName = "/games/\xFF\xFE/Мир танков/😀/WorldOfTanks.exe";
  g.SearchInCurrentFolder = g.SearchInRegistry = g.AutoCheckUpdate = g.SendStatistics = false;
  g.WindowLeft = -20;
  g.WindowTop = 40;
  g.WindowWidth = 800;
  g.WindowHeight = 900;
  language_ = 0;
  const RSettingsGlobals saved = g;
  TSettings(file_, settings_, language_).Save();

  const std::string text = ReadWholeFile(file_);
  // The check starts after the three bytes of the mark. Without the cast a signed char above 0x7F
  // would be negative and pass as less than 0x80.
  EXPECT_TRUE(std::all_of(text.begin() + 3, text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
      << "the file is ASCII after its byte-order mark";

  // Both are put back to start-up values, so a match with the saved copy can only come from the
  // file.
  settings_ = StartUpGlobals();
  language_ = 1;
  TSettings settings(file_, settings_, language_);
  settings.Load();
  EXPECT_FALSE(settings.DefaultsUsed());
  EXPECT_EQ(settings_, saved);
  EXPECT_EQ(language_, 0);
  EXPECT_TRUE(ui_.errors.empty());
}

TEST_F(SettingsFile, AFileOfTheWindowsProgramReadsCorrectly) {
  const TSettings settings =
      LoadText(ReadWholeFile(fs::path(ZELVAR_SOURCE_DIR) / "tests/settings/fixtures/Zelvar-windows.json"));
  EXPECT_FALSE(settings.DefaultsUsed());
  const RSettingsGlobals& g = settings_;
  EXPECT_EQ(g.GameFileName, "D:\\Игры\\World_of_Tanks\\WorldOfTanks.exe");
  // The fixture has unique names switched off, which is why its saved name replaces the one made
  // at start-up.
  EXPECT_EQ(g.BackupFileName, "C:\\Users\\Пётр\\Documents\\Zelvar\\Backup_01.02.2024-101112.zip");
  EXPECT_FALSE(g.SelectedMods);
  EXPECT_TRUE(g.SelectedScreenshots);
  EXPECT_FALSE(g.SelectedReplays);
  EXPECT_TRUE(g.DebugMode);
  EXPECT_FALSE(g.KeepPreferences);
  EXPECT_FALSE(g.KeepXVMTokens);
  EXPECT_EQ(g.BackupCompressRatio, 5);
  EXPECT_TRUE(g.BackupGameCache);
  EXPECT_FALSE(g.ConnectToGameServer);
  EXPECT_FALSE(g.SendStatistics);
  EXPECT_EQ(language_, 0);
}

TEST_F(SettingsFile, TemporaryFilesOfKilledRunsGoWhenTheSettingsAreRead) {
  // EndedProcessId() forks a child and waits for it, so this id belongs to a process that has
  // gone. Load tells the two files apart by the process id in the name, and does so even though
  // there is no settings file here.
  const fs::path dead = folder_ / (".Zelvar.json.zelvar-" + std::to_string(test::EndedProcessId()) + "-0.tmp");
  const fs::path live = folder_ / ".Zelvar.json.zelvar-1-0.tmp";  // init never ends
  for (const fs::path& p : {dead, live}) std::ofstream(p) << "{";
  TSettings(file_, settings_, language_).Load();
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(live));
}

TEST_F(SettingsFile, UniqueNamesKeepTheNameMadeAtStartUp) {
  for (const bool unique : {true, false}) {
    settings_ = StartUpGlobals();
    LoadText(WindowsFileWith("system.options.backup.genuniqfilename", unique ? "true" : "false"));
    EXPECT_EQ(settings_.BackupFileName, unique ? StartUpGlobals().BackupFileName
                                               : "C:\\Users\\Пётр\\Documents\\Zelvar\\Backup_01.02.2024-101112.zip");
    // The saved name is the user's file: a backup replaces it only when they confirm.
    EXPECT_EQ(settings_.BackupNameChosen, !unique);
  }
}

// The folder chosen for backups survives a restart although each run names its archive
// anew; a file without the key (an older one) keeps start-up's folder.
TEST_F(SettingsFile, AChosenBackupFolderTakesTheNameMadeAtStartUp) {
  const std::string made = FileNameOf(StartUpGlobals().BackupFileName);
  const std::pair<const char*, std::string> cases[] = {
      {"\"L2JhY2t1cHMv\"", "/backups/" + made},  // "/backups/"
      {"\"L2JhY2t1cHM=\"", "/backups/" + made},  // "/backups", no separator
      {"\"\"", StartUpGlobals().BackupFileName},
  };
  for (const auto& [json, expected] : cases) {
    settings_ = StartUpGlobals();
    SettingsJson object = SettingsJson::parse(WindowsFileWith("system.options.backup.folder", json));
    // The fixture has unique names off, and its full saved name would then win over the folder.
    // Only with them on is the folder joined to the name made at start-up.
    object["system"]["options"]["backup"]["genuniqfilename"] = true;
    LoadText(object.dump());
    EXPECT_EQ(settings_.BackupFileName, expected) << json;
  }
  settings_ = StartUpGlobals();
  LoadText(ReadWholeFile(fs::path(ZELVAR_SOURCE_DIR) / "tests/settings/fixtures/Zelvar-windows.json"));
  EXPECT_EQ(settings_.BackupFolder, "");
  EXPECT_EQ(settings_.WindowWidth, 0);
}

TEST_F(SettingsFile, CompressionRatioKeepsItsLowByteAndAtMostSeven) {
  // A number loses its fraction, then keeps its low byte, then is capped at 7: 259 is 256 + 3 and
  // gives 3, 300 leaves 44 and gives 7, and -1 becomes 255 and gives 7. A number in quotes is
  // still read, while null and "x" fall back to the default of 1.
  const std::pair<const char*, int> cases[] = {{"9", 7},     {"300", 7},  {"3", 3},    {"0", 0},
                                               {"7", 7},     {"-1", 7},   {"259", 3},  {"2.9", 2},
                                               {"\"4\"", 4}, {"null", 1}, {"\"x\"", 1}};
  for (const auto& [json, ratio] : cases) {
    settings_ = StartUpGlobals();
    LoadText(WindowsFileWith("system.options.backup.compressratioindex", json));
    EXPECT_EQ(settings_.BackupCompressRatio, ratio) << json;
  }
}

TEST_F(SettingsFile, SelectionsReadAsNumbersOrBooleans) {
  // A number other than zero counts as on, so 5 reads like the -1 that Save writes, and 0.0 reads
  // like 0.
  const std::pair<const char*, bool> cases[] = {{"-1", true}, {"0", false},   {"true", true},   {"false", false},
                                                {"5", true},  {"0.0", false}, {"\"yes\"", true}};
  for (const auto& [json, selected] : cases) {
    settings_ = StartUpGlobals();
    LoadText(WindowsFileWith("system.components.gamecache.selected", json));
    EXPECT_EQ(settings_.SelectedGameCache, selected) << json;  // "yes" is unusable: the default
  }
}

TEST_F(SettingsFile, SelectionsAreNotReadWhenTheyAreNotToBeRemembered) {
  std::string text = WindowsFileWith("system.options.saveselectedcomponents", "false");
  LoadText(text);
  EXPECT_FALSE(settings_.SaveSelectedComponents);
  const RSettingsGlobals defaults;
  EXPECT_EQ(settings_.SelectedMods, defaults.SelectedMods);                // the file says 0
  EXPECT_EQ(settings_.SelectedScreenshots, defaults.SelectedScreenshots);  // the file says -1
  EXPECT_EQ(settings_.SelectedReplays, defaults.SelectedReplays);
}

TEST_F(SettingsFile, AnotherFormatVersionIsIgnoredWhole) {
  // The version must be the exact string "1.3": "1.30" is refused although the numbers are equal,
  // and so is 1.3 without quotes.
  for (const char* version : {"\"1.2\"", "\"1.30\"", "1.3", "null"}) {
    settings_ = StartUpGlobals();
    const TSettings settings = LoadText(WindowsFileWith("system.settingsfile.version", version));
    EXPECT_TRUE(settings.DefaultsUsed()) << version;
    EXPECT_EQ(settings_, StartUpGlobals()) << version;
    // The fixture holds language 0, so a 1 here shows that the language was not taken from the
    // refused file either.
    EXPECT_EQ(language_, 1);
  }
  settings_ = StartUpGlobals();
  // With no version in the file at all, the debug mode is ignored too, and the user is told
  // nothing.
  const TSettings settings = LoadText(R"({"system": {"options": {"debugmode": -1}}})");
  EXPECT_TRUE(settings.DefaultsUsed());
  EXPECT_FALSE(settings_.DebugMode);
  EXPECT_TRUE(ui_.errors.empty());
}

TEST_F(SettingsFile, MissingKeysAndStrayValuesTakeTheirDefaults) {
  // Each stray value costs only its own key: the unknown language and the unreadable path are
  // dropped, while scanstartup beside them is still applied.
  const TSettings settings = LoadText(R"({"system": {"settingsfile": {"version": "1.3"},
      "options": {"language": 7, "scanstartup": true, "gamesearch": {"filename": "not base64!"}}}})");
  EXPECT_FALSE(settings.DefaultsUsed());
  RSettingsGlobals expected = StartUpGlobals();
  expected.ScanOnStartup = true;
  EXPECT_EQ(settings_, expected);
  EXPECT_EQ(language_, 1);  // 7 is no language
}

TEST_F(SettingsFile, ABrokenFileIsReportedAndTheDefaultsStand) {
  const std::string broken = "\xEF\xBB\xBF{\n  \"system\": {\n    \"options\": x\n  }\n}";
  const TSettings settings = LoadText(broken);
  EXPECT_TRUE(settings.DefaultsUsed());
  EXPECT_EQ(settings_, StartUpGlobals());
  ASSERT_EQ(ui_.errors.size(), 1u);
  // The message gives the offending token and its line and column: on the third line the x follows
  // four spaces, the nine characters of "options" in quotes, a colon and a space, which puts it at
  // column 16.
  EXPECT_EQ(ui_.errors[0], Text(sSettingsReadError, 1) + "<x> (3:16)");
  // What the user wrote survives the save that will replace the file.
  EXPECT_EQ(ReadWholeFile(file_ + ".broken"), broken);

  ui_.errors.clear();
  // 1e999 is well-formed JSON but too large for a double, so this error comes without a token and
  // with -1 for both line and column.
  LoadText("{\"a\": 1e999}");
  ASSERT_EQ(ui_.errors.size(), 1u);
  EXPECT_TRUE(ui_.errors[0].ends_with("Error: <> (-1:-1)"));
}

// A file nested 60,000 levels deep used to overflow the stack at every start.
TEST_F(SettingsFile, ADeeplyNestedFileIsReportedAndKeptAside) {
  std::string deep = "{\"system\": ";
  for (int i = 0; i < 60000; ++i) deep += "{\"a\":";
  // There are 60,000 inner objects and the outer one, hence 60,001 closing braces. The text is
  // balanced, so its depth is the only thing to object to.
  deep += "1" + std::string(60001, '}');
  const TSettings settings = LoadText(deep);
  EXPECT_TRUE(settings.DefaultsUsed());
  EXPECT_EQ(settings_, StartUpGlobals());
  ASSERT_EQ(ui_.errors.size(), 1u);
  // The outer start takes 11 characters and each level 5, so the 256th inner brace stands at
  // column 11 + 255 * 5 + 1 = 1287. Counting the outer object it opens level 257, the first beyond
  // the limit.
  EXPECT_TRUE(ui_.errors[0].ends_with("<{> (1:1287): nested deeper than 256 levels")) << ui_.errors[0];
  EXPECT_EQ(ReadWholeFile(file_ + ".broken"), deep);
}

TEST_F(SettingsFile, AFailedSaveKeepsTheOldFile) {
  const std::string old = "\xEF\xBB\xBF{\"old\": true}";
  WriteFile(file_, old);
  // As root no permission stops a write; a file size limit does.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Going over the limit raises SIGXFSZ, which would end the process by default. With the signal
  // ignored the write fails with EFBIG instead, and Save can report it.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, because a process without privileges can raise it again up to
  // the hard limit but could not restore a lowered hard one.
  small.rlim_cur = 64;
  setrlimit(RLIMIT_FSIZE, &small);
  std::string message;
  try {
    TSettings(file_, settings_, language_).Save();
  } catch (const ESettingsWriteError& error) {
    message = error.what();
  }
  // The limit applies to the whole process, so it is lifted before the checks, which may
  // themselves write output to a file.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(message, "Unable to write the settings file " + file_ + ": " + std::strerror(EFBIG));

  EXPECT_EQ(ReadWholeFile(file_), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1) << "no temporary file left";
}

TEST_F(SettingsFile, ASaveKeepsThePermissionsOfTheOldFile) {
  WriteFile(file_, "{}");
  // The mode is set to owner-only before the save, since a file that replaces another does not
  // take over its permissions by itself.
  fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
  TSettings(file_, settings_, language_).Save();
  EXPECT_EQ(fs::status(file_).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  // Without this check a Save that wrote nothing would pass as well, as the permissions would be
  // unchanged.
  EXPECT_NE(ReadWholeFile(file_), "{}");
}

TEST_F(SettingsFile, AFolderThatCannotBeMadeSavesNothingAndSaysNothing) {
  // A regular file stands where the folder should be, so creating the folder fails even for root,
  // whom permissions would not stop.
  WriteFile(folder_ / "plain-file", "x");
  TSettings settings((folder_ / "plain-file" / "Zelvar.json").string(), settings_, language_);
  EXPECT_NO_THROW(settings.Save());
  EXPECT_TRUE(ui_.errors.empty());
  EXPECT_TRUE(settings.Current().has_value());
}

// Damaged copies of a real file: whatever the damage, Load neither throws nor leaves a
// value that the rest of the program cannot take.
TEST_F(SettingsFile, DamagedFilesNeverBreakTheLoad) {
  const std::string original =
      ReadWholeFile(fs::path(ZELVAR_SOURCE_DIR) / "tests/settings/fixtures/Zelvar-windows.json");
  // The fixed seed gives the same damage in every run, so the round number printed on a failure is
  // enough to reproduce it.
  std::mt19937 random(20261222);
  for (int round = 0; round < 300; ++round) {
    std::string damaged = original;
    const int edits = 1 + static_cast<int>(random() % 8);
    // The check for an empty string protects the remainder below, as earlier erasures may have
    // removed everything.
    for (int e = 0; e < edits && !damaged.empty(); ++e) {
      const std::size_t at = random() % damaged.size();
      // One edit overwrites a byte with a random one, erases up to 16 bytes, or inserts a
      // character that has a meaning in JSON, which shifts the structure without making the text
      // plain noise.
      switch (random() % 3) {
        case 0: damaged[at] = static_cast<char>(random()); break;
        case 1: damaged.erase(at, 1 + random() % 16); break;
        default: damaged.insert(at, 1, "{}[],:\"0-e\\"[random() % 10]); break;
      }
    }
    settings_ = StartUpGlobals();
    language_ = 1;
    ASSERT_NO_THROW(LoadText(damaged)) << round;
    // These are the highest values the rest of the program accepts: compression 7 and language 1.
    EXPECT_LE(settings_.BackupCompressRatio, 7);
    EXPECT_LE(language_, 1);
  }
}

}  // namespace
}  // namespace zelvar
