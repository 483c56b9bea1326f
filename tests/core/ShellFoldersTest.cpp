/*
 * Checks how the documents and application data folders are found from HOME, XDG_CONFIG_HOME and
 * the user-dirs.dirs file. The fixture points both variables into a temporary tree, so the real
 * user's folders play no part. The file is rewritten between calls, so an answer remembered from
 * an earlier call would fail.
 */
#include "platform/ShellFolders.h"

#include "TestEnvironment.h"
#include "core/FolderPath.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace zelvar {
namespace {

class ShellFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    // Expected paths are made by appending "/..." to home_, so it must not end with a separator.
    home_ = WithoutTrailingSeparators(temp_.Path());
    env_.Set("HOME", home_);
    env_.Set("XDG_CONFIG_HOME", home_ + "/cfg");
    std::filesystem::create_directories(home_ + "/cfg");
  }
  // Opening the file truncates it, so each text replaces the last. The temporary stream closes at
  // the end of the statement, before the folder is asked for.
  void WriteUserDirs(const std::string& text) { std::ofstream(home_ + "/cfg/user-dirs.dirs") << text; }

  test::TempTree temp_;
  test::ScopedEnvironment env_;
  std::string home_;
};

TEST_F(ShellFolders, DocumentsAsUserDirsNameThem) {
  struct Case {
    const char* file;
    std::string documents;  // after the home folder, or absolute when it begins with "/"
  };
  // The last assignment wins, escaped quotes are unescaped and a trailing separator is dropped. A
  // relative or unclosed value, or "$HOMEWORK" in place of "$HOME", gives the default /Documents.
  const Case cases[] = {
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "/Dokumente"},
      {"# comment\n  XDG_DOCUMENTS_DIR=\"$HOME/Мои документы/\"\n", "/Мои документы"},
      {"XDG_DOCUMENTS_DIR=\"/srv/docs\"\n", "=/srv/docs"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/a \\\"b\\\"\"\n", "/a \"b\""},
      {"XDG_DOCUMENTS_DIR=\"$HOME/one\"\nXDG_DOCUMENTS_DIR=\"$HOME/two\"\n", "/two"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", ""},  // documents switched off: the home folder
      {"# XDG_DOCUMENTS_DIR=\"$HOME/commented\"\n", "/Documents"},
      {"XDG_DOCUMENTS_DIR=\"relative/path\"\n", "/Documents"},
      {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n", "/Documents"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/unclosed\n", "/Documents"},
      {"", "/Documents"},
  };
  for (const Case& c : cases) {
    WriteUserDirs(c.file);
    // A leading "=" marks a path to be taken as it is: "=/srv/docs" expects /srv/docs, while
    // "/Dokumente" goes after the home folder.
    const std::string expected = c.documents.starts_with("=") ? c.documents.substr(1) : home_ + c.documents;
    EXPECT_EQ(GetSpecialFolder(CSIDL_PERSONAL), expected) << c.file;
  }
}

TEST_F(ShellFolders, WithoutUserDirsFileDocumentsIsInTheHome) {
  EXPECT_EQ(GetSpecialFolder(CSIDL_PERSONAL), home_ + "/Documents");
  // Without XDG_CONFIG_HOME the file is looked for in .config under the home folder.
  env_.Set("XDG_CONFIG_HOME", std::nullopt);
  std::filesystem::create_directories(home_ + "/.config");
  std::ofstream(home_ + "/.config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n";
  EXPECT_EQ(GetSpecialFolder(CSIDL_PERSONAL), home_ + "/Docs");
}

TEST_F(ShellFolders, ApplicationDataAndUnknownIdentifiers) {
  EXPECT_EQ(GetSpecialFolder(CSIDL_APPDATA), home_ + "/cfg");
  for (int unknown : {-1, 0, 0x0028, 0x7FFF}) EXPECT_EQ(GetSpecialFolder(unknown), "") << unknown;
}

}  // namespace
}  // namespace zelvar
