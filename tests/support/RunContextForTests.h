// The run context a console run in a test starts from, as start-up makes it: the built-in
// settings with a backup name of the test's, no client, no server answer, and the 7-Zip
// library the program would take.
#pragma once

#include <string>

#include "context/RunContext.h"
#include "tests/support/SevenZipForTests.h"

namespace zelvar::test {

inline RRunContext RunContextForTests(const std::string& backupFile = {}) {
  RRunContext context;
  context.Settings.BackupFileName = backupFile;
  context.SevenZipLibrary = SevenZipForTests();
  return context;
}

}  // namespace zelvar::test
