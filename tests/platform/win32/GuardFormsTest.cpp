/*
 * Checks that a guard told to keep one client folder protects it and the folders above it however
 * the path is spelled, while what lies inside stays free. It only asks about paths; nothing is
 * removed.
 */
#include "cleanup/RemovalGuard.h"

#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

namespace zelvar {
namespace {

// Windows names one folder in many ways; the guard must hold for every one of them.
TEST(WindowsRemovalGuard, HoldsForEveryFormOfTheClientAndItsParents) {
  test::TempTree tree;
  const std::string client = tree.Folder("Games/World_of_Tanks");  // C:/users/.../Games/World_of_Tanks/
  RRemovalBounds bounds;
  bounds.KeepFolders = {client};
  const TRemovalGuard guard(bounds);

  std::string backslashed = client;
  for (char& c : backslashed)
    if (c == '/') c = '\\';
  std::string upper = client;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const std::string drive = client.substr(0, 2);  // "C:"
  // The first five forms spell the client itself; the other seven are its parents, up to the
  // drive's root.
  for (const std::string& form :
       {client, backslashed, upper, "\\\\?\\" + backslashed, client + "mods/..", tree.Path("Games"),
        tree.Path("games\\"), tree.Path(), drive, drive + "/", drive + "\\", "\\\\?\\" + drive + "\\"})
    EXPECT_TRUE(guard.IsProtected(form)) << form;
  for (const std::string& free : {client + "mods", client + "res_mods/1.0", tree.Path("Games2")})
    EXPECT_FALSE(guard.IsProtected(free)) << free;
}

}  // namespace
}  // namespace zelvar
