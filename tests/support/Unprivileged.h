// Checks that need an ordinary user: root reads and writes every folder whatever its
// mode, and CI runs as root. There the check runs in a child that gives root up first.
#pragma once

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace zelvar::test {

// Runs check in a child process as an ordinary user and expects it to return true; as
// root, tree is handed to "nobody" first so that the child may work in it. Anything the
// check writes to standard error shows when it fails.
inline void ExpectAsOrdinaryUser(const std::string& tree, const std::function<bool()>& check) {
  const passwd* nobody = getpwnam("nobody");
  if (geteuid() == 0 && nobody == nullptr) GTEST_SKIP() << "no unprivileged user";
  if (geteuid() == 0) {
    ASSERT_EQ(lchown(tree.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree))
      ASSERT_EQ(lchown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  }
  const auto run = [&] {
    if (geteuid() == 0 && (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)) _exit(2);
    _exit(check() ? 0 : 1);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

}  // namespace zelvar::test
