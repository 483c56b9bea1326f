/*
 * Checks a command line parser that writes straight into variables bound to it. A test declares
 * words, options and counts in chained calls, hands the arguments to Read and compares the text it
 * returns, which is empty on success. The variables hold their defaults before the read, so a test
 * can tell what an argument changed from what was left alone. Whether help was asked and the exit
 * code are read from the parser afterwards.
 */
#include "tools/support/ToolOptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zelvar::tools {
namespace {

// The options of the scan benchmark, the largest of the command lines.
struct RBenchLine {
  // Options holds on to the variables bound in the constructor and fills them later in Read, so
  // build a line in place and do not copy it.
  std::string Mode, Dir;
  std::int64_t Files = -1;
  int Runs = 5;
  bool Keep = false;
  TToolOptions Options{"zelvar-bench-scan", "usage: zelvar-bench-scan speed|deep [--dir D] [--files N]\n"};

  RBenchLine() {
    // The 1 after Runs is its lowest accepted value. Files has no such argument and starts at 0,
    // so its default of -1 cannot be typed and still tells that --files was not given.
    Options.Word("mode", Mode, true, {"speed", "deep"})
        .Text("--dir", Dir)
        .Count("--files", Files)
        .Count("--runs", Runs, 1)
        .Flag("--keep", Keep);
  }
  std::string Read(const std::vector<std::string>& args) { return Options.Read(args); }
};

TEST(ToolOptions, TakesOptionsInAnyOrderAndLeavesTheOthersAtTheirDefaults) {
  RBenchLine line;
  EXPECT_EQ(line.Read({"--files", "300", "deep", "--keep", "--dir", "/tmp/a b"}), "");
  EXPECT_EQ(line.Mode, "deep");
  EXPECT_EQ(line.Files, 300);
  EXPECT_EQ(line.Dir, "/tmp/a b");
  EXPECT_TRUE(line.Keep);
  EXPECT_EQ(line.Runs, 5);
  EXPECT_FALSE(line.Options.HelpAsked());
  // The code is 2 even after a clean read, so it says nothing about success: look at the text from
  // Read first.
  EXPECT_EQ(line.Options.ExitCode(), 2);
}

TEST(ToolOptions, ALineThatDoesNotFitIsAnErrorThatNamesWhatIsWrong) {
  // 4294967297 is 2^32 + 1, which cut to 32 bits would be 1, an accepted count, so the range must
  // be tested before narrowing to the int behind --runs. An empty argument counts as a value given
  // and fails as a number.
  const struct {
    std::vector<std::string> Args;
    std::string Error;
  } cases[] = {
      {{"speed", "--files", "abc"}, "--files needs a whole number of at least 0, not \"abc\""},
      {{"speed", "--files", "12x"}, "--files needs a whole number of at least 0, not \"12x\""},
      {{"speed", "--files", ""}, "--files needs a whole number of at least 0, not \"\""},
      {{"speed", "--files", "-3"}, "--files needs a whole number of at least 0, not \"-3\""},
      {{"speed", "--runs", "0"}, "--runs needs a whole number of at least 1, not \"0\""},
      {{"speed", "--runs", "4294967297"}, "--runs needs a whole number of at least 1, not \"4294967297\""},
      {{"speed", "--files"}, "--files needs a value"},
      {{"speed", "--dir"}, "--dir needs a value"},
      {{"speed", "--keep", "--keep"}, "--keep is given twice"},
      {{"speed", "--files", "1", "--files", "2"}, "--files is given twice"},
      {{"speed", "--fast"}, "unknown option \"--fast\""},
      {{"slow"}, "unknown mode \"slow\""},
      {{"speed", "deep"}, "unexpected argument \"deep\""},
      {{"--keep"}, "mode is missing"},
      {{}, "mode is missing"},
  };
  for (const auto& c : cases) {
    // A fresh line for each case, so that no value or option seen in one read reaches the next.
    RBenchLine line;
    std::string joined;
    for (const std::string& arg : c.Args) joined += " " + arg;
    EXPECT_EQ(line.Read(c.Args), c.Error) << joined;
  }
}

TEST(ToolOptions, HelpIsNoErrorAndEndsTheProgramWithSuccess) {
  RBenchLine line;
  // What follows --help is not judged, or --bogus would be reported as an unknown option.
  EXPECT_EQ(line.Read({"--files", "7", "--help", "--bogus"}), "");
  EXPECT_TRUE(line.Options.HelpAsked());
  EXPECT_EQ(line.Options.ExitCode(), 0);
}

// The benchmarks that take their counts in their places: each checked as an option's.
TEST(ToolOptions, CountsInTheirPlacesAreCheckedAndMayBeLeftOut) {
  // The counts are checked after failed reads too, because values are stored as they are met:
  // "300", "0" leaves files at 300 and runs at its default of 3.
  const struct {
    std::vector<std::string> Args;
    std::string Error;
    std::int64_t Files;
    int Runs;
  } cases[] = {
      {{"/tmp/w"}, "", 200, 3},
      {{"/tmp/w", "300", "1"}, "", 300, 1},
      {{"/tmp/w", "many"}, "files needs a whole number of at least 0, not \"many\"", 200, 3},
      {{"/tmp/w", "300", "0"}, "runs needs a whole number of at least 1, not \"0\"", 300, 3},
      {{"/tmp/w", "300", "1", "more"}, "unexpected argument \"more\"", 300, 1},
  };
  for (const auto& c : cases) {
    std::string work;
    std::int64_t files = 200;
    int runs = 3;
    TToolOptions options("bench", "usage\n");
    options.Word("work folder", work, false).CountWord("files", files).CountWord("runs", runs, 1);
    EXPECT_EQ(options.Read(c.Args), c.Error) << c.Args.size();
    EXPECT_EQ(files, c.Files);
    EXPECT_EQ(runs, c.Runs);
  }
}

TEST(ToolOptions, AnOptionalWordMayBeLeftOutAndADashAloneIsAWord) {
  std::string out, second;
  TToolOptions options("tool", "usage\n");
  options.Word("output folder", out, true).Word("second", second, false);
  EXPECT_EQ(options.Read({"-"}), "");
  EXPECT_EQ(out, "-");
  EXPECT_EQ(second, "");
}

}  // namespace
}  // namespace zelvar::tools
