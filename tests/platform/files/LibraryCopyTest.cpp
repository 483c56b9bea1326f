// The copy of a library the program carries: written into a braced-GUID folder of its own,
// proved by its SHA-256 before it is handed out, pinned while held (Windows), and gone
// with its folder at the end; a copy that does not match is removed at once.
#include "platform/LibraryCopy.h"

#include "core/Language.h"
#include "core/Sha256.h"
#include "platform/FileSystem.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace zelvar {
namespace {

std::string Library() {
  std::string bytes(300000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
  return bytes;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string ReadAll(const std::string& path) {
  std::error_code error;
  TFile file = TFile::Open(path, TFile::Access::Read, error);
  std::string bytes;
  char buffer[65536];
  while (file.IsOpen()) {
    const auto got = file.Read(buffer, sizeof buffer, error);
    if (!got || *got == 0) break;
    bytes.append(buffer, *got);
  }
  return bytes;
}

std::size_t EntriesIn(const std::string& folder) {
  std::error_code error;
  return ListFolder(folder, error).size();
}

TEST(LibraryCopy, AMatchingCopyLivesInAFolderOfItsOwnUntilItIsRemoved) {
  test::TempTree tree;
  const std::string bytes = Library();
  // The pinned digest may come in either case.
  const RLibraryCopy copy =
      MakeLibraryCopy(bytes, "7z.dll", Upper(Sha256Hex(bytes.data(), bytes.size())), tree.Path(), kEnglish);
  ASSERT_TRUE(copy.Error.empty()) << copy.Error;
  EXPECT_TRUE(std::regex_match(
      copy.Folder, std::regex(std::regex_replace(tree.Path(), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                              R"(\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\}/)")))
      << copy.Folder;
  EXPECT_EQ(copy.Path, copy.Folder + "7z.dll");
  EXPECT_EQ(ReadAll(copy.Path), bytes);
#ifdef _WIN32
  // Pinned: nobody changes, renames or removes it while it is held.
  std::error_code error;
  EXPECT_FALSE(TFile::Open(copy.Path, TFile::Access::ReadWrite, error).IsOpen());
  EXPECT_FALSE(RemovePath(copy.Path, error));
  EXPECT_FALSE(RenamePath(copy.Path, copy.Folder + "other.dll", error));
#endif
  // One copy at a time: a second one would have no owner to remove it.
  EXPECT_FALSE(
      MakeLibraryCopy(bytes, "7z.dll", Sha256Hex(bytes.data(), bytes.size()), tree.Path(), kEnglish).Error.empty());

  RemoveLibraryCopy();
  EXPECT_EQ(FactsOfPath(copy.Folder).Kind, PathKind::Missing);
  EXPECT_EQ(EntriesIn(tree.Path()), 0U);
  RemoveLibraryCopy();  // nothing left to do, and no harm
}

TEST(LibraryCopy, ACopyThatDoesNotMatchIsRefusedAndLeavesNothing) {
  test::TempTree tree;
  std::string bytes = Library();
  const std::string pinned = Sha256Hex(bytes.data(), bytes.size());
  bytes[bytes.size() / 2] ^= 1;
  const RLibraryCopy copy = MakeLibraryCopy(bytes, "7z.dll", pinned, tree.Path(), kEnglish);
  EXPECT_TRUE(copy.Path.empty());
  EXPECT_NE(copy.Error.find("SHA-256"), std::string::npos) << copy.Error;
  EXPECT_NE(copy.Error.find(pinned), std::string::npos) << copy.Error;
  EXPECT_NE(copy.Error.find(Sha256Hex(bytes.data(), bytes.size())), std::string::npos) << copy.Error;
  EXPECT_EQ(EntriesIn(tree.Path()), 0U);
  // Refused, it holds nothing: the next run of the rules may place a good one.
  const std::string good = Library();
  const RLibraryCopy next = MakeLibraryCopy(good, "7z.dll", pinned, tree.Path(), kEnglish);
  EXPECT_TRUE(next.Error.empty()) << next.Error;
  RemoveLibraryCopy();
}

TEST(LibraryCopy, ATemporaryFolderThatCannotBeWrittenIsAnError) {
  test::TempTree tree;
  const std::string file = tree.File("not-a-folder");
  const std::string bytes = Library();
  const RLibraryCopy copy =
      MakeLibraryCopy(bytes, "7z.dll", Sha256Hex(bytes.data(), bytes.size()), file + "/", kEnglish);
  EXPECT_TRUE(copy.Path.empty());
  EXPECT_NE(copy.Error.find(file), std::string::npos) << copy.Error;
  EXPECT_EQ(EntriesIn(tree.Path()), 1U);
}

}  // namespace
}  // namespace zelvar
