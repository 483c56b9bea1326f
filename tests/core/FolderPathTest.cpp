/*
 * Pins down how folder and file paths are cut and joined, on fixed strings, so no folder has to be
 * made for it. The groups cover separators at the end, the last component, the containing folder
 * and the chain of folders up to the root. The root and the empty path recur as the edge cases.
 */
#include "core/FolderPath.h"

#include <gtest/gtest.h>

namespace zelvar {
namespace {

TEST(FolderPath, TrailingSeparatorsGoButTheRootStays) {
  EXPECT_EQ(WithoutTrailingSeparators("/games/wot//"), "/games/wot");
  EXPECT_EQ(WithoutTrailingSeparators("/games/wot"), "/games/wot");
  // One separator is left, because an empty result would no longer name the root.
  EXPECT_EQ(WithoutTrailingSeparators("///"), "/");
  EXPECT_EQ(WithoutTrailingSeparators(""), "");
}

TEST(FolderPath, AFolderPathEndsWithOneSeparator) {
  EXPECT_EQ(IncludeTrailingSeparator("/games/wot"), "/games/wot/");
  EXPECT_EQ(IncludeTrailingSeparator("/games/wot/"), "/games/wot/");
  EXPECT_EQ(IncludeTrailingSeparator("/"), "/");
  EXPECT_EQ(IncludeTrailingSeparator(""), "");
  // Both directions agree on the root.
  EXPECT_EQ(IncludeTrailingSeparator(WithoutTrailingSeparators("/")), "/");
}

TEST(FolderPath, FileNameIsTheLastComponent) {
  EXPECT_EQ(FileNameOf("/a/b/WoTLauncher.exe"), "WoTLauncher.exe");
  EXPECT_EQ(FileNameOf("WoTLauncher.exe"), "WoTLauncher.exe");
  EXPECT_EQ(FileNameOf("/a/b/"), "");
}

TEST(FolderPath, ContainingFolderAsSystemCallsTakeIt) {
  EXPECT_EQ(ContainingFolder("/games/wot/paths.xml"), "/games/wot");
  EXPECT_EQ(ContainingFolder("/paths.xml"), "/");
  EXPECT_EQ(ContainingFolder("paths.xml"), ".");
  // The separator at the end closes the folder's own name, so the answer is that folder and not
  // /games.
  EXPECT_EQ(ContainingFolder("/games/wot/"), "/games/wot");
}

TEST(FolderPath, AFolderWithEveryFolderAboveIt) {
  using Folders = std::vector<std::string>;
  EXPECT_EQ(FolderAndItsParents("/home/user/Games"), (Folders{"/home/user/Games", "/home/user", "/home", "/"}));
  EXPECT_EQ(FolderAndItsParents("/"), Folders{"/"});
  EXPECT_EQ(FolderAndItsParents("prefix"), (Folders{"prefix", "/"}));
}

}  // namespace
}  // namespace zelvar
