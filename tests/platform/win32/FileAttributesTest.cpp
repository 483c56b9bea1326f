#include "platform/win32/FileAttributes.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace zelvar {
namespace {

// Wine cannot make links, so the decision is tested where it is made: from the
// attributes and reparse tag the system reports for an entry.
TEST(KindOfAttributes, NameSurrogatesAreLinksDataReparsePointsWhatTheyHold) {
  constexpr DWORD kDir = FILE_ATTRIBUTE_DIRECTORY;
  constexpr DWORD kReparse = FILE_ATTRIBUTE_REPARSE_POINT;
  constexpr DWORD kDedup = 0x80000013;  // IO_REPARSE_TAG_DEDUP: a data reparse point
  constexpr DWORD kCloud = 0x9000001A;  // IO_REPARSE_TAG_CLOUD_1: OneDrive's placeholders
  struct Case {
    DWORD attributes, tag;
    EntryKind kind;
  } cases[] = {
      {FILE_ATTRIBUTE_NORMAL, 0, EntryKind::File},
      {FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY, 0, EntryKind::File},
      {kDir, 0, EntryKind::Folder},
      {kDir | FILE_ATTRIBUTE_HIDDEN, 0, EntryKind::Folder},
      {kDir | kReparse, IO_REPARSE_TAG_MOUNT_POINT, EntryKind::Link},  // a junction
      {kDir | kReparse, IO_REPARSE_TAG_SYMLINK, EntryKind::Link},      // mklink /D
      {kReparse, IO_REPARSE_TAG_SYMLINK, EntryKind::Link},             // mklink
      {kDir | kReparse, 0, EntryKind::Link},                           // tag unknown: never entered
      {kReparse, kDedup, EntryKind::File},
      {kDir | kReparse, kCloud, EntryKind::Folder},
      {FILE_ATTRIBUTE_DEVICE, 0, EntryKind::Other},
      {INVALID_FILE_ATTRIBUTES, 0, EntryKind::Other},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KindOfAttributes(c.attributes, c.tag), c.kind) << std::hex << c.attributes << " " << c.tag;
}

}  // namespace
}  // namespace zelvar
