/*
 * Runs ReadFileCapped over a temporary tree and checks status and text together: a status other
 * than Ok must come with empty text, never with part of the file.
 */
#include "platform/FileRead.h"

#include "tests/support/TempTree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace zelvar {
namespace {

using test::TempTree;

TEST(ReadFileCapped, GivesTheBytesOfARegularFileUpToTheCap) {
  TempTree t;
  // The explicit length keeps the NUL and what follows it; a plain literal would end after 8 of
  // the 17 bytes.
  const std::string bytes("<root>\r\n\0\xFF</root>", 17);
  t.File("Мир танков/paths.xml", bytes);
  t.Link(t.Path("Мир танков/paths.xml"), "link.xml");
  mkfifo(t.Path("pipe").c_str(), 0600);
  t.Folder("folder");

  struct Case {
    const char* name;
    std::size_t cap;
    ReadStatus status;
  };
  // The cap is inclusive: 17 bytes pass at 17 and are TooLarge at 16.
  const Case cases[] = {
      {"Мир танков/paths.xml", bytes.size(), ReadStatus::Ok},
      {"link.xml", 1 << 20, ReadStatus::Ok},  // a link is followed
      {"Мир танков/paths.xml", bytes.size() - 1, ReadStatus::TooLarge},
      {"missing.xml", 1 << 20, ReadStatus::Missing},
      {"folder", 1 << 20, ReadStatus::Missing},
      {"pipe", 1 << 20, ReadStatus::Missing},  // never opened, so never waits for a writer
  };
  for (const Case& c : cases) {
    const RFileText read = ReadFileCapped(t.Path(c.name), c.cap);
    EXPECT_EQ(read.Status, c.status) << c.name << " cap " << c.cap;
    EXPECT_EQ(read.Text, c.status == ReadStatus::Ok ? bytes : std::string()) << c.name;
  }
}

TEST(ReadFileCapped, AnEmptyFileIsReadAsEmpty) {
  TempTree t;
  // Zero bytes fit a cap of zero.
  const RFileText read = ReadFileCapped(t.File("empty.xml", ""), 0);
  EXPECT_EQ(read.Status, ReadStatus::Ok);
  EXPECT_TRUE(read.Text.empty());
}

}  // namespace
}  // namespace zelvar
