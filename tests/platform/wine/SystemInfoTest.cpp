/*
 * Checks the parsers of system files on fixed text, where the exact answer is known, then asks
 * about the machine running the tests, where mostly loose bounds can be asserted. The parsers take
 * the contents as a string, so their cases do not depend on the machine.
 */
#include "platform/SystemInfo.h"
#include "platform/SystemInfoText.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace zelvar {
namespace {

TEST(SystemInfoText, OsReleaseAndKeyboardFiles) {
  const std::string osRelease =
      "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n"
      "ID=debian\nHOME_URL='https://www.debian.org/'\nQUOTED=\"a \\\"b\\\" \\$c\"\n";
  EXPECT_EQ(ShellAssignment(osRelease, "PRETTY_NAME"), "Debian GNU/Linux 12 (bookworm)");
  // NAME is also the end of PRETTY_NAME, which stands first in the text, so the key has to match
  // as a whole.
  EXPECT_EQ(ShellAssignment(osRelease, "NAME"), "Debian GNU/Linux");
  EXPECT_EQ(ShellAssignment(osRelease, "ID"), "debian");
  EXPECT_EQ(ShellAssignment(osRelease, "HOME_URL"), "https://www.debian.org/");
  EXPECT_EQ(ShellAssignment(osRelease, "QUOTED"), "a \"b\" $c");
  // VERSION_ID is there but VERSION is not: a key that merely begins the same is no match.
  EXPECT_EQ(ShellAssignment(osRelease, "VERSION"), "");
  // The carriage return and the comment after the closing quote are not part of the value.
  EXPECT_EQ(ShellAssignment("XKBMODEL=\"pc105\"\r\nXKBLAYOUT=\"us,ru\" # two\r\n", "XKBLAYOUT"), "us,ru");
}

TEST(SystemInfoText, CpuInfoOfTwoProcessors) {
  const std::string cpuinfo =
      "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz\n"
      "cpu MHz\t\t: 3192.002\n\nprocessor\t: 1\nvendor_id\t: GenuineIntel\n"
      "model name\t: Second CPU\ncpu MHz\t\t: 800.000\n\n";
  EXPECT_EQ(CountProcessors(cpuinfo), 2);
  EXPECT_EQ(CountProcessors(""), 0);
  EXPECT_EQ(ProcessorField(cpuinfo, 0, "model name"), "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz");
  EXPECT_EQ(ProcessorField(cpuinfo, 1, "cpu MHz"), "800.000");
  // Processors count from 0, so 2 is one past the last.
  EXPECT_EQ(ProcessorField(cpuinfo, 2, "model name"), "");
  // A field of the next processor is not taken for one that lacks it.
  EXPECT_EQ(ProcessorField("processor : 0\nflags : x\nprocessor : 1\nmodel name : B\n", 0, "model name"), "");
}

TEST(SystemInfoText, MemoryInMebibytes) {
  const std::string meminfo = "MemTotal:       16318412 kB\nMemFree:         1000000 kB\nMemAvailable:    8159206 kB\n";
  EXPECT_EQ(MemInfoBytes(meminfo, "MemTotal"), 16318412ull * 1024);
  EXPECT_FALSE(MemInfoBytes(meminfo, "SwapTotal"));
  // 16318412 / 1024 is about 15935.95, so cutting off the fraction would give 15935.
  EXPECT_EQ(FormatMebibytes(16318412ull * 1024), "15936 Mb");
  // Halves go to the even neighbour.
  EXPECT_EQ(FormatMebibytes(1048576ull * 5 / 2), "2 Mb");
  // 3.5 goes up to 4 while 2.5 above goes down to 2; rounding halves in one fixed direction fails
  // one of the two.
  EXPECT_EQ(FormatMebibytes(1048576ull * 7 / 2), "4 Mb");
  EXPECT_EQ(FormatMebibytes(0), "0 Mb");
}

TEST(SystemInfoText, LanguageAndKeyboardNames) {
  EXPECT_EQ(LanguageNameOfLocale("ru_RU.UTF-8"), "Russian");
  EXPECT_EQ(LanguageNameOfLocale("en_US.utf8"), "English");
  EXPECT_EQ(LanguageNameOfLocale("C.UTF-8"), "English");
  EXPECT_EQ(LanguageNameOfLocale("xx_YY"), "");
  // The first layout of a list decides: ru alone gives RUS, but here it comes second.
  EXPECT_EQ(KeyboardAbbreviation("us,ru"), "ENU");
  EXPECT_EQ(KeyboardAbbreviation("ru"), "RUS");
  EXPECT_EQ(KeyboardAbbreviation("gb"), "ENG");
  EXPECT_EQ(KeyboardAbbreviation(""), "");
  EXPECT_EQ(KeyboardAbbreviation("dvorak-unknown"), "");
}

TEST(SystemInfo, ThisMachine) {
  EXPECT_GE(GetCPUCount(), 1);
  // The effective user decides, so the test holds both for root and for an ordinary user.
  EXPECT_EQ(GetUserType(), geteuid() == 0 ? "Admin" : "User");
  EXPECT_EQ(IsAdmin(), geteuid() == 0);
  EXPECT_TRUE(GetOSBits() == "x64" || GetOSBits() == "x86");
  EXPECT_EQ(GetSystemRoot(), "/");
  EXPECT_NE(GetMemorySize(), "Unknown");
  EXPECT_TRUE(GetMemorySize().ends_with(" Mb"));
  EXPECT_FALSE(GetOSVersion().empty());
  // A processor the machine does not have has neither name nor speed.
  EXPECT_EQ(GetCPUName(100000), "");
  EXPECT_EQ(GetCPUSpeed(100000), "");
}

}  // namespace
}  // namespace zelvar
