// Makes one file impossible to remove for the test's lifetime: its folder read-only for an
// ordinary user, the immutable attribute for root (who ignores permissions); on Windows a
// handle held open that shares no deletion, as an indexer or an antivirus holds one.
#pragma once

#ifdef _WIN32
#include <windows.h>

#include "core/Utf8.h"
#else
#include <unistd.h>

#include "tests/support/ShellCommand.h"
#endif

#include <filesystem>
#include <string>

namespace zelvar::test {

#ifdef _WIN32

class TUndeletable {
 public:
  explicit TUndeletable(const std::string& file) {
    const std::u16string units = Utf8ToUtf16(file);
    handle_ = CreateFileW(std::wstring(units.begin(), units.end()).c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  ~TUndeletable() {
    if (Ok()) CloseHandle(handle_);
  }
  TUndeletable(const TUndeletable&) = delete;
  TUndeletable& operator=(const TUndeletable&) = delete;

  bool Ok() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

#else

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

#endif

}  // namespace zelvar::test
