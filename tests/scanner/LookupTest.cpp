// The lookups of the walkers: official files, name patterns, extensions, the path list.
#include "scanner/FileNames.h"
#include "scanner/NamePattern.h"
#include "scanner/OfficialFiles.h"
#include "scanner/ScanResult.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zelvar {
namespace {

// The rule the multiset must reproduce: compare with each entry in order, ignoring case;
// blank the first equal entry.
bool SamePath(std::string a, std::string b) {
  // Both strings are taken by value, so they can be changed here without touching the caller's.
  // "RES\A.PKG" and "res/a.pkg" compare equal.
  for (std::string* s : {&a, &b})
    for (char& c : *s)
      if (c == '\\') c = '/';
  return SameTextAscii(a, b);
}

// Serves as the slow but obvious reference for TOfficialFiles::Take. A used entry is blanked and
// blank entries are skipped, so two equal entries give true twice and then false, and an empty
// path is never found.
bool LinearTake(const std::string& path, std::vector<std::string>& entries) {
  for (std::string& entry : entries)
    if (!entry.empty() && SamePath(entry, path)) {
      entry.clear();
      return true;
    }
  return false;
}

TEST(OfficialFiles, GivesExactlyTheResultsOfTheLinearSearchWithBlanking) {
  // A fixed seed makes each run draw the same sequence, so a failing round can be repeated.
  std::mt19937 random(20261222);
  // The list starts with an empty entry and three spellings of one path, so duplicates that differ
  // only in case or separator come up often.
  std::vector<std::string> names = {"", "res/a.pkg", "RES/A.PKG", "res\\a.pkg", "res/B.pkg", "win64/x.dll"};
  for (int i = 0; i < 60; ++i) names.push_back("res/packages/" + std::to_string(i) + (i % 2 ? ".PKG" : ".pkg"));
  for (int round = 0; round < 60; ++round) {
    std::vector<std::string> entries;
    TOfficialFiles official;
    // The reserved number is drawn separately from the number of entries and may be too small or
    // too large; neither may change a result.
    if (round % 2) official.Reserve(random() % 50);
    for (int i = 0, n = static_cast<int>(random() % 120); i < n; ++i) {
      entries.push_back(names[random() % names.size()]);
      official.Add(entries.back());
    }
    for (int i = 0; i < 150; ++i) {
      // Starting at index 1 keeps the empty string out of the paths looked up, while it can still
      // occur among the entries.
      const std::string& path = names[1 + random() % (names.size() - 1)];
      // Both sides change with each call, so after a first difference the later results would mean
      // little; ASSERT stops there.
      ASSERT_EQ(official.Take(path), LinearTake(path, entries)) << "round " << round << " take " << path;
    }
  }
}

TEST(OfficialFiles, TreatsBothSeparatorsAlikeAndCountsEntriesAdded) {
  TOfficialFiles official;
  EXPECT_TRUE(official.Empty());
  official.Add("res\\packages\\gui.pkg");
  official.Add("res\\packages\\gui.pkg");
  EXPECT_EQ(official.Count(), 2u);
  EXPECT_TRUE(official.Take("res/packages/GUI.pkg"));
  EXPECT_TRUE(official.Take("Res\\Packages\\gui.pkg"));
  EXPECT_FALSE(official.Take("res/packages/gui.pkg")) << "each entry excuses one file";
  EXPECT_EQ(official.Count(), 2u) << "used entries still count as entries of the list";
}

TEST(NamePattern, MatchesTheWayTheWindowsEnumerationDoes) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // The pattern must cover the whole name, so "*.log" rejects "xvm.log.1". A final ".*" also
  // accepts names without a dot, as "noext" and "abc" show. "?" stands for one character and not
  // one byte: "ж" takes two bytes in UTF-8. "aaab" against "*a*b" needs the stars to stretch over
  // the repeated letters.
  const Case cases[] = {
      {"xvm.log", "*.log", true},
      {"XVM.LOG", "*.log", true},
      {"xvm.log.1", "*.log", false},
      {"a.log", "?.log", true},
      {"ab.log", "?.log", false},
      {"ж.log", "?.log", true},
      {"noext", "*.*", true},
      {"a.b.c", "*.*", true},
      {"abc", "a*.*", true},
      {"xvm-stat.log", "xvm*.log", true},
      {"log", "*.log", false},
      {"anything", "*", true},
      {"aaab", "*a*b", true},
      {"aaac", "*a*b", false},
      {"", "*", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesNamePattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST(FileNames, ExtensionComesFromTheNamesLastDot) {
  // The dot in "b.c" belongs to a folder and does not count. In ".log" the leading dot does, so
  // the whole name is the extension.
  EXPECT_EQ(ExtensionOf("a/b.c/name"), "");
  EXPECT_EQ(ExtensionOf("a/name.tar.gz"), ".gz");
  EXPECT_EQ(ExtensionOf(".log"), ".log");
  EXPECT_TRUE(IsExcludedExt(".$??", kLogExtensions));
  EXPECT_FALSE(IsExcludedExt(".$ab", kLogExtensions)) << "plain text, not a wildcard";
}

// Paths come back byte for byte and in order, however they share their folders: the
// deletion and the backup take them as they come.
TEST(FilesList, GivesEveryPathBackAsAddedWhateverItsShape) {
  const std::string longName(5000, 'n');  // longer than the first chunk of names
  const std::vector<std::string> paths = {"/c/mods/a.wotmod",
                                          "/c/mods/b.wotmod",
                                          "/c/mods/1.0/deep/c.txt",
                                          "/c/mods/1.0/",
                                          "/c/mods/d.wotmod",  // back in a folder seen before
                                          "/c/mods/",
                                          "/",
                                          "relative.log",
                                          "",
                                          "C:\\Games\\WoT\\back\\slash.wotmod",
                                          "/c/back\\slash/in a name.txt",
                                          "/c//double//sep",
                                          "/c/mods/a.wotmod",  // repeats stay repeats
                                          "/c/\xff\xfe not utf-8/\xc3",
                                          "/c/long/" + longName,
                                          "/c/mods/1.0/deep/"};
  TFilesList list;
  for (const std::string& path : paths) list.Add(path);
  EXPECT_EQ(list.Paths(), paths);
  EXPECT_EQ(list.Count(), static_cast<std::int32_t>(paths.size()));
  EXPECT_FALSE(list.Capped());
  const TFilesList copy = list;
  EXPECT_EQ(copy.Paths(), paths);

  TFilesList appended;
  appended.Add("/first");
  // Append takes the other list's paths and leaves it empty, which is why list can still be read
  // below after std::move.
  appended.Append(std::move(list));
  std::vector<std::string> expected = {"/first"};
  expected.insert(expected.end(), paths.begin(), paths.end());
  EXPECT_EQ(appended.Paths(), expected);
  EXPECT_EQ(list.Count(), 0) << "appending empties the other list";
  // Adding has to keep working after an append, when the last folder seen came from the other
  // list.
  appended.Add("/c/mods/after.wotmod");
  EXPECT_EQ(appended.Paths().back(), "/c/mods/after.wotmod");

  // Eight of the original paths start with "/c/mods/", the repeated a.wotmod counted twice, and
  // after.wotmod makes nine. Removed paths leave the total too, so it equals the count again.
  EXPECT_EQ(appended.RemoveIf([](const std::string& p) { return p.starts_with("/c/mods/"); }), 9u);
  EXPECT_EQ(appended.Paths().front(), "/first");
  EXPECT_EQ(appended.Total(), appended.Count());
  appended.Clear();
  EXPECT_TRUE(appended.Paths().empty());
  EXPECT_EQ(appended.Total(), 0);
}

// Beyond the cap a path is counted and dropped, also when it comes from another list.
TEST(FilesList, CountsWhatTheCapDrops) {
  struct Case {
    const char* what;
    int before, cap, otherCap, other;
    std::vector<std::string> held;
    std::int64_t total;
  };
  // In the second row the list holds 2 of 3, so one of the other's three paths fits and the total
  // is 2 + 3 = 5. In the third, the other list kept 2 of 4, and the two it dropped must still
  // arrive in the total.
  const Case cases[] = {
      {"room for all", 1, 10, 10, 3, {"/a/0", "/b/0", "/b/1", "/b/2"}, 4},
      {"the list cuts the other", 2, 3, 10, 3, {"/a/0", "/a/1", "/b/0"}, 5},
      {"the other was cut itself", 0, 10, 2, 4, {"/b/0", "/b/1"}, 4},
      {"already full", 3, 3, 10, 2, {"/a/0", "/a/1", "/a/2"}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TFilesList list, other;
    list.MaxCount = c.cap;
    other.MaxCount = c.otherCap;
    // Sizes are i for "/a/" and 100 + i for "/b/", so a size tells which path it belongs to.
    for (int i = 0; i < c.before; ++i) list.Add("/a/" + std::to_string(i), i);
    for (int i = 0; i < c.other; ++i) other.Add("/b/" + std::to_string(i), 100 + i);
    list.Append(std::move(other));
    EXPECT_EQ(list.Paths(), c.held);
    // Each size stays with its path, whichever way the paths came over.
    std::vector<std::int64_t> sizes;
    for (const std::string& path : c.held) sizes.push_back((path[1] == 'b' ? 100 : 0) + std::stoll(path.substr(3)));
    EXPECT_EQ(list.Sizes(), sizes);
    EXPECT_EQ(list.Total(), c.total);
    EXPECT_EQ(list.Capped(), c.total > static_cast<std::int64_t>(c.held.size()));
    list.RemoveIf([](const std::string& path) { return path.ends_with("/0"); });
    // The paths ending in "/0" have sizes 0 and 100, the ones divisible by 100, so this removes
    // the matching entries from the expected sizes.
    std::erase_if(sizes, [](std::int64_t size) { return size % 100 == 0; });
    EXPECT_EQ(list.Sizes(), sizes);
  }
  TFilesList full;
  EXPECT_EQ(full.MaxCount, TFilesList::kCapacity);
  SetFileListCap(2);
  TFilesList lowered;
  // The cap is put back before the check, so lists made later get the usual one whatever the
  // result.
  SetFileListCap(kFileListCap);
  EXPECT_EQ(lowered.MaxCount, 2) << "a new list takes the cap of its moment";
}

// Clear drops what a scan found (flags, files, sizes, records) and keeps what the next scan needs
// to know where to look. The Name values are not set in this test, so they come from RMods itself.
TEST(ScanResult, ClearKeepsLabelsFoldersAndFileName) {
  RMods mods;
  mods.ModsFolder.Found = true;
  mods.ModsFolder.Folder = "/c/mods/";
  mods.ModsFolder.Files.Add("/c/mods/a");
  mods.ModsFolder.Size = 5;
  mods.ModifiedPathsXML.FileName = "/c/paths.xml";
  mods.ModifiedPathsXML.Records.push_back({});
  mods.ModifiedPathsXML.Found = true;
  mods.Clear();
  EXPECT_FALSE(mods.ModsFolder.Found);
  EXPECT_EQ(mods.ModsFolder.Files.Count(), 0);
  EXPECT_EQ(mods.ModsFolder.Size, 0);
  EXPECT_EQ(mods.ModsFolder.Folder, "/c/mods/");
  EXPECT_EQ(mods.ModsFolder.Name, "\"mods\"-folder");
  EXPECT_EQ(mods.ReplayFiles.Name, "Wotreplay-files");
  EXPECT_FALSE(mods.ModifiedPathsXML.Found);
  EXPECT_TRUE(mods.ModifiedPathsXML.Records.empty());
  EXPECT_EQ(mods.ModifiedPathsXML.FileName, "/c/paths.xml");
  EXPECT_EQ(mods.ModifiedPathsXML.Name, "Modified \"paths.xml\"");
}

}  // namespace
}  // namespace zelvar
