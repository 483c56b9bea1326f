// The process list names this very test program among the running ones, on every system.
#include "platform/RunningPrograms.h"

#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Process.h"

namespace zelvar {
namespace {

TEST(RunningPrograms, ThisProgramIsAmongThem) {
  const std::int64_t self = CurrentProcessId();
  bool found = false;
  for (const RRunningProgram& program : RunningPrograms())
    if (program.Pid == self)
      for (const std::string& path : program.Paths) found = found || IsSameEntry(path, ExecutablePath());
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace zelvar
