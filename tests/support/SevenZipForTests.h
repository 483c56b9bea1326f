// 7-Zip's library for the tests, found as the program finds its own: beside the test
// program (the Windows build puts 7z.dll there), else the system's.
#pragma once

#include <string>

#include "client/PathText.h"
#include "platform/DynamicLibrary.h"
#include "platform/Paths.h"

namespace zelvar::test {

inline std::string SevenZipForTests() {
  const std::string beside = ExecutableDir() + SevenZipLibraryName();
  return FileExists(beside) ? beside : SystemSevenZipLibrary();
}

}  // namespace zelvar::test
