// The archive's description of itself: what the restore reads back must be what was written.
#include "cleanup/BackupManifest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zelvar {
namespace {

using ::testing::HasSubstr;

// Sends manifests through BackupManifestText and ParseBackupManifest and compares what comes back
// with what was written. Hand-made JSON texts then show what the parser refuses: it returns an
// empty result and puts the reason in the caller's string. The last test takes the time format
// alone, in both directions. The tests share no state, so their order does not matter.
TEST(BackupManifest, ReadsBackWhatItWrotePathsOfAnyBytesIncluded) {
  RBackupManifest written;
  written.Client["ClientPath"] = "/games/World_of_Tanks/";
  written.CreatedNs = 1766629800123456789LL;
  written.Entries = {
      {"WorldOfTanks/mods/1.2.3/a.wotmod",
       "/games/World_of_Tanks/mods/1.2.3/a.wotmod",
       123,
       true,
       1766620000000000100LL,
       0100644,
       false,
       {}},
      // A code page 1251 name, which JSON cannot hold as it is.
      {"WorldOfTanks/res_mods/Мод.txt",
       "/games/World_of_Tanks/res_mods/\xCC\xEE\xE4.txt",
       0,
       true,
       -1000,
       0100444,
       false,
       {}},
      {"WorldOfTanks/mods/link", "/games/World_of_Tanks/mods/link", 6, false, 0, 0120777, true, "../\xFF"},
  };
  const std::string text = BackupManifestText(written);
  EXPECT_THAT(text, HasSubstr("\"Created\": \"2025-12-25T02:30:00.123456789Z\""));
  // The name's three bytes 0xCC 0xEE 0xE4 are not valid UTF-8, so each becomes U+FFFD here. This
  // text alone could not restore the name; the comparison of entries below holds just because the
  // exact bytes come back too.
  EXPECT_THAT(text, HasSubstr("\"Path\": \"/games/World_of_Tanks/res_mods/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.txt\""));
  std::string error;
  const auto read = ParseBackupManifest(text, error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->Version, 1);
  EXPECT_EQ(read->Client, written.Client);
  EXPECT_EQ(read->CreatedNs, written.CreatedNs);
  EXPECT_EQ(read->Entries, written.Entries);
  // A backup without moves says nothing of them: older readers see what they always saw.
  EXPECT_THAT(text, ::testing::Not(HasSubstr("Moves")));
  EXPECT_TRUE(read->Moves.empty());
  EXPECT_TRUE(read->MadeFolders.empty());
}

TEST(BackupManifest, AModsActionsMovesAndMadeFoldersReadBack) {
  RBackupManifest written;
  // Zero is a real moment, the start of 1970, and must not be taken for a missing time.
  written.CreatedNs = 0;
  written.Moves = {{"/wot/mods/1.26/a.wotmod", "/wot/mods/1.26/a.wotmod.disabled"},
                   {"/wot/res_mods/1.26/\xCC.txt", "/wot/zelvar-safe-mode/res_mods/1.26/\xCC.txt"}};
  written.MadeFolders = {"/wot/zelvar-safe-mode/", "/wot/zelvar-safe-mode/res_mods/"};
  std::string error;
  const auto read = ParseBackupManifest(BackupManifestText(written), error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->Moves, written.Moves);
  EXPECT_EQ(read->MadeFolders, written.MadeFolders);
  // Version, Created and Entries are in order in these texts, so the refusal must come from the
  // optional part, such as a move that has From but no To.
  for (const char* broken : {R"({"Version":1,"Created":"2025-12-25T02:30:00Z","Entries":[],"Moves":{}})",
                             R"({"Version":1,"Created":"2025-12-25T02:30:00Z","Entries":[],"Moves":[{"From":"/a"}]})",
                             R"({"Version":1,"Created":"2025-12-25T02:30:00Z","Entries":[],"MadeFolders":["/a"]})"})
    EXPECT_FALSE(ParseBackupManifest(broken, error)) << broken;
}

TEST(BackupManifest, OtherTextIsRefusedWithItsReason) {
  // "[1]" is valid JSON but not an object, and gets the same reason as text that is no JSON.
  const struct {
    const char* Text;
    const char* Reason;
  } cases[] = {
      {"not json", "not JSON"},
      {"[1]", "not JSON"},
      {R"({"Version":2,"Created":"2025-12-25T02:30:00Z","Entries":[]})", "version"},
      {R"({"Version":1,"Entries":[]})", "time"},
      {R"({"Version":1,"Created":"25.12.2025","Entries":[]})", "time"},
      {R"({"Version":1,"Created":"2025-12-25T02:30:00Z"})", "entries"},
      {R"({"Version":1,"Created":"2025-12-25T02:30:00Z","Entries":[{"Entry":"a","Size":1,"Mode":1}]})", "path"},
      {R"({"Version":1,"Created":"2025-12-25T02:30:00Z","Entries":[{"Entry":"a","Path":"/a","Size":-1,"Mode":1}]})",
       "size"},
      {R"({"Version":1,"Created":"2025-12-25T02:30:00Z","Entries":[{"Entry":"a","Path":"/a","Size":1,"Mode":1,"MTime":5}]})",
       "time"},
      {R"({"Version":1,"Created":"2025-12-25T02:30:00Z","Entries":[{"Entry":"a","PathBase64":"*","Size":1,"Mode":1}]})",
       "path"},
  };
  for (const auto& c : cases) {
    // A fresh string for each case, so a reason left by the case before cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(ParseBackupManifest(c.Text, error)) << c.Text;
    EXPECT_THAT(error, HasSubstr(c.Reason)) << c.Text;
  }
}

TEST(BackupManifest, TimesAreUtcWithNanoseconds) {
  EXPECT_EQ(UtcTimeText(0), "1970-01-01T00:00:00.000000000Z");
  // One nanosecond before 1970 needs rounding down: second -1 with fraction 999999999. Division
  // that truncates toward zero would give second 0 and a negative fraction.
  EXPECT_EQ(UtcTimeText(-1), "1969-12-31T23:59:59.999999999Z");
  EXPECT_EQ(ParseUtcTimeText("2024-02-29T12:34:56Z"), 1709210096LL * 1000000000LL);
  // Fraction digits count from the left: ".5" is 500000000 ns, not 5.
  EXPECT_EQ(ParseUtcTimeText("2024-02-29T12:34:56.5Z"), 1709210096LL * 1000000000LL + 500000000LL);
  // In order: a leap day in a common year, a space for the T, hour 24, a dot without digits, ten
  // fraction digits, no Z.
  for (const char* bad : {"2023-02-29T00:00:00Z", "2024-01-01 00:00:00Z", "2024-01-01T24:00:00Z",
                          "2024-01-01T00:00:00.Z", "2024-01-01T00:00:00.1234567890Z", "2024-01-01T00:00:00"})
    EXPECT_FALSE(ParseUtcTimeText(bad)) << bad;
}

}  // namespace
}  // namespace zelvar
