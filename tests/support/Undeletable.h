// Makes one file impossible to remove for the test's lifetime: its folder read-only for an
// ordinary user, the immutable attribute for root (who ignores permissions).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/ShellCommand.h"

namespace zelvar::test {

class TUndeletable {
 public:
  explicit TUndeletable(std::string file)
      : file_(std::move(file)), folder_(std::filesystem::path(file_).parent_path()) {
    if (geteuid() == 0) {
      immutable_ = true;
      ok_ = RunShellCommand("chattr +i " + ShellQuoted(file_) + " 2>/dev/null").ExitCode == 0;
    } else {
      std::error_code ec;
      std::filesystem::permissions(folder_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec,
                                   ec);
      ok_ = !ec;
    }
  }
  ~TUndeletable() {
    std::error_code ec;
    if (immutable_)
      RunShellCommand("chattr -i " + ShellQuoted(file_) + " 2>/dev/null");
    else
      std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ec);
  }
  TUndeletable(const TUndeletable&) = delete;
  TUndeletable& operator=(const TUndeletable&) = delete;

  // False where the machine allows neither (a file system without the attribute).
  bool Ok() const { return ok_; }

 private:
  std::string file_;
  std::filesystem::path folder_;
  bool immutable_ = false;
  bool ok_ = false;
};

}  // namespace zelvar::test
