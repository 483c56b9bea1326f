// The 7-Zip library beside a portable copy unpacked into a folder with a Russian name
// ("Рабочий стол/Зелвар"): found there, and left there at the end.
#include "app/Startup.h"
#include "core/Language.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileSystem.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

namespace zelvar {
namespace {

TEST(SevenZipBeside, ALibraryBesideTheProgramInACyrillicFolderIsFound) {
  test::TempTree tree;
  const std::string folder = tree.Path(
      "\xD0\xA0\xD0\xB0\xD0\xB1\xD0\xBE\xD1\x87\xD0\xB8\xD0\xB9 \xD1\x81\xD1\x82\xD0\xBE\xD0\xBB/"
      "\xD0\x97\xD0\xB5\xD0\xBB\xD0\xB2\xD0\xB0\xD1\x80/");
  std::error_code error;
  ASSERT_TRUE(CreateFolders(folder, error)) << error.message();
  const std::string library = folder + SevenZipLibraryName();
  ASSERT_TRUE(TFile::Open(library, TFile::Access::WriteNew, error).IsOpen()) << error.message();

  const RSevenZipChoice chosen = PrepareSevenZipDll(folder, "C:/system/7z.dll", kEnglish);
  EXPECT_EQ(chosen.Path, library);
  EXPECT_FALSE(chosen.Extracted);
  Shutdown(chosen);
  EXPECT_TRUE(FileExists(library));

  EXPECT_TRUE(RemovePath(library, error));
  EXPECT_TRUE(RemovePath(folder, error));
  EXPECT_TRUE(RemovePath(
      tree.Path("\xD0\xA0\xD0\xB0\xD0\xB1\xD0\xBE\xD1\x87\xD0\xB8\xD0\xB9 \xD1\x81\xD1\x82\xD0\xBE\xD0\xBB"), error));
}

}  // namespace
}  // namespace zelvar
