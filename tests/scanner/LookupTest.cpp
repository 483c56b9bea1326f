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
  // The parameters are copies, so rewriting the slashes leaves the caller's strings and the stored
  // entries unchanged.
  for (std::string* s : {&a, &b})
    for (char& c : *s)
      if (c == '\\') c = '/';
  return SameTextAscii(a, b);
}

// An emptied entry marks one that is used up, so an entry added as "" counts as used from the
// start. Duplicates are taken one per call, first in the list first.
bool LinearTake(const std::string& path, std::vector<std::string>& entries) {
  for (std::string& entry : entries)
    if (!entry.empty() && SamePath(entry, path)) {
      entry.clear();
      return true;
    }
  return false;
}

TEST(OfficialFiles, GivesExactlyTheResultsOfTheLinearSearchWithBlanking) {
  // The fixed seed repeats the same sequence on each run, so a failing round can be reproduced.
  std::mt19937 random(20261222);
  // Three spellings of one path make duplicates that differ in case or slash. The empty name must
  // stay at index 0, because the choice of paths to take skips that index.
  std::vector<std::string> names = {"", "res/a.pkg", "RES/A.PKG", "res\\a.pkg", "res/B.pkg", "win64/x.dll"};
  for (int i = 0; i < 60; ++i) names.push_back("res/packages/" + std::to_string(i) + (i % 2 ? ".PKG" : ".pkg"));
  for (int round = 0; round < 60; ++round) {
    std::vector<std::string> entries;
    TOfficialFiles official;
    // Reserves up to 49 places for as many as 119 entries, so a reservation that is too small is
    // covered, as is none at all in even rounds.
    if (round % 2) official.Reserve(random() % 50);
    for (int i = 0, n = static_cast<int>(random() % 120); i < n; ++i) {
      entries.push_back(names[random() % names.size()]);
      official.Add(entries.back());
    }
    // 150 takes exceed the largest possible entry count of 119, so each round also asks for paths
    // that are used up or were never added.
    for (int i = 0; i < 150; ++i) {
      const std::string& path = names[1 + random() % (names.size() - 1)];
      // ASSERT ends the test at the first difference, since both sides change with each take and
      // later results would mean little.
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
  // "*.*" also accepts a name without a dot, as on Windows, while "*.log" does need the dot and
  // rejects "log". "?" stands for one character, not one byte: "ж" is two bytes in UTF-8. "*a*b"
  // on "aaab" needs the second star to stretch over further letters before "b" fits.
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
  // The dot belongs to a folder name, so the file has no extension.
  EXPECT_EQ(ExtensionOf("a/b.c/name"), "");
  EXPECT_EQ(ExtensionOf("a/name.tar.gz"), ".gz");
  EXPECT_EQ(ExtensionOf(".log"), ".log");
  // The question marks are compared as ordinary characters against the same text in the list.
  EXPECT_TRUE(IsExcludedExt(".$??", kLogExtensions));
  EXPECT_FALSE(IsExcludedExt(".$ab", kLogExtensions)) << "plain text, not a wildcard";
}

TEST(FilesList, DropsPathsBeyondTheCapAndIsFullAtMaxCount) {
  TFilesList list;
  EXPECT_FALSE(list.IsFull());
  for (int i = 0; i < TFilesList::kCapacity; ++i) list.Add("p");
  list.Add("one too many");
  EXPECT_EQ(list.Count(), TFilesList::kCapacity);
  // The last item is still "p", so the extra path was dropped and did not replace an earlier one.
  EXPECT_EQ(list.Items.back(), "p");
  EXPECT_TRUE(list.IsFull());
  list.Clear();
  EXPECT_FALSE(list.IsFull());
  EXPECT_EQ(list.Count(), 0);
}

TEST(ScanResult, ClearKeepsLabelsFoldersAndFileName) {
  RMods mods;
  mods.ModsFolder.Found = true;
  mods.ModsFolder.Folder = "/c/mods/";
  mods.ModsFolder.Files.Add("/c/mods/a");
  mods.ModsFolder.Size = 5;
  mods.ModifiedPathsXML.FileName = "/c/paths.xml";
  mods.ModifiedPathsXML.Records.push_back({});
  mods.ModifiedPathsXML.Found = true;
  // Clear has to reset what a scan found, down to the nested parts, while keeping what the next
  // scan needs: the folder, the file name and the labels set at construction.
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
